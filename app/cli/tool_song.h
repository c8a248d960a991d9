#pragma once
// A song in the command-line tools: opened, built and saved through the composer's song file
// code (HeadlessSongHost), in the output format the command line asks for. It keeps the sample
// path the song names for each track, as stored and before any search, so that the tools can
// show it and name the samples that were not found.
#include "song/headless_song_host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct OutputSettings {
    std::int32_t rate = 44100;
    int channels = 1;
    int interpolation = 0; // 0 none, 1 linear
};

class ToolSong : public HeadlessSongHost {
public:
    ToolSong(const char* samplesFolder, const OutputSettings& output);

    // Opens the song file at path (absolute); false, after the report, when it is not one.
    bool open(const char* path);
    // For a song being built: the file it will be saved as, beside which its samples are
    // looked for first.
    void setSongFile(const char* path) { songFile = path; }
    // Finds and loads the sample a song names for a track, as opening a song file does.
    void setSample(std::uint32_t track, const char* name) { resolveSamplePath(name, static_cast<int>(track)); }

    // The sample path the song names for a track, as stored; empty when it names none.
    const std::string& storedSample(std::uint32_t track) const { return stored[track]; }
    // The file the track's sample was loaded from; empty when none could be.
    const char* loadedSample(std::uint32_t track) { return engine().instrument(track).sample().getPath(); }
    // The tracks whose song names a sample that could not be found or loaded.
    std::vector<std::uint32_t> missingSamples();

    void resetSong() override;
    void resolveSamplePath(const char* name, int instrument) override;

private:
    std::string songFile;
    std::vector<std::string> stored;
};

} // namespace cli
