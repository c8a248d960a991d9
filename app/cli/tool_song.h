#pragma once
// A song in the command-line tools: opened, built and saved through the composer's song file
// code (HeadlessSongHost), in the output format the command line asks for. For each track it
// keeps the sample path the song names, as stored and before any search, and what became of
// it: found (where), not found, found but not a readable sound file, or not loaded for lack of memory
// (with the file and the system's reason), so that the tools can say which and why.
//
// A tool that only shows a song (info) reads no more of each sample than its header: that the
// file is a sound file the composer can play, and its format, length, rate and channels.
#include "song/headless_song_host.h"
#include "sound/interpolation.h"
#include "sound/sound_file_info.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct OutputSettings {
    std::int32_t rate = 44100;
    int channels = 1;
    Interpolation interpolation = Interpolation::None;
};

// What the samples are needed for: to be played, or only to be shown.
enum class SampleUse { Load, HeaderOnly };

struct TrackSample {
    enum class State {
        None,        // the song names no sample for the track
        Found,       // and loaded (HeaderOnly: its header read)
        NotFound,    // no such file where the song's samples are looked for
        NotReadable, // a file that is not a WAV the composer can play (or cannot be read)
        NotLoaded,   // a WAV, but the memory for it could not be had
    };
    State state = State::None;
    std::string stored; // as the song names it
    std::string path;   // the file found; empty when none was
    std::string problem; // NotReadable, NotLoaded: the file and what is wrong with it
    SoundFileInfo header; // HeaderOnly and Found: what the file's header says
};

class ToolSong : public HeadlessSongHost {
public:
    ToolSong(const char* samplesFolder, const OutputSettings& output, SampleUse use = SampleUse::Load);

    // Opens the song file at path (absolute); false, after the report, when it is not one.
    bool open(const char* path);
    // For a song being built: the file it will be saved as, beside which its samples are
    // looked for first.
    void setSongFile(const char* path) { songFile = path; }
    // Finds and loads the sample a song names for a track, as opening a song file does.
    void setSample(std::uint32_t track, const char* name) { resolveSamplePath(name, static_cast<int>(track)); }

    const TrackSample& sample(std::uint32_t track) const { return samples[track]; }
    // The tracks whose song names a sample that cannot be played (not Found).
    std::vector<std::uint32_t> unplayableSamples() const;

    void resetSong() override;
    void resolveSamplePath(const char* name, int instrument) override;

private:
    void loadSample(TrackSample& sample, std::uint32_t track);
    void readHeader(TrackSample& sample);
    // Nothing was found: whether a file the name means exists all the same (a folder, or one
    // the user may not read) or nothing does.
    void explainNotFound(TrackSample& sample);

    SampleUse use;
    std::string songFile;
    std::vector<TrackSample> samples;
};

} // namespace cli
