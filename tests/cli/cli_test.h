#pragma once
// The fixture of the command-line tests: a temporary folder with two samples and the JSON form
// of a short song that names them; build() makes a song file of it with the real program.
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/demo/pcm_wav.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pcm_wav::write(folder.path("kick.wav"), {44100, 1, {0, 8000, 16000, 8000, 0, -8000}}));
        ASSERT_TRUE(pcm_wav::write(folder.path("snare.wav"), {44100, 1, {0, -3000, 3000, 0}}));
        song = Json::parse(R"({
            "tempo": 140.0, "masterVolume": 0.8, "stepsPerPattern": 8, "beatsPerPattern": 2,
            "loop": {"begin": 1, "end": 2}, "view": 1,
            "playlistEditor": {"selectedRow": 1, "firstColumn": 0, "firstRow": 0},
            "patternEditor": {"selectedRow": 2, "firstColumn": 0, "firstRow": 3},
            "tracks": [{"track": 0, "name": "Kick", "sample": "kick.wav", "volume": 0.9},
                       {"track": 1, "name": "Snare", "sample": "snare.wav", "volume": 0.5}],
            "patterns": [{"pattern": 0, "name": "Beat", "notes": [
                             {"track": 0, "step": 0, "pitch": 1.0, "volume": 1.0, "length": 0},
                             {"track": 1, "step": 4, "pitch": 1.4983071, "volume": 0.75, "length": 512}]},
                         {"pattern": 3, "name": "Fill", "notes": [
                             {"track": 1, "step": 7, "pitch": 0.5, "volume": 1.0, "length": 256}]}],
            "playlist": [{"position": 0, "patterns": [0]}, {"position": 1, "patterns": [0, 3]},
                         {"position": 2, "patterns": [3]}]
        })");
    }

    // Builds json into a song file; the result of velotune build.
    ProgramResult build(const Json& json, const std::string& songName = "song.vlu")
    {
        return runVelotune({"build", folder.write(songName + ".json", json.dump(1)), "-o", folder.path(songName)});
    }

    Json infoJson(const std::string& songPath, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"info", songPath, "--json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult info = runVelotune(args);
        EXPECT_EQ(info.status, 0) << info.err;
        return Json::parse(info.out);
    }

    TempFolder folder;
    Json song;
};
