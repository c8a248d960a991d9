// The Settings dialog in the headless window: what it shows for the settings it is given, what
// it gives back on OK and on Cancel, and the latency applied to the sound device when the
// track bar is let go.
#include "app/composer/settings.h"
#include "app/composer/settings_dialog.h"
#include "platform/window.h"
#include "sound/output/wave_out_device.h"
#include "tests/support/headless_test.h"
#include "tests/support/temp_folder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so each test has its own device. The cases looped
// over within one test share it, though each gets a new dialog.
class SettingsDialogTest : public PlainWindowTest {
protected:
    // Runs the dialog; the user does what the actions do, each once the one before has been
    // handled, and then presses `key` (Return: OK, Escape: Cancel). Returns what the dialog
    // ended with.
    int run(SettingsDialog& dialog, const std::vector<std::function<void()>>& actions, std::uint32_t key)
    {
        // The queue is filled first, because run() does not return until the dialog has ended.
        // Actions may therefore capture the test's locals by reference.
        for (const auto& act : actions)
            host.user.push_back(act);
        host.user.push_back([this, key] { host.screen.pressKey(key); });
        return dialog.run();
    }
    void tapOn(const platform::DialogControl& control)
    {
        // With x 10, y 20 and height 16 the tap lands at 14, 28: just inside the left edge,
        // halfway down.
        const platform::Rect& r = control.rect();
        host.screen.tap(r.x + 4, r.y + r.h / 2);
    }

    WaveOutDevice device;
};

// What the controls show, not what the settings hold: rate is a position in the list, so 44100
// appears as 2 and a rate that is not listed as -1.
struct Shown {
    int rate;
    bool stereo;
    bool share;
    bool smooth;
};

Shown shownBy(SettingsDialog& d)
{
    // Filled by position, in the order of Shown's fields. Three of them are bool, so swapping two
    // here would still compile and compare the wrong boxes.
    return {d.dropDownList(SettingsDialog::rateList)->selection(), d.checkBox(SettingsDialog::stereoBox)->checked(),
            d.checkBox(SettingsDialog::shareBox)->checked(), d.checkBox(SettingsDialog::smoothBox)->checked()};
}

} // namespace

TEST_F(SettingsDialogTest, ItShowsTheSettingsAndGivesThemBackOnOkAndOnCancel)
{
    // given and result hold rate, channels, shareDevice and interpolation, in that order. In the
    // second row 22050, 2, false, 1 means list position 1, stereo ticked, share not ticked and
    // smooth ticked.
    struct Case {
        const char* what;
        SoundChoices given;
        Shown shown;
        // What the user changes (nothing when null).
        std::function<void(SettingsDialog&)> change;
        std::uint32_t key;
        SoundChoices result;
    } cases[] = {
        {"the defaults, OK", {44100, 1, true, 0}, {2, false, true, false}, nullptr, platform::key::Return,
         {44100, 1, true, 0}},
        {"everything on, Cancel", {22050, 2, false, 1}, {1, true, false, true}, nullptr, platform::key::Escape,
         {22050, 2, false, 1}},
        // A rate that is none of the three: nothing selected, and the rate stays.
        {"another rate", {8000, 1, true, 0}, {-1, false, true, false}, nullptr, platform::key::Return,
         {8000, 1, true, 0}},
        // Cancel keeps what the user chose, as OK does.
        {"stereo ticked, Cancel", {44100, 1, true, 0}, {2, false, true, false},
         [this](SettingsDialog& d) { tapOn(*d.checkBox(SettingsDialog::stereoBox)); },
         platform::key::Escape, {44100, 2, true, 0}},
        {"every box toggled, OK", {11025, 1, true, 0}, {0, false, true, false},
         [this](SettingsDialog& d) {
             // Each tap reverses one box: channels go from 1 to 2, shareDevice from true to false
             // and interpolation from 0 to 1, while the rate of 11025 stays.
             for (std::int32_t id : {SettingsDialog::stereoBox, SettingsDialog::shareBox, SettingsDialog::smoothBox})
                 tapOn(*d.checkBox(id));
         },
         platform::key::Return, {11025, 2, false, 1}},
        {"the rate list stepped up, Cancel", {8000, 1, true, 0}, {-1, false, true, false},
         [this](SettingsDialog& d) {
             // The key goes to the control that has the focus, so the list needs it first. From no
             // selection (-1) Down picks position 0, which turns the given 8000 into 11025.
             d.setFocus(SettingsDialog::rateList);
             host.screen.pressKey(platform::key::Down);
         },
         platform::key::Escape, {11025, 1, true, 0}},
    };
    for (const Case& c : cases) {
        SettingsDialog dialog(host.screen, c.given, device);
        Shown shown{};
        const int result = run(dialog,
                               {[&] {
                                   // Read before the change is made, so that shown reflects the
                                   // settings given and not the user's taps.
                                   shown = shownBy(dialog);
                                   if (c.change)
                                       c.change(dialog);
                               }},
                               c.key);
        EXPECT_EQ(result, c.key == platform::key::Return ? platform::Dialog::Ok : platform::Dialog::Cancel) << c.what;
        EXPECT_EQ(shown.rate, c.shown.rate) << c.what;
        EXPECT_EQ(shown.stereo, c.shown.stereo) << c.what;
        EXPECT_EQ(shown.share, c.shown.share) << c.what;
        EXPECT_EQ(shown.smooth, c.shown.smooth) << c.what;
        const SoundChoices got = dialog.choices();
        EXPECT_EQ(got.rate, c.result.rate) << c.what;
        EXPECT_EQ(got.channels, c.result.channels) << c.what;
        EXPECT_EQ(got.shareDevice, c.result.shareDevice) << c.what;
        EXPECT_EQ(got.interpolation, c.result.interpolation) << c.what;
    }
}

TEST_F(SettingsDialogTest, TheRatesAreListedAsTheUserReadsThem)
{
    SettingsDialog dialog(host.screen, SoundChoices{}, device);
    std::vector<std::string> items;
    run(dialog,
        {[&] {
            const platform::DropDownList& rates = *dialog.dropDownList(SettingsDialog::rateList);
            for (int i = 0; i < rates.count(); ++i)
                items.push_back(rates.item(i));
        }},
        platform::key::Return);
    // The order matters as well as the text: positions 0, 1 and 2 here are what Shown::rate holds
    // in the table above.
    EXPECT_EQ(items, (std::vector<std::string>{"11,025 Hz", "22,050 Hz", "44,100 Hz"}));
}

TEST_F(SettingsDialogTest, TheLatencyIsAppliedWhenTheTrackBarIsLetGo)
{
    // Set before the dialog is built, so that bar, label and device all have 200 as their known
    // start.
    device.setBufferLength(200);
    SettingsDialog dialog(host.screen, SoundChoices{}, device);
    std::string before;
    std::string during;
    int duringMs = 0;
    platform::TrackBar& bar = *dialog.trackBar(SettingsDialog::latencyBar);
    std::int32_t y = 0;
    // Two actions, because the state to check lies between them: the first presses the thumb and
    // drags it, the second looks while the stylus is still down and then lets go.
    const int result = run(dialog,
                           {[&] {
                                // The ends of the bar are the same 30 and 600 ms to which
                                // readSettings limits BuffLength.
                                EXPECT_EQ(bar.low(), 30);
                                EXPECT_EQ(bar.high(), 600);
                                EXPECT_EQ(bar.page(), 40);
                                EXPECT_EQ(bar.position(), 200);
                                before = dialog.label(SettingsDialog::latencyText)->text();
                                const platform::Rect thumb = bar.thumb();
                                y = thumb.y + thumb.h / 2;
                                host.screen.stylusDown(0, thumb.x + thumb.w / 2, y);
                                // The stylus goes 100 beyond the bar's right edge, so the position
                                // must stop at the upper end, 600, instead of following it.
                                host.screen.stylusMove(bar.rect().right() + 100, y);
                            },
                            [&] {
                                // Dragged to the end but held: nothing applied yet.
                                EXPECT_EQ(bar.position(), 600);
                                during = dialog.label(SettingsDialog::latencyText)->text();
                                duringMs = device.getBufferLength();
                                host.screen.stylusUp(0, bar.rect().right() + 100, y);
                            }},
                           platform::key::Escape);
    EXPECT_EQ(result, platform::Dialog::Cancel);
    EXPECT_EQ(before, "200 ms");
    EXPECT_EQ(during, "200 ms");
    EXPECT_EQ(duringMs, 200);
    EXPECT_EQ(dialog.label(SettingsDialog::latencyText)->text(), "600 ms");
    EXPECT_EQ(device.getBufferLength(), 600) << "Cancel keeps it";
}

// Follows one value all the way round: Stereo=5 is read as 2 channels, 2 channels tick the box, OK
// gives 2 back, and settingsText writes that as Stereo=1.
TEST_F(SettingsDialogTest, StereoStoredAsFiveIsShownAsStereoAndWrittenBackAsOne)
{
    TempFolder folder;
    Settings settings;
    std::string problem;
    ASSERT_EQ(readSettings(folder.write("settings", "Stereo=5\n").c_str(), settings, problem), SettingsFile::Read);
    SoundChoices choices{settings.rate, settings.channels, settings.releaseWaveOut, settings.interpolation};
    SettingsDialog dialog(host.screen, choices, device);
    bool ticked = false;
    run(dialog, {[&] { ticked = dialog.checkBox(SettingsDialog::stereoBox)->checked(); }}, platform::key::Return);
    EXPECT_TRUE(ticked);
    settings.channels = dialog.choices().channels;
    // The newlines on both sides make this match a whole line, so Stereo=15 would not pass.
    EXPECT_NE(settingsText(settings).find("\nStereo=1\n"), std::string::npos) << settingsText(settings);
}

TEST_F(SettingsDialogTest, TheMidiInputBoxShowsTheSettingAndTurnsItOff)
{
    for (const bool given : {true, false}) {
        SoundChoices choices;
        choices.midiInput = given;
        SettingsDialog dialog(host.screen, choices, device);
        // Starts as the opposite of the expected value, so the test fails if the action never
        // runs.
        bool shown = !given;
        run(dialog,
            {[&] {
                shown = dialog.checkBox(SettingsDialog::midiBox)->checked();
                tapOn(*dialog.checkBox(SettingsDialog::midiBox));
            }},
            platform::key::Return);
        EXPECT_EQ(shown, given);
        EXPECT_EQ(dialog.choices().midiInput, !given) << "a tap turns it the other way";
    }
}
