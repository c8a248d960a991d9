// The application's frame: construction, the settings at start and at the end, the window and
// its messages, the layout and the paint.
#include "app/composer/application.h"

#include "app/composer/about_dialog.h"
#include "app/composer/command_table.h"
#include "app/composer/help_page.h"
#include "app/composer/single_instance.h"
#include "app/session/transcript.h"
#include "core/error_report.h"
#include "core/path.h"
#include "gui/outline_painter.h"
#include "gui/skin.h"
#include "platform/draw/device_context.h"
#include "platform/services.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <cstdio>


// The screen and the player reach the rest of the program through these callbacks. They capture
// this, so the application must stay at one address while they can be called.
Application::Application(const Folders& folders, SingleInstance& requests)
    : places(folders), instance(requests), songEngine(folders.songs.str())
{
    screen.addTo(*this);
    screen.viewTapped = [this](EditorView view) { playlistEditor.switchView(view); };
    player.showOn(controlBar, tempoFaders);
    player.songChanged = [this] { markModified(); };
    player.wakeScreen = [this] { wakeRefreshTick(); };
    player.shownView = [this] { return screen.view(); };
    player.toolChosen = [this](EditTool tool) { playlistEditor.setTool(tool); };
}

Application::~Application() = default;

// Prepares everything that needs no window. The settings are read first, since the start song,
// skin, sound format and buffer length all come from them. False, with the problem set, means the
// data folder is missing and nothing after that check has been done.
bool Application::initialise(const char* commandLineSong, std::string& problem)
{
    platform::services().window().setWaitCursor(true);
    readSettings();
    // A song on the command line wins over the remembered one; null and an empty text both count
    // as none.
    document.start(commandLineSong && *commandLineSong ? commandLineSong : settings.lastSong.str());
    if (places.install.empty()) {
        problem = "the program's data (share/velotune with its Skins folder) is not beside it";
        return false;
    }
    loadSkin(places.install.str(), settings.skin.str());
    screen.init(SongEngine::patternCount, SongEngine::trackCount);

    songEngine.setOutputFormat(settings.rate, settings.channels);
    songEngine.applyInterpolation(settings.interpolation ? Interpolation::Linear : Interpolation::None);
    songEngine.setSampleChooser(this);
    songEngine.setMissingSampleQuestion(this);
    songEngine.player().setLiveact(settings.liveact);
    player.attach(settings.bufferMs);

    resetSong();
    applyTempo(SongEngine::initialTempo);
    applyMasterVolume(SongEngine::initialMasterVolume);
    player.applyPanelValues();

    playlistEditor.patternEditor().instrumentDialog().sampleFile().assign(settings.lastSample.str());
    return true;
}

bool Application::openWindow()
{
    // The remembered size and scale are handed over before the window is made.
    platform::services().window().setStartSize(settings.windowWidth, settings.windowHeight, settings.windowScale);
    if (!createWindow("Velotune"))
        return false;
    platform::Window& window = *nativeWindow();
    PathBuffer icon;
    joinPath(icon, places.install.str(), "icons/velotune-48.png");
    if (window.setIcon(icon.str()))
        transcript().say("icon %s", icon.str());
    window.show();
    window.update();
    // Sound and MIDI come last: the MIDI hook posts User messages, which windowProc answers.
    player.connect();
    startMidi();
    return true;
}

// Ends the parts and then collects the settings from where their current values live, so that
// changes made during the run are kept. The window's size is not asked for here: rememberWindow
// stored it when the window was destroyed.
bool Application::close(std::string& problem)
{
    document.end();
    midi.reset();
    player.disconnect();
    // The remaining fields of settings were kept up to date as they changed, such as midiInput in
    // switchMidi.
    settings.installDir = places.install;
    settings.rate = songEngine.format().rate;
    settings.channels = songEngine.format().channels;
    settings.interpolation = songEngine.getInterpolation() == Interpolation::Linear;
    settings.bufferMs = player.output().getBufferLength();
    settings.lastSong.assign(document.lastSongPath());
    // The last sample as a song names it may be relative to that song: only a whole path is
    // kept for the next start.
    if (isAbsolutePath(songEngine.lastSamplePath()))
        settings.lastSample.assign(songEngine.lastSamplePath());
    settings.samplesDir.assign(songEngine.samplesFolder());
    std::string reason;
    if (!writeSettings(places.settingsFile.str(), settings, reason)) {
        problem = std::string(places.settingsFile.str()) + ": the settings could not be saved: " + reason;
        return false;
    }
    transcript().say("settings written");
    return true;
}

namespace {
constexpr std::int32_t wheelStep = 2;
} // namespace

// A message dealt with here returns 0; one that breaks out of the switch goes on to WindowElement.
// Create and Destroy call WindowElement themselves, because they have work to do both before and
// after it.
std::intptr_t Application::windowProc(const WindowEvent& event)
{
    using Kind = WindowEvent::Kind;
    switch (event.kind) {
    case Kind::Create: {
        player.output().notices = platform::NoticeThread::Raising;
        WindowElement::windowProc(event);
        platform::MenuBar& bar = platform::services().window().shell().menuBar();
        if (bar.create())
            buildMenuBar(bar);
        else
            platform::services().messageBox("The menu bar could not be made.", "error", platform::Buttons::Ok);
        return 0;
    }
    case Kind::Close:
        exit();
        return 0;
    // A key that neither a command nor the piano takes goes on to the elements.
    case Kind::KeyDown:
        if (keyDown(event))
            return 0;
        break;
    case Kind::KeyUp:
        if (pianoKey(event))
            return 0;
        break;
    case Kind::Command:
        runCommand(event.command);
        return 0;
    case Kind::User:
        answerRequest(event.request);
        return 0;
    case Kind::DropFile:
        fileDropped(event.x, event.y, event.path);
        return 0;
    case Kind::Wheel:
        // Two rows a notch (away from the user is up), or two columns sideways.
        if (!modalChild())
            screen.scrollGrid(event.sideways ? wheelStep * event.notches : 0, event.sideways ? 0 : -wheelStep * event.notches);
        return 0;
    case Kind::Destroy:
        // Read first, while the window still has its size and scale.
        rememberWindow();
        WindowElement::windowProc(event);
        platform::services().window().shell().menuBar().destroy();
        // Ends the program's message loop, now that the window is going.
        platform::services().postMessage({platform::msg::Quit});
        return 0;
    default:
        break;
    }
    return WindowElement::windowProc(event);
}

void Application::rememberWindow()
{
    const platform::Window& window = platform::services().window();
    const platform::Rect client = window.clientRect();
    settings.windowWidth = client.w;
    settings.windowHeight = client.h;
    // A window on no display has no scale of its own: the remembered one stays.
    if (window.scale() > 0)
        settings.windowScale = window.scale();
}

// Tries the command table first and the piano second. Repeats of a Ctrl chord are swallowed before
// the lookup, so a row's repeats flag matters only for keys without Ctrl, or with Ctrl and Alt
// together.
bool Application::keyDown(const WindowEvent& event)
{
    // A held key repeats; a command runs once.
    if (event.control && !event.alt && event.repeat)
        return true;
    const CommandRow* row = commandForKey(event.key, event.control, event.shift, event.alt);
    if (!row)
        return pianoKey(event);
    // A repeat that is not run still counts as handled, or the held command key would reach the
    // piano.
    if (!event.repeat || row->repeats)
        row->run(*this);
    return true;
}

bool Application::pianoKey(const WindowEvent& event)
{
    // Releases are passed on before the checks below: a note begun in the pattern view has to end
    // even if the view changed or a dialog opened while its key was down.
    if (event.kind == WindowEvent::Kind::KeyUp)
        return live.keyUp(event.position);
    // Chords with Ctrl or Alt are commands; the piano plays in the pattern view only, with no
    // pop-up or dialog over it.
    if (event.control || event.alt || screen.view() != EditorView::Pattern || modalChild())
        return false;
    return live.keyDown(event.position, event.repeat);
}

void Application::startMidi()
{
    if (!settings.midiInput)
        return;
    // The hooks use nothing of this object, so the input's thread touches no state of the
    // application. The messages themselves are fetched later, in takeMidi.
    platform::MidiInputHooks hooks;
    // From the input's own thread: the queue takes posts from any thread.
    hooks.wake = [] { platform::services().postMessage({platform::msg::User, app_request::midiInput, 0}); };
    hooks.say = [](const std::string& text, bool toUser) {
        if (toUser)
            std::fprintf(stderr, "velotune: %s\n", text.c_str());
        transcript().say("%s", text.c_str());
    };
    midi = platform::makeDesktopMidiInput(std::move(hooks));
    midi->setOn(true);
}

// The setting changes before anything else, because startMidi does nothing while it is false. If
// the program began with MIDI off there is no input object yet, and the first switch to on creates
// it; later switches reuse it.
void Application::switchMidi(bool on)
{
    if (on == settings.midiInput)
        return;
    settings.midiInput = on;
    transcript().say("midi input %s", on ? "on" : "off");
    if (midi)
        midi->setOn(on);
    else
        startMidi();
}

void Application::takeMidi()
{
    if (!midi)
        return;
    midi->check();
    platform::MidiMessage message;
    // Empties the queue, so one wake may serve several messages and a later wake may find none.
    while (midi->next(message)) {
        // Any channel; a note-on of velocity 0 is a note-off.
        const int kind = message.status & 0xF0;
        const bool playsHere = screen.view() == EditorView::Pattern && !modalChild();
        if (kind == 0x90 && message.data2 > 0) {
            if (playsHere)
                live.midiNoteOn(message.data1, message.data2);
        } else if (kind == 0x80 || kind == 0x90) {
            // Not tied to the view, so that a note still sounding after a change of view can end.
            live.midiNoteOff(message.data1);
        }
    }
}

// Looks in the fixed command table first, then in the id range of the templates, then among the
// loop commands; any other id is ignored. A template's number is its distance from the first id,
// so first + 2 opens template 2, and first + limit is already outside.
void Application::runCommand(std::uint32_t id)
{
    if (const CommandRow* row = commandRow(id))
        row->run(*this);
    else if (id >= template_command::first && id < template_command::first + template_command::limit)
        document.newFromTemplate(id - template_command::first);
    else if (loop_command::contains(id))
        playlistEditor.onCommand(static_cast<std::int32_t>(id));
}

void Application::showHelp() { openHelpPage(helpOpener, places.install.str()); }

void Application::showAbout() { showAboutDialog(nativeWindow(), places.install.str()); }

// Works the control bar's play button instead of the player, so the button is switched along with
// the song.
void Application::playOrStop()
{
    if (songEngine.song().playing())
        controlBar.play.setOff();
    else
        controlBar.play.setOn();
}

// The menu's tick and the red square both show this state. The square is painted in draw, so its
// place has to be invalidated for it to appear or vanish.
void Application::switchRecord()
{
    live.setRecording(!live.recording());
    if (platform::Menu* edit = barMenu(platform::services().window().shell().menuBar(), MenuName::Edit))
        edit->check(static_cast<std::uint32_t>(CommandId::Record), live.recording());
    invalidate(recordMark());
}

platform::Rect Application::recordMark() const
{
    // A red square at the right end of the view selector's row, 7 pixels, 3 from its edges.
    return {area.x + area.w - 10, area.y + 3, 7, 7};
}

// Takes one step back per call: an open pop-up or dialog is closed first, then a selection is
// cleared, and only when there was neither does the program try to exit.
void Application::closeOrExit()
{
    if (modalChild()) {
        closeModal();
        return;
    }
    GridEditor* grid = gridInView();
    if (!grid || !grid->clearSelection())
        exit();
}

// Handles what arrives as a User message: requests from a later start of the program, which are
// answered through instance, and the application's own posts to itself.
void Application::answerRequest(std::uintptr_t request)
{
    switch (request) {
    case static_cast<std::uintptr_t>(InstanceRequest::BringForward):
        transcript().say("request: bring forward");
        if (platform::Window* window = nativeWindow())
            window->bringToFront();
        instance.answer(InstanceAnswer::Done);
        return;
    case static_cast<std::uintptr_t>(InstanceRequest::OpenFromShell):
        transcript().say("request: open from shell");
        if (!document.mayReplaceSong("Open from shell")) {
            instance.answer(InstanceAnswer::Staying);
            return;
        }
        // The answer goes out before the window is destroyed, and if nobody is left to receive it
        // this program stays open with its song.
        if (!instance.answer(InstanceAnswer::Closing)) {
            // It ended while the user was asked: nobody waits for this one to close.
            transcript().say("request: the later start has gone");
            return;
        }
        if (platform::Window* window = nativeWindow())
            window->destroy();
        return;
    case app_request::openStartSong:
        openStartSong();
        return;
    case app_request::midiInput:
        takeMidi();
        return;
    default:
        return;
    }
}

// Destroying the window is enough to end the program: the Destroy message that follows saves the
// window's size and posts Quit. When the document refuses, nothing changes.
void Application::exit()
{
    if (!document.mayReplaceSong("Exit"))
        return;
    if (platform::Window* window = nativeWindow())
        window->destroy();
}

void Application::setRect(const platform::Rect& r)
{
    // Kept because recordMark and the clip outline are placed from it at paint time.
    area = r;
    screen.layout(r, settings.liveact);
}

void Application::firstPaint()
{
    if (platform::Menu* tools = barMenu(platform::services().window().shell().menuBar(), MenuName::Tools))
        tools->check(static_cast<std::uint32_t>(CommandId::Liveact), settings.liveact);
    document.showAtStart();
    // Posted rather than called, so that this first paint is finished before the song is opened.
    platform::services().postMessage({platform::msg::User, app_request::openStartSong, 0});
}

// Paints the elements and then the two marks that lie over them, the recording square and the clip
// outline. The marks come after WindowElement::draw, which would otherwise cover them.
bool Application::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (flags().has(ElementFlag::FirstDraw))
        firstPaint();
    dc.selectFont(screen.font);
    // The player catches up with the song before the elements are drawn, so that they show the
    // current position.
    if (kind == DrawKind::RefreshTick)
        player.followSong();
    WindowElement::draw(dc, kind);
    if (live.recording())
        dc.fillRect(recordMark(), platform::Brush::solid(platform::rgb(255, 0, 0)));
    const platform::Rect outline = screen.topRow(area);
    // The outline is drawn on each pass while the output clips, and clipShown remembers that it is
    // on screen. The first pass after the clipping clears the flag and invalidates that area once,
    // so that it is repainted without the outline.
    if (player.output().isClipped()) {
        OutlinePainter red;
        red.colour = platform::rgb(255, 0, 0);
        red.drawIn(dc, outline);
        clipShown = true;
    } else if (clipShown) {
        clipShown = false;
        invalidate(outline);
    }
    if (kind == DrawKind::Paint)
        transcript().say("painted");
    return true;
}

bool Application::refreshWanted()
{
    // clipShown keeps the ticks coming after the song has stopped, until draw has had its chance
    // to remove the outline.
    return player.running() || clipShown;
}

void Application::markModified() { document.markModified(); }

// Tells only the screen, whereas switchView goes through the playlist editor.
void Application::setView(EditorView shown)
{
    screen.showView(shown);
}

void Application::switchView(EditorView shown)
{
    playlistEditor.switchView(shown);
}
