#pragma once
// What the end-to-end tests of velotune render share: songs written as their JSON form and
// built with the real program in a temporary folder, their samples, and the mix buffer the
// documented arithmetic (render_arithmetic.h) fills.
#include "tests/cli/render_arithmetic.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/demo/pcm_wav.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace render_fixture {

using Json = nlohmann::ordered_json;
using Values = std::vector<std::int16_t>;

inline Json note(int track, int step, float pitch, float volume, int length)
{
    return {{"track", track}, {"step", step}, {"pitch", pitch}, {"volume", volume}, {"length", length}};
}

inline Json track(int index, const char* sample, float volume)
{
    return {{"track", index}, {"sample", sample}, {"volume", volume}};
}

// 150 BPM, 16 steps of 4 beats.
inline Json song(float masterVolume, Json tracks, Json patterns, Json playlist)
{
    return {{"tempo", 150.0},       {"masterVolume", masterVolume}, {"stepsPerPattern", 16},
            {"beatsPerPattern", 4}, {"tracks", std::move(tracks)},   {"patterns", std::move(patterns)},
            {"playlist", std::move(playlist)}};
}

// The mix buffer of a song: frames × channels floats, a mono contribution added to every channel.
struct Mix {
    Mix(std::int64_t frames, int channels) : channels(channels), values(frames * channels, 0.0f) {}
    void add(std::int64_t frame, float value)
    {
        if (frame < 0 || (frame + 1) * channels > static_cast<std::int64_t>(values.size()))
            return;
        for (int c = 0; c < channels; ++c)
            values[frame * channels + c] += value;
    }
    // A sample played from onset at a whole-number pitch (every nth frame), as loaded, scaled.
    void addNote(std::int64_t onset, const Values& sample, int everyNth, float volume)
    {
        for (std::size_t k = 0; k * everyNth < sample.size(); ++k)
            add(onset + static_cast<std::int64_t>(k), arithmetic::loaded(sample[k * everyNth]) * volume);
    }
    int channels;
    std::vector<float> values;
};

class SongFolderTest : public ::testing::Test {
protected:
    void writeSample(const std::string& name, const Values& values, int rate)
    {
        ASSERT_TRUE(pcm_wav::write(folder.path(name), {rate, 1, values}));
    }

    // The song file velotune build makes of content.
    std::string build(const Json& content, const std::string& name = "song.vlu")
    {
        const std::string json = folder.write(name + ".json", content.dump(2));
        const ProgramResult built = runVelotune({"build", json, "-o", folder.path(name)});
        EXPECT_EQ(built.status, 0) << built.err;
        return folder.path(name);
    }

    TempFolder folder;
};

} // namespace render_fixture
