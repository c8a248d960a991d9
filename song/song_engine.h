#pragma once
// The engine side of the composer: the song with its pattern player, the 40 instruments and
// their samples, the output format and the WAV export writer, and the operations on them that
// do not depend on a window. The composer's application and the headless host of the
// command-line tools both own one and build their SongFileHost on it.
#include "core/text_buffer.h"
#include "song/song.h"
#include "song/song_watcher.h"
#include "song/stem_writer.h"
#include "sound/audio_format.h"
#include "sound/instrument.h"
#include "sound/interpolation.h"
#include "sound/wave_file_writer.h"

#include <cstdint>
#include <vector>

// The manual search for a sample file a song names but that cannot be found.
class SampleChooser {
public:
    // Shows an open-file dialog that proposes path; true with the chosen file in path.
    virtual bool chooseSample(PathBuffer& path) = 0;

protected:
    ~SampleChooser() = default;
};

// The question the engine asks when a sample a song names is nowhere to be found: look for it
// by hand (then the SampleChooser shows its dialog), go on without it, or go on without it and
// without asking again during this load. The engine words the question; whoever owns the
// engine puts it to the user (the composer's window, the tools' headless services).
enum class MissingSampleAnswer { Search, Skip, SkipAll };

class MissingSampleQuestion {
public:
    // text: "Can't find file "…", do you want to try to find it manually?"; caption: "Sampler".
    virtual MissingSampleAnswer askMissingSample(const char* text, const char* caption) = 0;

protected:
    ~MissingSampleQuestion() = default;
};

class SongEngine {
public:
    static constexpr std::uint32_t trackCount = 40;
    static constexpr std::uint32_t patternCount = 40;
    static constexpr std::uint32_t playlistLength = 256;
    static constexpr float instrumentVolume = 0.7f;
    static constexpr double initialTempo = 150.0;
    static constexpr double initialMasterVolume = 0.7;

    // Builds the song (40 tracks with their instruments, 40 patterns, 256 playlist positions)
    // in the default output format (44100 Hz, mono), empty, at 150 BPM and volume 0.7.
    // samplesFolder is the second place where missing samples are looked for.
    explicit SongEngine(const char* samplesFolder);
    SongEngine(const SongEngine&) = delete;
    SongEngine& operator=(const SongEngine&) = delete;

    Song& song() { return theSong; }
    PatternPlayer& player() { return theSong.getPlayer(); }
    Instrument& instrument(std::uint32_t track) { return instruments[track]; }
    AudioFormat& format() { return outputFormat; }
    WaveFileWriter& wavWriter() { return writer; }
    // Changes the output rate (11025, 22050 or 44100 in the composer; 8000 to 192000 from
    // the command line) and channel count (1 or 2); loaded samples are converted again.
    void setOutputFormat(std::int32_t rate, int channels);

    // The empty song: 16 steps, 4 beats, every instrument at volume 0.7 without a sample, in
    // the centre, no track muted or soloed, no names, every pattern, the working pattern and the playlist cleared, loop from 0 with no
    // loop end. Tempo and master volume stay.
    void resetSong();
    void setPatternLength(int steps);
    void applyBeatsPerPattern(int beats);
    // The tempo and volume controls hold 1 − bpm / 300 and 1 − volume; applyPanelValues sets
    // the song from them again, as the controls do when their value is applied.
    void applyTempo(double bpm);
    void applyMasterVolume(double volume);
    void applyPanelValues();
    double tempoPanelValue() const { return tempoPanel; }
    double volumePanelValue() const { return volumePanel; }
    // For every instrument's sample.
    void applyInterpolation(Interpolation mode);
    Interpolation getInterpolation() const { return interpolation; }

    // Finds the sample a song file names (as stored, with '/' separators) for one instrument
    // and loads it: beside the song file, in the samples folder, then by its file name in the
    // samples folder. Asks the user (MissingSampleQuestion) when nothing is found.
    void resolveSamplePath(const char* songPath, const char* name, std::uint32_t track);
    // The search of resolveSamplePath without the load: true with the file in found.
    bool findSample(const char* songPath, const char* name, PathBuffer& found);
    // The files a sample name may mean, in the order they are looked for: beside the song file
    // and in the samples folder (an absolute name: itself), then the name's file name in the
    // samples folder. Paths too long to exist are left out; returns how many there are.
    int sampleCandidates(const char* songPath, const char* name, PathBuffer (&places)[3]) const;
    // How a sample path is stored: relative to the song file's folder when it lies there or
    // below, else relative to the samples folder when it lies there or below, else whole.
    // Valid until the next call.
    const char* relativeSamplePath(const char* songPath, const char* path);
    // A sample was found by the user during the load since the last reset: the song counts
    // as modified.
    bool samplesRelocated() const { return relocated; }
    // The samples folder and the last sample used (the start of a manual search) are settings
    // of the program, read after the engine exists.
    const char* samplesFolder() const { return samplesDir.str(); }
    void setSamplesFolder(const char* folder) { samplesDir.assign(folder); }
    const char* lastSamplePath() const { return lastSample.str(); }
    void setLastSamplePath(const char* path) { lastSample.assign(path); }
    void setSampleChooser(SampleChooser* chooser) { sampleChooser = chooser; }
    // Without a question set, a missing sample is skipped without asking.
    void setMissingSampleQuestion(MissingSampleQuestion* question) { missingSampleQuestion = question; }

    // A watcher hears songRestored() from now until it is unwatched (before it goes), in the
    // order they came.
    void watch(SongWatcher& watcher) { watchers.push_back(&watcher); }
    void unwatch(SongWatcher& watcher) { std::erase(watchers, &watcher); }
    // restoreSong (song_state.h) tells the watchers.
    void songRestored();

    // Stops the song, silences the voices and goes back to the start.
    void stopPlayback();
    // Before starting: the previewed track from its beginning (the instrument view), or the
    // song re-aligned to the start of its current playlist position.
    enum class Cue { Position, TrackStart };
    void cuePlayback(Cue cue);
    // Renders the whole song, from its start to the end of its playlist, into a WAV file.
    // The song is stopped before and stays stopped.
    bool exportWav(const char* path);
    // The writer's render of its source, started as exportWav starts it, into out instead of
    // a file (WaveFileWriter::writeTo); without out it is only measured (measure).
    bool writeWav(ByteOutput* out);
    // The stems of a span of the song (stem_writer.h), started as an export is.
    bool exportStems(SongSpan& span, std::span<Stem> stems, SampleFormat samples, float gain,
                     const RenderProgress& progress);

private:
    // Every render into a file: from a stopped song at its start.
    template <typename Render>
    bool exporting(Render render);

    AudioFormat outputFormat;
    Song theSong;
    Instrument instruments[trackCount];
    WaveFileWriter writer;
    Interpolation interpolation = Interpolation::None;
    double tempoPanel = 0.0;
    double volumePanel = 0.0;
    PathBuffer samplesDir;
    PathBuffer lastSample;
    PathBuffer relativeScratch;
    MissingSampleQuestion* missingSampleQuestion = nullptr;
    SampleChooser* sampleChooser = nullptr;
    std::vector<SongWatcher*> watchers;
    bool skipMissing = false;
    bool relocated = false;
};
