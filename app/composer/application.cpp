// The application's frame: construction, the settings at start and at the end, the window and
// its messages, the layout and the paint.
#include "app/composer/application.h"

#include "app/composer/about_dialog.h"
#include "app/composer/commands.h"
#include "app/composer/help_page.h"
#include "app/composer/single_instance.h"
#include "app/composer/transcript.h"
#include "core/error_report.h"
#include "core/path.h"
#include "gui/outline_painter.h"
#include "gui/skin.h"
#include "platform/draw/device_context.h"
#include "platform/message_hook.h"
#include "platform/services.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <algorithm>

Application::Application(const Folders& folders, SingleInstance& requests)
    : places(folders), instance(requests), songEngine(folders.songs.str())
{
    // The one added last is hit first: the editors lie under the bars.
    addChild(playlistEditor);
    addChild(controlBar);
    addChild(viewSelector);
    addChild(tempoFaders);
}

Application::~Application()
{
    platform::removeMessageHook(audioOutput);
    // Ended before the message loop (no window): no copy, no slot left behind.
    recovery.end();
}

bool Application::initialise(const char* commandLineSong, std::string& problem)
{
    platform::services().window().setWaitCursor(true);
    if (commandLineSong)
        songPath.assign(commandLineSong);
    readSettings();
    recovery.start(places.state.str());
    if (places.install.empty()) {
        problem = "the program's data (share/velotune with its Skins folder) is not beside it";
        return false;
    }
    loadSkin(places.install.str(), settings.skin.str());
    controlBar.init();
    viewSelector.setImage(skin().viewSelectorImage);
    playlistEditor.init();
    playlistEditor.setRowOrder(SongEngine::patternCount);
    playlistEditor.patternEditor().setRowOrder(SongEngine::trackCount);

    songEngine.setOutputFormat(settings.rate, settings.channels);
    songEngine.applyInterpolation(settings.interpolation);
    songEngine.setSampleChooser(this);
    songEngine.player().setLiveact(settings.liveact);
    audioOutput.source = &songEngine.song();
    audioOutput.setFormat(&songEngine.format());
    preview.setFormat(&songEngine.format());
    audioOutput.overlay = &preview;
    audioOutput.setBufferLength(settings.bufferMs);

    resetSong();
    applyTempo(SongEngine::initialTempo);
    applyMasterVolume(SongEngine::initialMasterVolume);
    applyPanelValues();

    font.create("Arial", -11, 400);
    // Choosing a type in the dialogs goes to where such files are kept.
    songPath.filter = {{"Velotune song files", "*.vlu", places.songs.str()},
                       {"Velotune song template files", "*.vlt", places.templates.str()}};
    // The export's types, in the order of FileType; the extension of the name chosen decides.
    wavPath.filter = {{"WAV file", "*.wav", ""}, {"FLAC file", "*.flac", ""}, {"Ogg Vorbis file", "*.ogg", ""},
                      {"Opus file", "*.opus", ""}, {"MP3 file", "*.mp3", ""}};
    playlistEditor.patternEditor().instrumentDialog().sampleFile().assign(settings.lastSample.str());
    return true;
}

bool Application::openWindow()
{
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
    audioOutput.notifyWindow = &window;
    platform::addMessageHook(audioOutput);
    return true;
}

bool Application::close(std::string& problem)
{
    recovery.end();
    audioOutput.stopOutput();
    platform::removeMessageHook(audioOutput);
    settings.installDir = places.install;
    settings.rate = songEngine.format().rate;
    settings.channels = songEngine.format().channels;
    settings.interpolation = songEngine.getInterpolation();
    settings.bufferMs = audioOutput.getBufferLength();
    settings.lastSong.assign(untitled ? "" : songPath.str());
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

std::intptr_t Application::windowProc(const WindowEvent& event)
{
    using Kind = WindowEvent::Kind;
    const platform::Message& m = event.message;
    if (audioOutput.onWaveMessage(m.id, m.wParam, m.lParam))
        return 0;
    switch (event.kind) {
    case Kind::Create: {
        audioOutput.notifyWindow = nullptr;
        WindowElement::windowProc(event);
        platform::MenuBar& bar = platform::services().window().shell().menuBar();
        if (bar.create())
            buildMenuBar(bar);
        else
            platform::services().messageBox("SHCreateMenuBar Failed", "error", platform::Buttons::Ok);
        return 0;
    }
    case Kind::Close:
        exit();
        return 0;
    case Kind::KeyDown:
        if (keyDown(event))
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
    case Kind::Destroy:
        rememberWindow();
        WindowElement::windowProc(event);
        platform::services().window().shell().menuBar().destroy();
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

bool Application::keyDown(const WindowEvent& event)
{
    namespace key = platform::key;
    if (event.control && !event.alt) {
        // A held key repeats; a command runs once.
        if (event.repeat)
            return true;
        switch (event.key) {
        case 'S': runCommand(event.shift ? command::saveAs : command::save); return true;
        case 'O': runCommand(command::open); return true;
        case 'N': runCommand(command::newEmpty); return true;
        case 'E': runCommand(command::exportWav); return true;
        case 'Q': runCommand(command::exit); return true;
        case 'Z': runCommand(event.shift ? command::redo : command::undo); return true;
        case 'Y': runCommand(command::redo); return true;
        default: return false;
        }
    }
    if (event.shift || event.alt)
        return false;
    // The arrows move the grid in view by one column or row.
    const auto scroll = [this](std::int32_t dx, std::int32_t dy) {
        if (shownView == EditorView::Song)
            playlistEditor.scrollBy(dx, dy);
        else if (shownView == EditorView::Pattern)
            playlistEditor.patternEditor().scrollBy(dx, dy);
        return true;
    };
    switch (event.key) {
    case key::Left: return scroll(-1, 0);
    case key::Up: return scroll(0, -1);
    case key::Right: return scroll(+1, 0);
    case key::Down: return scroll(0, +1);
    case key::Escape:
        // An open pop-up slider goes first; otherwise Escape is Exit, with its question.
        if (event.repeat)
            return true;
        if (modalChild())
            closeModal();
        else
            exit();
        return true;
    case key::Space:
        if (!event.repeat) {
            if (songEngine.song().getState() & SoundSource::Playing)
                controlBar.play.setOff();
            else
                controlBar.play.setOn();
        }
        return true;
    default:
        return false;
    }
}

void Application::runCommand(std::uint32_t id)
{
    switch (id) {
    case command::newEmpty:
        if (!confirmDiscard("New Song"))
            newSong();
        return;
    case command::open: openSong(); return;
    case command::save: save(); return;
    case command::saveAs: saveAs(); return;
    case command::saveNewVersion: saveNewVersion(); return;
    case command::exportWav: exportWav(); return;
    case command::exit: exit(); return;
    case command::undo: moveInHistory(&SongHistory::undo, "undone"); return;
    case command::redo: moveInHistory(&SongHistory::redo, "redone"); return;
    case command::help: openHelpPage(helpOpener, places.install.str()); return;
    case command::about: showAboutDialog(nativeWindow(), places.install.str()); return;
    case command::liveact: switchLiveact(); return;
    case command::settings: showSettings(); return;
    case command::songProperties: openModal(songProperties); return;
    default: break;
    }
    if (id >= command::firstTemplate && id < command::firstTemplate + command::templateLimit)
        newFromTemplate(id - command::firstTemplate);
    else
        playlistEditor.onCommand(static_cast<std::int32_t>(id));
}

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
        if (confirmDiscard("Open from shell")) {
            instance.answer(InstanceAnswer::Staying);
            return;
        }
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
    default:
        return;
    }
}

void Application::exit()
{
    if (confirmDiscard("Exit"))
        return;
    if (platform::Window* window = nativeWindow())
        window->destroy();
}

void Application::setRect(const platform::Rect& r)
{
    area = r;
    const std::int32_t b = viewSelector.getRect().h;
    // The Liveact mode's tempo faders, 18 pixels each, take the bottom.
    const std::int32_t f = settings.liveact ? TempoFaders::faderHeight : 0;
    viewSelector.setRect({r.x, r.y, r.w, b});
    controlBar.setRect({r.x, r.y + b, r.w, b});
    playlistEditor.setRect({r.x, r.y + 2 * b, r.w, std::max(0, r.h - 2 * (b + f))});
    tempoFaders.setVisible(settings.liveact);
    tempoFaders.setRect({r.x, r.y + r.h - 2 * f, r.w, std::min(r.h, 2 * f)});
    songProperties.setRect({r.x + 10, r.y + (r.h - SongPropertiesPanel::height) / 2, r.w - 20,
                            SongPropertiesPanel::height});
}

void Application::firstPaint()
{
    if (platform::Menu* tools = platform::services().window().shell().menuBar().dropDown(command::toolsButton))
        tools->check(command::liveact, settings.liveact);
    rebuildTemplateMenu();
    applyPanelValues();
    modified = false;
    updateTitle();
    platform::services().postMessage({platform::msg::User, app_request::openStartSong, 0});
}

bool Application::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (flags().has(ElementFlag::FirstDraw))
        firstPaint();
    dc.selectFont(font);
    if (kind == DrawKind::RefreshTick) {
        // The play button follows the song, which may have stopped by itself.
        const bool playing = (songEngine.song().getState() & SoundSource::Playing) != 0;
        if (playing != controlBar.playing()) {
            controlBar.showPlaying(playing);
            if (!playing)
                playbackEnded();
        }
    }
    WindowElement::draw(dc, kind);
    const platform::Rect outline{area.x, area.y, area.w, controlBar.volumeRect().h};
    if (audioOutput.isClipped()) {
        OutlinePainter red;
        red.colour = platform::rgb(255, 0, 0);
        red.target = &dc;
        red.drawIn(&outline);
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
    return (songEngine.song().getState() & SoundSource::Playing) != 0 ||
           audioOutput.getState() != WaveOutDevice::Closed || clipShown;
}

void Application::markModified()
{
    changesPending = true;
    recovery.changed();
    if (modified)
        return;
    modified = true;
    updateTitle();
}

const char* Application::viewCaption()
{
    PatternEditor& patterns = playlistEditor.patternEditor();
    switch (shownView) {
    case EditorView::Song: return playlistEditor.caption;
    case EditorView::Pattern: return patterns.caption;
    case EditorView::Instrument: return patterns.instrumentDialog().caption;
    }
    return nullptr;
}

void Application::setView(EditorView shown)
{
    shownView = shown;
    viewSelector.showView(static_cast<int>(shown));
}

void Application::setViewMode(int mode)
{
    if (mode >= 0 && mode < ViewSelector::viewCount)
        playlistEditor.switchView(static_cast<EditorView>(mode));
}

GridEditor& Application::gridEditor(GridEditorId editor)
{
    if (editor == GridEditorId::Playlist)
        return playlistEditor;
    return playlistEditor.patternEditor();
}
