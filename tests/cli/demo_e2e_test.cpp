// The demo content that ships: the committed song renders from the repository, it is the
// song the demo requires, and it is exactly what the generator and velotune build make.
#include "tests/cli/render_arithmetic.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/demo/pcm_wav.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>

namespace {

using Json = nlohmann::ordered_json;

const std::string demoFolder = std::string(SOURCE_DIR) + "/data/demo";
const std::string demoSong = demoFolder + "/zzzDemo.vlu";
// The list is used twice: as the exact set of samples the song's tracks must name, and as the
// files compared with the generator's output. A sample added to the demo song must therefore be
// added here too.
const char* const demoSamples[] = {"Kick1.wav", "Snare1.wav", "HiHat1.wav", "Clap1.wav",
                                   "Bass1.wav", "Pad1.wav",   "Pluck1.wav", "Keys1.wav"};

std::string fileBytes(const std::string& path)
{
    // Binary mode keeps each byte as it is on disk. A file that cannot be opened reads as an empty
    // string, so it shows up as a difference from content that is not empty.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Demo, RendersFromTheRepository)
{
    TempFolder folder;
    const ProgramResult render = runVelotune({"render", demoSong, "-o", folder.path("demo.wav")});
    ASSERT_EQ(render.status, 0) << render.err;
    pcm_wav::Sound sound;
    std::string why;
    ASSERT_TRUE(pcm_wav::read(folder.path("demo.wav"), sound, why)) << why;
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 1);
    // Twelve positions at 120 BPM, 16 steps, 4 beats: about 24 seconds.
    const int bar = arithmetic::timing(44100, 120.0f, 16, 4).patternLength;
    // The sound is mono, so there is one value per frame. This has to be an ASSERT: the loop below
    // takes twelve slices of one bar each and would run past the end of a shorter sound.
    ASSERT_EQ(sound.values.size(), static_cast<std::size_t>(bar) * 12);
    // Every bar sounds, and nothing reaches full scale.
    for (int b = 0; b < 12; ++b) {
        const auto begin = sound.values.begin() + std::ptrdiff_t(b) * bar;
        const auto [low, high] = std::minmax_element(begin, begin + bar);
        // 3000 is about 9 % of full scale, enough to tell a playing bar from a nearly silent one.
        // The upper limits are strict, so a single value clipped at either end fails its bar.
        EXPECT_GT(*high, 3000) << "bar " << b;
        EXPECT_LT(*low, -3000) << "bar " << b;
        EXPECT_LT(*high, 32767) << "bar " << b;
        EXPECT_GT(*low, -32767) << "bar " << b;
    }
}

TEST(Demo, IsASongWithEverythingTheComposerOffers)
{
    const ProgramResult info = runVelotune({"info", demoSong, "--json"});
    ASSERT_EQ(info.status, 0) << info.err;
    const Json song = Json::parse(info.out);
    EXPECT_GE(song["playlist"].size(), 8u);
    EXPECT_TRUE(std::any_of(song["playlist"].begin(), song["playlist"].end(),
                            [](const Json& at) { return at["patterns"].size() >= 2; }));
    // Pitches count as distinct by their float value, so two decimals that round to the same float
    // count once.
    std::set<float> pitches;
    std::set<int> lengths;
    for (const Json& pattern : song["patterns"])
        for (const Json& note : pattern["notes"]) {
            pitches.insert(note["pitch"].get<float>());
            lengths.insert(note["length"].get<int>());
        }
    EXPECT_GE(pitches.size(), 12u);
    EXPECT_GE(lengths.size(), 3u);
    const int last = song["playlist"].back()["position"].get<int>();
    // The loop must leave out part of the song. With a last position of 11, a loop of 0 to 11
    // fails, while 4 to 11 or 0 to 7 passes.
    EXPECT_TRUE(song["loop"]["begin"].get<int>() > 0 || song["loop"]["end"].get<int>() < last) << song["loop"];
    std::set<std::string> samples;
    for (const Json& track : song["tracks"]) {
        samples.insert(track["sample"].get<std::string>());
        EXPECT_EQ(track["resolved"], demoFolder + "/" + track["sample"].get<std::string>());
    }
    // Equal sets check both directions: no track names a sample outside the list, and no listed
    // sample goes unused. Tracks may share a sample, as the set holds it once.
    EXPECT_EQ(samples, std::set<std::string>(std::begin(demoSamples), std::end(demoSamples)));
}

TEST(Demo, TheCommittedContentIsWhatTheGeneratorMakes)
{
    TempFolder folder;
    const std::string command = std::string(MAKE_DEMO_BINARY) + " " + folder.path("") + " " + folder.path("zzzDemo.json");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* sample : demoSamples)
        EXPECT_EQ(folder.read(sample), fileBytes(demoFolder + "/" + sample)) << sample;
    EXPECT_EQ(folder.read("zzzDemo.json"), fileBytes(std::string(SOURCE_DIR) + "/tools/demo/zzzDemo.json"));
    const ProgramResult built = runVelotune({"build", folder.path("zzzDemo.json"), "-o", folder.path("zzzDemo.vlu")});
    ASSERT_EQ(built.status, 0) << built.err;
    // The song was built in a temporary folder, so the bytes can only match if the file holds
    // nothing that depends on where it was built.
    EXPECT_EQ(folder.read("zzzDemo.vlu"), fileBytes(demoSong));
}
