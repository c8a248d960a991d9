/*
 * Follows a track's sample from the name in the song to a TrackSample that says what became of it.
 * resolveSamplePath clears the track's old entry, lets the engine search, and passes a file that
 * was found to loadSample or readHeader, depending on what the samples are for; explainNotFound
 * handles the rest. The search starts from songFile, so open or setSongFile has to come before the
 * first sample.
 */
#include "app/cli/tool_song.h"

#include "app/cli/tool_host.h"
#include "platform/file.h"
#include "sound/wave_sample.h"

#include <cerrno>

namespace cli {

ToolSong::ToolSong(const char* samplesFolder, const OutputSettings& output, SampleUse sampleUse)
    : HeadlessSongHost(samplesFolder), use(sampleUse), samples(SongEngine::trackCount)
{
    engine().setOutputFormat(output.rate, output.channels);
    engine().applyInterpolation(output.interpolation);
}

bool ToolSong::open(const char* path)
{
    // Set before the load, because samples resolved during it are looked for from this path.
    songFile = path;
    return load(path);
}

std::vector<std::uint32_t> ToolSong::unplayableSamples() const
{
    std::vector<std::uint32_t> tracks;
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
        if (samples[t].state != TrackSample::State::None && samples[t].state != TrackSample::State::Found)
            tracks.push_back(t);
    return tracks;
}

void ToolSong::resetSong()
{
    HeadlessSongHost::resetSong();
    for (TrackSample& sample : samples)
        sample = TrackSample{};
}

void ToolSong::resolveSamplePath(const char* name, int instrument)
{
    // The sign is tested before the cast, which would turn -1 into a huge track number.
    if (instrument < 0 || static_cast<std::uint32_t>(instrument) >= SongEngine::trackCount)
        return;
    const auto track = static_cast<std::uint32_t>(instrument);
    TrackSample& sample = samples[track];
    // Starts afresh, so that no path or problem of the track's previous sample is left behind.
    sample = TrackSample{};
    sample.stored = name;
    PathBuffer found;
    // The composer's search; it would ask the user, whom the tool host answers "No".
    if (!engine().findSample(songFile.c_str(), name, found)) {
        explainNotFound(sample);
        return;
    }
    sample.path = found.str();
    if (use == SampleUse::Load)
        loadSample(sample, track);
    else
        readHeader(sample);
}

void ToolSong::loadSample(TrackSample& sample, std::uint32_t track)
{
    // Only reports raised after this mark belong to this load; earlier ones stay queued.
    const std::size_t mark = reportMark();
    WaveSample& wave = engine().instrument(track).sample();
    wave.load(sample.path.c_str());
    const std::vector<ReportParts> reports = takeReports(mark);
    if (reports.empty()) {
        sample.state = TrackSample::State::Found;
        return;
    }
    // A load that failed forgets the path; one that ran out of memory keeps it, empty.
    sample.state = *wave.getPath() ? TrackSample::State::NotLoaded : TrackSample::State::NotReadable;
    const ReportParts& report = reports.front();
    sample.problem = sample.path + ": " + report.message + (report.reason.empty() ? "" : ": " + report.reason);
}

void ToolSong::readHeader(TrackSample& sample)
{
    platform::File file;
    // Stands if the file does not open. Once it does, problem holds the verdict of the two checks,
    // and null means the sample is playable.
    const char* problem = "can't open wave file";
    std::string reason;
    if (file.openRead(sample.path.c_str())) {
        problem = readSoundFileInfo(file, sample.path.c_str(), sample.header, reason);
        if (!problem)
            problem = soundFileProblem(sample.header, engine().format());
    }
    if (!problem) {
        sample.state = TrackSample::State::Found;
        return;
    }
    sample.state = TrackSample::State::NotReadable;
    // The system's error, when there is one, replaces the reason the header reader gave.
    if (file.error())
        reason = file.reason();
    sample.problem = sample.path + ": " + problem + (reason.empty() ? "" : ": " + reason);
}

void ToolSong::explainNotFound(TrackSample& sample)
{
    // Holds unless a candidate below fails for some other reason than being absent.
    sample.state = TrackSample::State::NotFound;
    PathBuffer places[3];
    const int count = engine().sampleCandidates(songFile.c_str(), sample.stored.c_str(), places);
    for (int i = 0; i < count; ++i) {
        platform::File probe;
        // ENOTDIR means that a folder in the path is really a file, so nothing is there either.
        // With EACCES, say, the loop goes on to report the candidate as unreadable.
        if (probe.openRead(places[i].str()) || probe.error() == ENOENT || probe.error() == ENOTDIR)
            continue;
        sample.state = TrackSample::State::NotReadable;
        sample.path = places[i].str();
        sample.problem = sample.path + ": " + probe.reason();
        return;
    }
}

} // namespace cli
