// velotune play end to end: the real program plays through SDL's disk driver (which writes
// exactly what the audio callback hands the device) and what it played is compared, value for
// value, with what velotune render writes for the same song and settings. Silence the device
// played while a buffer was late is left out of the comparison: on a busy machine the program
// may be held up, which changes when the sound plays, never what it is.
#include "tests/audio/heard_in_order.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/demo/pcm_wav.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using Json = nlohmann::ordered_json;
using Values = std::vector<std::int16_t>;

const std::string demoFolder = std::string(SOURCE_DIR) + "/data/demo";
const std::string demoSong = demoFolder + "/zzzDemo.vlu";

Values rawValues(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Values values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

// Two bars at 120 BPM (4 s) on four of the demo's samples, pitched and cut notes among them.
Json shortSong()
{
    auto note = [](int track, int step, double pitch, double volume, int length) {
        return Json{{"track", track}, {"step", step}, {"pitch", pitch}, {"volume", volume}, {"length", length}};
    };
    return Json{
        {"tempo", 120.0}, {"masterVolume", 0.8}, {"stepsPerPattern", 16}, {"beatsPerPattern", 4},
        {"tracks",
         {{{"track", 0}, {"name", "Kick"}, {"sample", "Kick1.wav"}, {"volume", 0.8}},
          {{"track", 1}, {"name", "Bass"}, {"sample", "Bass1.wav"}, {"volume", 0.6}},
          {{"track", 2}, {"name", "Pad"}, {"sample", "Pad1.wav"}, {"volume", 0.4}},
          {{"track", 3}, {"name", "Pluck"}, {"sample", "Pluck1.wav"}, {"volume", 0.5}}}},
        {"patterns",
         {{{"pattern", 0},
           {"name", "A"},
           {"notes",
            {note(0, 0, 1.0, 1.0, 0), note(0, 8, 1.0, 1.0, 0), note(1, 0, 0.7491535, 0.9, 1024),
             note(1, 6, 0.8908987, 0.9, 512), note(2, 0, 1.1892071, 0.7, 0), note(3, 3, 1.4983071, 0.8, 300),
             note(3, 11, 0.6674199, 0.8, 0)}}},
          {{"pattern", 1},
           {"name", "B"},
           {"notes", {note(2, 4, 0.5, 1.0, 2048), note(3, 15, 2.0, 1.0, 0), note(0, 12, 1.2, 1.0, 0)}}}}},
        {"playlist", {{{"position", 0}, {"patterns", {0}}}, {{"position", 1}, {"patterns", {0, 1}}}}},
    };
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", folder.path("heard.raw").c_str(), 1);
    }

    static std::size_t soundingValues(const Values& heard, std::size_t from)
    {
        return static_cast<std::size_t>(
            std::count_if(heard.begin() + static_cast<long>(from), heard.end(), [](std::int16_t v) { return v != 0; }));
    }

    TempFolder folder;
};

} // namespace

TEST_F(PlayTest, AWholeSongSoundsAsItsRenderWithoutTheFadeThenSilence)
{
    const std::string song = folder.path("short.vlu");
    const ProgramResult build = runVelotune({"build", folder.write("short.json", shortSong().dump()), "-o", song,
                                             "--samples", demoFolder});
    ASSERT_EQ(build.status, 0) << build.err;

    struct Case {
        int rate;
        int channels;
        const char* interpolation;
        const char* latency;
    };
    // The buffers differ from the export's 200 ms chunks in all but the first case.
    for (const Case& c : {Case{44100, 1, "none", "200"}, Case{22050, 2, "linear", "300"}, Case{11025, 1, "linear", "600"}}) {
        const std::string settings = std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                                     c.interpolation + ", " + c.latency + " ms";
        SCOPED_TRACE(settings);
        const std::vector<std::string> options = {"--rate", std::to_string(c.rate), "--channels",
                                                  std::to_string(c.channels), "--interpolation", c.interpolation,
                                                  "--samples", demoFolder};
        std::vector<std::string> render = {"render", song, "-o", folder.path("song.wav")};
        render.insert(render.end(), options.begin(), options.end());
        ASSERT_EQ(runVelotune(render).status, 0);
        pcm_wav::Sound rendered;
        std::string why;
        ASSERT_TRUE(pcm_wav::read(folder.path("song.wav"), rendered, why)) << why;

        std::vector<std::string> play = {"play", song, "--latency", c.latency};
        play.insert(play.end(), options.begin(), options.end());
        const ProgramResult played = runVelotune(play);
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.out.rfind("Played 0:04.0 of 0:04.0; highest peaks L ", 0), 0u) << played.out;
        const Values heard = rawValues(folder.path("heard.raw"));

        const std::size_t fade = static_cast<std::size_t>(c.rate * 30 / 1000 * c.channels);
        const std::size_t body = rendered.values.size() - fade;
        const long end = heardInOrder(heard, 0, rendered.values, body);
        ASSERT_GE(end, 0) << "the sound played is not the render's";
        const Values tail(rendered.values.begin() + static_cast<long>(body), rendered.values.end());
        EXPECT_LT(heardInOrder(heard, static_cast<std::size_t>(end), tail, fade), 0)
            << "the render fades its last 30 ms; playing does not";
        EXPECT_LE(soundingValues(heard, static_cast<std::size_t>(end)), fade) << "silence after the song";
    }
}

TEST_F(PlayTest, SecondsPlayTheBeginningOfTheDemoAsRendered)
{
    const ProgramResult played = runVelotune({"play", demoSong, "--seconds", "2.5"});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out.rfind("Played 0:02.5 of 0:02.5; highest peaks L ", 0), 0u) << played.out;
    ASSERT_EQ(runVelotune({"render", demoSong, "-o", folder.path("demo.wav")}).status, 0);
    pcm_wav::Sound rendered;
    std::string why;
    ASSERT_TRUE(pcm_wav::read(folder.path("demo.wav"), rendered, why)) << why;

    const Values heard = rawValues(folder.path("heard.raw"));
    const std::size_t count = 44100 * 5 / 2;
    const long end = heardInOrder(heard, 0, rendered.values, count);
    ASSERT_GE(end, 0) << "the sound played is not the render's";
    EXPECT_EQ(soundingValues(heard, static_cast<std::size_t>(end)), 0u) << "silence after 2.5 s";
}

// Without a sound card the program says so in one line of its own, with SDL's reason; what
// the sound libraries print on their way (ALSA's own errors) does not reach the user.
TEST_F(PlayTest, WithoutSoundOutputItSaysSoInOneLineAndFails)
{
    struct Case {
        const char* driver;
        const char* device; // AUDIODEV: a card no machine has
        const char* reason;
    } cases[] = {
        {"no-such-driver", nullptr, "Audio target 'no-such-driver' not available"},
        {"alsa", "hw:99", "ALSA: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        RunOptions options;
        options.environment = {std::string("SDL_AUDIODRIVER=") + c.driver,
                               c.device ? std::string("AUDIODEV=") + c.device : "AUDIODEV"};
        const ProgramResult played = runVelotune({"play", demoSong}, options);
        EXPECT_EQ(played.status, 1);
        EXPECT_EQ(played.err.rfind(std::string("velotune play: no sound output (") + c.reason, 0), 0u) << played.err;
        EXPECT_NE(played.err.find("); to hear the song, render it: velotune render " + demoSong + " -o OUT.wav\n"),
                  std::string::npos)
            << played.err;
        EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 1) << played.err;
    }
}

// The summary's highest peaks include the first buffers: the device renders two before it
// plays one, and the sound of this song is all in its first 13 ms.
TEST_F(PlayTest, TheSummaryCountsEveryBufferHeard)
{
    std::vector<std::int16_t> burst(573, static_cast<std::int16_t>(19661)); // 0.6 of full scale, 13 ms
    ASSERT_TRUE(pcm_wav::write(folder.path("burst.wav"), {44100, 1, burst}));
    const Json song = {{"tempo", 150.0}, {"masterVolume", 1.0},
                       {"tracks", {{{"track", 0}, {"sample", "burst.wav"}, {"volume", 1.0}}}},
                       {"patterns", {{{"pattern", 0}, {"notes", {{{"track", 0}, {"step", 0}}}}}}},
                       {"playlist", {{{"position", 0}, {"patterns", {0}}}}}};
    std::ofstream(folder.path("burst.json")) << song.dump();
    ASSERT_EQ(runVelotune({"build", folder.path("burst.json"), "-o", folder.path("burst.vlu")}).status, 0);
    const ProgramResult played = runVelotune({"play", folder.path("burst.vlu"), "--seconds", "0.5", "--latency", "50"});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("; highest peaks L 0.60 R 0.60;"), std::string::npos) << played.out;
}

// SIGTERM (a logout, a service manager) ends play as the signal does, 128 + 15 for the shell,
// after the summary; Ctrl+C, the way to stop playing, is a clean end (below).
TEST_F(PlayTest, SigtermEndsItAsTheSignalDoes)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RunOptions options;
    options.terminalStderr = true;
    options.signal = SIGTERM;
    options.signalAfter = "  L [";
    const ProgramResult played = runVelotune({"play", demoSong, "--seconds", "600"}, options);
    ASSERT_TRUE(played.signalSent) << played.err;
    EXPECT_EQ(played.status, 128 + SIGTERM) << played.err;
    EXPECT_EQ(played.out.rfind("Played 0:", 0), 0u) << played.out;
}

// Ctrl+C once the first buffer has played (the display line shows it): the program stops,
// ends the line and prints the summary of what was heard.
TEST_F(PlayTest, CtrlCStopsCleanly)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RunOptions options;
    options.terminalStderr = true;
    options.signal = SIGINT;
    options.signalAfter = "  L [";
    const ProgramResult played = runVelotune({"play", demoSong, "--seconds", "600"}, options);
    ASSERT_TRUE(played.signalSent) << played.err;
    EXPECT_EQ(played.status, 0) << "ended by the signal itself? " << played.err;
    EXPECT_EQ(played.out.rfind("Played 0:", 0), 0u) << played.out;
    EXPECT_NE(played.out.find(" of 10:00.0; highest peaks"), std::string::npos) << played.out;
    EXPECT_EQ(played.err.back(), '\n') << "the display line is ended";
}

TEST_F(PlayTest, WrongCommandLines)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"play"}, {"play", demoSong, demoSong}, {"play", demoSong, "--seconds", "0"},
          {"play", demoSong, "--seconds", "-3"}, {"play", demoSong, "--seconds", "ten"},
          {"play", demoSong, "--latency", "29"}, {"play", demoSong, "--latency", "601"},
          {"play", demoSong, "--latency", "100.5"}, {"play", demoSong, "--latency", "0x40"},
          {"play", demoSong, "--latency", "1e2"}, {"play", demoSong, "--seconds", "1e1"},
          {"play", demoSong, "--rate", "192001"}}) {
        const ProgramResult result = runVelotune(args);
        EXPECT_EQ(result.status, 2) << args.back() << ": " << result.err;
    }
    EXPECT_EQ(runVelotune({"play", folder.path("missing.vlu")}).status, 1);
}
