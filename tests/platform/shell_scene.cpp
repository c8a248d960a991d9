/*
 * Runs a small window program that reports what happens to it as lines of text, and plays a user
 * through it. open stores the report function and the songs folder in file-level variables and
 * creates the window; sceneProc then answers its events by building the controls, painting,
 * running menu commands and reporting. Commands open the message box, the dialog and the file
 * dialogs, and these calls return only once answered. That is why walk queues its user actions in
 * the host beforehand: each picture is taken, and each answer given, while such a call waits. The
 * shared variables allow one scene at a time.
 */
#include "tests/platform/shell_scene.h"

#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"
#include "platform/services.h"
#include "platform/shell/edit_control.h"
#include "platform/shell/shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace scene {
namespace {

namespace msg = platform::msg;

// Must be set before the first event is handled: calling an empty std::function throws
// std::bad_function_call.
Report tell;
std::string songs;
std::uint32_t ticks = 0;

class EditOwner : public platform::EditHooks {
public:
    // Defined further down because it reads edit, whose own definition needs an EditOwner first.
    void onEnter() override;
    void onEscape() override { tell("escape"); }
};
// Stands before edit, which is given its address: it is constructed earlier and destroyed later
// than edit.
EditOwner editOwner;
platform::EditControl edit(&editOwner);

void EditOwner::onEnter() { tell("enter " + edit.text()); }

class SampleDialog : public platform::Dialog {
public:
    using Dialog::Dialog;

protected:
    // Some values set here replace those of the form: the latency label goes from "100 ms" to "200
    // ms" to agree with the track bar's position.
    void onInit() override
    {
        platform::DropDownList& rates = *dropDownList(1004);
        for (const char* rate : {"11,025 Hz", "22,050 Hz", "44,100 Hz"})
            rates.addItem(rate);
        rates.setSelection(2);
        checkBox(1010)->setChecked(true);
        platform::TrackBar& latency = *trackBar(1001);
        latency.setRange(30, 600);
        latency.setPage(40);
        latency.setPosition(200);
        label(1008)->setText("200 ms");
        makeIcon();
        icon(1020)->setImage(&image);
        list(1023)->setRows({{"Drums", true}, {"Kick.wav", false}, {"Snare.wav", false}});
    }
    // The latency label follows the track bar when a drag ends, so stopping at 250 shows "250 ms".
    // Notices not handled here must reach the base class.
    void onNotice(std::int32_t id, platform::Notice notice) override
    {
        if (id == 1001 && notice == platform::Notice::TrackEnd)
            label(1008)->setText((std::to_string(trackBar(1001)->position()) + " ms").c_str());
        else if (id == 1022)
            tell("test pressed");
        else
            Dialog::onNotice(id, notice);
    }

private:
    // A note: a black head and stem on white.
    void makeIcon()
    {
        image.create(16, 16);
        platform::DeviceContext dc(&image);
        dc.fillRect({0, 0, 16, 16}, platform::stock::whiteBrush);
        // The head covers x 3 to 8 and y 10 to 13. The stem stands on its last column, 3 + 6 - 1 =
        // 8, and the flag begins just right of it at x 9.
        dc.fillRect({3, 10, 6, 4}, platform::stock::blackBrush);
        dc.fillRect({8, 2, 1, 10}, platform::stock::blackBrush);
        dc.fillRect({9, 2, 4, 2}, platform::stock::blackBrush);
    }

    // The icon is handed a pointer to this surface, so it is a member and not a local of onInit.
    platform::Surface image;
};

void runSample(platform::Window& window)
{
    SampleDialog dialog(window, sampleForm());
    // The controls are read after run returns, whatever the result, so a cancelled dialog reports
    // its values too: left untouched, latency 200 and name Kick.
    const int result = dialog.run();
    tell("dialog " + std::to_string(result) + " rate " + std::to_string(dialog.dropDownList(1004)->selection()) +
         " stereo " + std::to_string(dialog.checkBox(1007)->checked()) + " latency " +
         std::to_string(dialog.trackBar(1001)->position()) + " name " + dialog.editField(1021)->text());
}

void chooseFile(platform::FileDialogKind kind)
{
    platform::FileRequest request;
    request.kind = kind;
    // Saving starts with a suggested file name, opening with the bare folder and its trailing
    // slash.
    request.path = kind == platform::FileDialogKind::Save ? songs + "/mix.vlu" : songs + "/";
    request.filters = {{"Velotune song files", "*.vlu"}, {"Velotune song template files", "*.vlt"}};
    // The choice comes back in request itself: typing "song" in the save dialog gives a path
    // ending in /song.vlu, with filter index 1 for the first filter.
    if (platform::services().fileDialog(request))
        tell("chose " + request.path + " " + std::to_string(request.filterIndex));
    else
        tell("cancelled");
}

void command(platform::Window& window, std::uint32_t id)
{
    tell("command " + std::to_string(id));
    switch (id) {
    case ShowBox: {
        // Reported before the call, since messageBox does not return until the question is
        // answered.
        tell("box");
        const auto answer = platform::services().messageBox("Save changes to \"Kick\"?", "Exit",
                                                           platform::Buttons::YesNoCancel);
        tell("answer " + std::to_string(static_cast<int>(answer)));
        break;
    }
    case ShowDialog: runSample(window); break;
    case SaveAs: chooseFile(platform::FileDialogKind::Save); break;
    case Open: chooseFile(platform::FileDialogKind::Open); break;
    case Liveact: {
        // 2 is the id buildMenus gives the Tools button, so the two must change together. The item
        // starts out checked, so choosing it the first time clears it.
        platform::Menu& tools = *window.shell().menuBar().dropDown(2);
        tools.check(Liveact, !tools.isChecked(Liveact));
        break;
    }
    // Does not pass through the Close case, so leaving by the menu reports no "close" line.
    case Exit: window.destroy(); break;
    default: break;
    }
}

// walk reaches entries by counting key presses, so adding, removing or moving one here changes
// what its keys choose.
void buildMenus(platform::MenuBar& bar)
{
    platform::Menu& file = bar.addButton(1, "File");
    platform::Menu& fresh = file.appendSubmenu("New");
    fresh.append(NewEmpty, "Empty");
    fresh.append(NewTemplate, "Drums");
    file.append(Open, "Open...");
    file.appendSeparator();
    file.append(SaveAs, "Save as...");
    file.appendSeparator();
    file.append(Exit, "Exit");
    platform::Menu& tools = bar.addButton(2, "Tools");
    tools.append(Liveact, "Liveact");
    tools.check(Liveact, true);
    tools.appendSeparator();
    tools.append(ShowDialog, "Dialog...");
    tools.append(ShowBox, "Message box...");
    bar.addButton(3, "Help").append(About, "About");
}

void paint(platform::Window& window)
{
    platform::DeviceContext* dc = window.beginPaint();
    // Without a context there is no painting to end, so endPaint is skipped as well.
    if (!dc)
        return;
    const platform::Rect area = window.shell().programArea();
    dc->fillRect(area, platform::Brush::solid(platform::rgb(200, 216, 240)));
    dc->fillRect({area.x + 8, area.y + 80, area.w - 16, 100}, platform::Brush::solid(platform::rgb(40, 70, 120)));
    dc->setTextColour(platform::rgb(255, 255, 255));
    dc->drawText("Velotune shell test", {area.x + 8, area.y + 80, area.w - 16, 100}, platform::DeviceContext::Align::Centre);
    window.endPaint(dc);
}

// As 16-bit halves, the way the window packs a point: a drag past the left or top edge reads
// near 65535.
std::string point(const platform::Event& event)
{
    // The cast wraps modulo 65536: an x of -3 is reported as 65533.
    return std::to_string(static_cast<std::uint16_t>(event.x)) + " " +
           std::to_string(static_cast<std::uint16_t>(event.y));
}

std::intptr_t sceneProc(const platform::Event& event)
{
    using Kind = platform::Event::Kind;
    platform::Window& window = platform::services().window();
    switch (event.kind) {
    case Kind::Create: {
        platform::MenuBar& bar = window.shell().menuBar();
        bar.create();
        buildMenus(bar);
        edit.create(window);
        edit.setRect(editRect);
        edit.setText("Größe ♪");
        edit.setVisible(true);
        edit.focus();
        return 0;
    }
    case Kind::Size: tell("size " + point(event)); return 0;
    case Kind::Paint: paint(window); return 0;
    // Nothing needs erasing, because paint fills the whole program area itself.
    case Kind::EraseBackground: return 0;
    case Kind::Command: command(window, event.command); return 0;
    case Kind::KeyDown: tell("key " + std::to_string(event.key)); return 0;
    case Kind::StylusDown: tell("down " + point(event)); return 0;
    case Kind::StylusUp: tell("up " + point(event)); return 0;
    case Kind::Close:
        tell("close");
        window.destroy();
        return 0;
    case Kind::Destroy:
        // Closing and the Exit command both end here. edit is a file-level object that outlives
        // the window, so its control has to be destroyed explicitly; the Quit message then ends
        // the message loop.
        edit.destroy();
        tell("destroy");
        platform::services().postMessage({msg::Quit});
        return 0;
    default: return window.defaultProc(event);
    }
}

void tick(std::uint32_t)
{
    // Counting up before the test makes the first report "ticks 50", about half a second after a
    // 10 ms timer starts.
    if (++ticks % 50 == 0)
        tell("ticks " + std::to_string(ticks));
}

} // namespace

const platform::DialogTemplate& sampleForm()
{
    using platform::ControlKind;
    // Static, so the returned reference stays valid. The labels with id -1 are never looked up;
    // the other ids must match those used in SampleDialog and runSample.
    static const platform::DialogTemplate form{
        "Settings",
        138,
        150,
        platform::DialogPlacement::FullScreen,
        true,
        {
            {-1, ControlKind::Label, "Format:", {7, 7, 29, 10}},
            {1004, ControlKind::DropDownList, "", {42, 7, 49, 52}},
            {1007, ControlKind::CheckBox, "Stereo", {94, 7, 37, 12}},
            {-1, ControlKind::Label, "Latency:", {7, 39, 29, 8}},
            {1008, ControlKind::RightLabel, "100 ms", {41, 39, 29, 8}},
            {1001, ControlKind::TrackBar, "", {74, 36, 56, 12}},
            {-1, ControlKind::Label, "Options:", {7, 65, 31, 10}},
            {1010, ControlKind::CheckBox, "Share audio device", {43, 65, 88, 10}},
            {1013, ControlKind::CheckBox, "Smooth resampling", {43, 79, 88, 10}},
            {1020, ControlKind::Icon, "", {7, 97, 12, 12}},
            {1021, ControlKind::EditField, "Kick", {30, 96, 60, 12}},
            {1022, ControlKind::PushButton, "Test", {95, 95, 36, 14}},
            {1023, ControlKind::List, "", {7, 115, 124, 32}},
        }};
    return form;
}

// The leading slash lets it follow a base without one. A caller whose base already ends in a slash
// can drop it with substr(1), as the golden test does to compare paths as text.
std::string songsPath() { return "/velotune-shell-scene-with-a-long-name/Songs"; }

bool makeSongsFolder(const std::string& base)
{
    namespace fs = std::filesystem;
    const fs::path folder = base + songsPath();
    std::error_code error;
    // A folder that already exists is not an error and the files are simply rewritten, so the same
    // base can be used again.
    fs::create_directories(folder / "Drums", error);
    fs::create_directories(folder / "Loops", error);
    // notes.txt matches neither filter of chooseFile; .hidden.vlu matches the first one but its
    // name starts with a dot.
    for (const char* name : {"Kick.vlu", "beat_1.vlu", "mix.vlu", "Basic.vlt", "notes.txt", ".hidden.vlu"})
        std::ofstream(folder / name) << "QVS0";
    return !error && fs::is_directory(folder / "Loops");
}

bool open(platform::Window& window, const std::string& songsFolder, Report report)
{
    // All three are set before create, so that sceneProc can report from the window's first event
    // on.
    tell = std::move(report);
    songs = songsFolder;
    ticks = 0;
    return window.create("Velotune shell test", sceneProc);
}

void startTicking() { platform::services().startTimer(10, tick); }

void walk(platform::HeadlessServices& host, const std::function<void(const char*)>& shot)
{
    using namespace platform;
    HeadlessWindow& screen = host.screen;
    // Lets the events of the window's creation run out, so the first picture shows a finished
    // screen.
    host.settle();
    shot("edit");
    // The actions go in pairs: one opens something, the next takes its picture and only then
    // closes it. Their order must match scene::states.
    host.user = {
        // File, tapped; its menu opens above the strip.
        [&] { screen.tap(10, 307); },
        [&] {
            shot("menu");
            screen.pressKey(key::Escape);
        },
        // Tools > Message box..., from the keyboard: F10 opens File with New highlighted, Right
        // opens New's sub-menu, Right again moves on to Tools.
        [&] {
            // Tools opens with Liveact highlighted; the first Down skips the separator to
            // Dialog..., the second reaches Message box....
            for (std::uint32_t k : {key::F10, key::Right, key::Right, key::Down, key::Down, key::Return})
                screen.pressKey(k);
        },
        [&] {
            shot("box");
            screen.pressKey(key::Return);
        },
        // Tools > Dialog...
        [&] {
            for (std::uint32_t k : {key::F10, key::Right, key::Right, key::Down, key::Return})
                screen.pressKey(k);
        },
        [&] {
            shot("dialog");
            screen.pressKey(key::Escape);
        },
        // File > Save as...
        [&] {
            // From New, the first Down goes to Open... and the second skips the separator to Save
            // as....
            for (std::uint32_t k : {key::F10, key::Down, key::Down, key::Return})
                screen.pressKey(k);
        },
        [&] {
            shot("file");
            // The typed text replaces the suggested mix.vlu instead of being added to it.
            screen.type("song");
            screen.pressKey(key::Return);
        },
    };
    // The queued actions hold shot by reference, so they have to run before walk returns.
    host.settle();
}

} // namespace scene
