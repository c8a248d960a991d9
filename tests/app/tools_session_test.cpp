// The Tools menu end to end: the real velotune binary in scripted sessions on the headless
// backend, through the Settings dialog, the song properties panel and Liveact; the settings
// file and the saved song checked afterwards, and the three screens against golden images.
#include "platform/draw/surface.h"
#include "tests/app/composer_session.h"
#include "tests/support/golden.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Places on the 240 x 320 screen (logical pixels).
// The Settings dialog: the Stereo box, the latency track bar's thumb at 200 ms, the caption's
// "ok".
constexpr const char* tickStereo = "tap 170 43\n";
constexpr const char* latencyToItsEnd = "press 160 97\ndrag 239 97\nrelease 239 97\n";
constexpr const char* settingsOk = "tap 222 10\n";
constexpr const char* tickMidiInput = "tap 80 193\n";
// The song properties panel: the beat length slider's thumb at 4 steps, dragged to its right
// end; OK.
constexpr const char* beatLengthToItsEnd = "press 92 165\ndrag 239 165\nrelease 239 165\n";
constexpr const char* propertiesOk = "tap 120 187\n";

// What each buffer played held, in the transcript's order: how many values, or their peak.
std::vector<int> played(const std::string& transcript, bool peaks)
{
    std::istringstream lines(transcript);
    std::string line;
    std::vector<int> found;
    while (std::getline(lines, line))
        if (int n = 0, peak = 0; std::sscanf(line.c_str(), "played %d values, peak %d", &n, &peak) == 2)
            found.push_back(peaks ? peak : n);
    return found;
}

} // namespace

TEST_F(ComposerSession, SettingsSongPropertiesAndLiveactAreKept)
{
    startedBefore(demoSong());
    ASSERT_EQ(info(demoSong())["stepsPerPattern"], 16);
    RunOptions options;
    options.environment = {fakeOpenerPath()};
    const ProgramResult r = run(std::string("play 1\ncommand 40015\n") + tickStereo + latencyToItsEnd + "play 1\n" +
                                    settingsOk + "play 1\ncommand 40033\n" + beatLengthToItsEnd + propertiesOk +
                                    "command 40029\ncommand 40028\nkey ctrl+s\nkey ctrl+q\n",
                                {}, options);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Help > Help handed the help page of the program's data (the build tree's share/velotune)
    // to the opener, as its one argument; run() returns once stderr, which the opener shares,
    // is closed, so it has ended.
    EXPECT_EQ(fileContent(openerRecord()), "1\n" BUILD_DIR "/share/velotune/help/index.html\n");
    EXPECT_TRUE(inOrder(r.out, {"> command 40015", "> release 239 97", "buffer length 600 ms", "> play 1",
                                "> tap 222 10", "sound settings: 44100 Hz, stereo, 600 ms, share on, smooth off",
                                "> command 40033", "> release 239 165", "title Velotune - zzzDemo*",
                                "> command 40029", "liveact on", "> command 40028", "help page ...", "> key ctrl+s", "saved " + demoSong(),
                                "title Velotune - zzzDemo", "settings written"}));
    // 200 ms of mono at 44100 Hz, then at once 600 ms of it; after OK 600 ms of stereo (each
    // buffer a whole number of 32 values: 8820, 26460 and 52920 cut down).
    EXPECT_EQ(played(r.out, false), (std::vector<int>{8800, 26432, 52896})) << r.out;
    const std::string settings = fileContent(settingsFile());
    for (const char* line : {"\nStereo=1\n", "\nBuffLength=600\n", "\nLiveact=1\n", "\nSmpFreq=44100\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
    const nlohmann::json song = info(demoSong());
    EXPECT_EQ(song["stepsPerPattern"], 32);
    EXPECT_EQ(song["beatsPerPattern"], 4);
}

TEST_F(ComposerSession, ANewRateReopensThePlayingOutput)
{
    startedBefore(demoSong());
    // The rate list dropped and "22,050 Hz" chosen; OK. Then Share audio device off and
    // Smooth resampling on, with Cancel, which keeps them too.
    const ProgramResult r = run("command 40015\ntap 110 43\ntap 110 82\n" + std::string(settingsOk) +
                                "play 1\ncommand 40015\ntap 80 144\ntap 80 168\nkey Escape\nplay 1\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"sound settings: 22050 Hz, mono, 200 ms, share on, smooth off", "> play 1",
                                "sound settings: 22050 Hz, mono, 200 ms, share off, smooth on", "> play 1"}));
    // 200 ms at 22050 Hz, mono: 4410 values cut to a whole number of 32; the song's samples
    // were converted to the new rate and sound.
    EXPECT_EQ(played(r.out, false), (std::vector<int>{4384, 4384})) << r.out;
    for (int peak : played(r.out, true))
        EXPECT_GT(peak, 1000) << r.out;
    const std::string settings = fileContent(settingsFile());
    for (const char* line : {"\nSmpFreq=22050\n", "\nReleaseWaveOut=0\n", "\nInterpolation=1\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
}

TEST_F(ComposerSession, TheSongPropertiesFollowANewSong)
{
    startedBefore(demoSong());
    const std::string saved = songs() + "/five.vlu";
    // 8 steps a beat, then New: the panel shows the new song's 4 x 4, and one more beat gives
    // 4 x 5 steps.
    const ProgramResult r = run(std::string("command 40033\n") + beatLengthToItsEnd + propertiesOk +
                                "answer no\nkey ctrl+n\ncommand 40033\ntap 220 125\n" + propertiesOk + "file " +
                                saved + "\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"title Velotune - zzzDemo*", "box New Song: Save changes to \"zzzDemo\"? -> no", "title Velotune - Untitled",
                                "> tap 220 125", "title Velotune - Untitled*", "saved " + saved}));
    const nlohmann::json song = info(saved);
    EXPECT_EQ(song["stepsPerPattern"], 20);
    EXPECT_EQ(song["beatsPerPattern"], 5);
}

TEST_F(ComposerSession, InLiveactTheInstrumentViewPreviewsNothing)
{
    // The pattern "Beat" opened, scrolled two rows, and the label of track 12, which has no
    // sample: its instrument view previews that track alone, silence, unless Liveact is on
    // (from the settings at start, or from the menu), when the song plays on.
    const std::string openEmptyTrack = "tap 24 54\nkey Down\nkey Down\ntap 24 162\nplay 3\nkey Escape\n";
    struct Case {
        const char* what;
        bool inSettings;
        const char* before;
        bool music;
    } cases[] = {{"without Liveact", false, "", false},
                 {"Liveact from the settings", true, "", true},
                 {"Liveact from the menu", false, "command 40029\n", true}};
    for (const Case& c : cases) {
        startedBefore(demoSong());
        if (c.inSettings)
            std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\n";
        const ProgramResult r = run(c.before + openEmptyTrack);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        const std::vector<int> peaks = played(r.out, true);
        ASSERT_EQ(peaks.size(), 3u) << r.out;
        if (c.music)
            EXPECT_GT(peaks[2], 1000) << c.what;
        else
            EXPECT_EQ(peaks[2], 0) << c.what;
    }
}

TEST_F(ComposerSession, TheTempoControlRecentresTheFineFader)
{
    startedBefore(demoSong());
    std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\n";
    const double before = info(demoSong())["tempo"].get<double>();
    // The fine fader (y 258 to 276) dragged to its right end; the tempo control one step up;
    // the fine fader's right arrow once.
    const ProgramResult r = run("press 120 267\ndrag 239 267\nrelease 239 267\n" + std::string(raiseTempo) +
                                "tap 234 267\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> press 120 267", "title Velotune - zzzDemo*", "saved " + demoSong()}));
    // Centred again by the tempo control, the fader's step goes from the middle: 0.504, not the
    // right end's 1.0. The tempo control sets the whole BPM it shows, one above the fader's.
    const double raised = std::floor(before * 1.03) + 1.0;
    EXPECT_NEAR(info(demoSong())["tempo"].get<double>(), raised * (0.97 + 0.06 * 0.504), 0.001);
}

// The fine fader alone changes the song's tempo, as the tempo control does: the title takes its
// "*" at the drag and Exit asks before the change is lost.
TEST_F(ComposerSession, TheFineFaderAloneMarksTheSongChanged)
{
    startedBefore(demoSong());
    std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\n";
    const ProgramResult r = run("press 120 267\ndrag 239 267\nrelease 239 267\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> press 120 267", "title Velotune - zzzDemo*", "> key Escape", "asked Exit"}));
}

namespace {

// The main screen with the demo stopped after two buffers, as its golden image shows it.
constexpr const char* stoppedDemo = "play 2\nkey space\nadvance 50\n";

} // namespace

TEST_F(ComposerSession, TheLiveactScreenIsTheGoldenImage)
{
    startedBefore(demoSong());
    std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\n";
    const std::string shot = folder.path("liveact.png");
    const ProgramResult r = run(std::string(stoppedDemo) + "png " + shot + "\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    platform::Surface screen;
    ASSERT_TRUE(screen.readPng(shot.c_str()));
    EXPECT_TRUE(matchesGolden(screen, VELOTUNE_APP_GOLDEN_DIR "/liveact_screen.png"));
}

TEST_F(ComposerSession, TheSettingsDialogAndTheSongPropertiesAreTheGoldenImages)
{
    // Over the Liveact screen, as tools_window_test.sh opens them.
    startedBefore(demoSong());
    std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\n";
    struct Case {
        const char* command;
        const char* golden;
    } cases[] = {{"command 40015", VELOTUNE_APP_GOLDEN_DIR "/settings_dialog.png"},
                 {"command 40033", VELOTUNE_APP_GOLDEN_DIR "/song_properties.png"}};
    for (const Case& c : cases) {
        const std::string shot = folder.path("screen.png");
        const ProgramResult r =
            run(std::string(stoppedDemo) + c.command + "\npng " + shot + "\nkey Escape\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        platform::Surface screen;
        ASSERT_TRUE(screen.readPng(shot.c_str()));
        EXPECT_TRUE(matchesGolden(screen, c.golden)) << c.command;
    }
}

TEST_F(ComposerSession, TheSettingsDialogTurnsTheMidiInputOffAndTheSettingKeepsIt)
{
    startedBefore(demoSong());
    const ProgramResult r = run(std::string("command 40015\n") + tickMidiInput + settingsOk + "key ctrl+q\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> tap 222 10", "midi input off", "sound settings: ...", "settings written"})) << r.out;
    EXPECT_NE(fileContent(settingsFile()).find("\nMidiInput=0\n"), std::string::npos);
}
