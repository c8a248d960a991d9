/*
 * Puts what happened while opening a song into warnings for the user and into the command's exit
 * status. openSong comes first; the other functions then ask the opened song how its file ended,
 * which samples cannot be played and where they lie.
 */
#include "app/cli/song_messages.h"

#include "app/cli/exit_status.h"
#include "app/cli/tool_host.h"
#include "app/cli/tool_paths.h"

namespace cli {

bool openSong(const Command& command, ToolSong& song, const std::string& path)
{
    // Taken before opening so that takeReports can gather what was reported since and give it as
    // the reason.
    const std::size_t mark = reportMark();
    if (!song.open(path.c_str())) {
        warn(command, path + ": cannot be opened as a song" + becauseOf(takeReports(mark)));
        return false;
    }
    if (!song.loadWarning().empty())
        warn(command, path + ": " + song.loadWarning());
    return true;
}

int statusAfter(const ToolSong& song, int status)
{
    const bool done = status == Success || status == SamplesMissing;
    // A command that failed for another reason keeps its own status; damage replaces only Success
    // and SamplesMissing.
    return done && song.loadEnd() == LoadEnd::Damaged ? SongDamaged : status;
}

bool warnUnplayableSamples(const Command& command, ToolSong& song, const std::string& samplesFolder,
                           const char* consequence)
{
    bool anyNotFound = false;
    const std::vector<std::uint32_t> tracks = song.unplayableSamples();
    for (std::uint32_t t : tracks) {
        const TrackSample& sample = song.sample(t);
        const char* what = "not found";
        if (sample.state == TrackSample::State::NotReadable)
            what = "is not a readable sound file";
        else if (sample.state == TrackSample::State::NotLoaded)
            what = "could not be loaded";
        anyNotFound = anyNotFound || sample.state == TrackSample::State::NotFound;
        const char* name = song.engine().player().getName(t);
        std::string line = "track " + std::to_string(t) + (name ? std::string(" (") + name + ")" : "") +
                           ": sample \"" + sample.stored + "\" " + what;
        if (consequence)
            line += std::string("; ") + consequence;
        if (!sample.problem.empty())
            line += " (" + sample.problem + ")";
        warn(command, line);
    }
    // Printed once, after the track lines, and left out when the files were found but could not be
    // read or loaded.
    if (anyNotFound)
        warn(command, "samples are looked for beside the song and in the samples folder \"" + samplesFolder +
                          "\" (--samples DIR)");
    return tracks.empty();
}

std::string overwritesSample(const ToolSong& song, const std::string& out)
{
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t) {
        const std::string& sample = song.sample(t).path;
        // A track without a path is skipped, so an empty name is never compared as a file.
        if (!sample.empty() && sameFile(sample, out))
            return out + ": is the sample of track " + std::to_string(t) + " (" + sample +
                   "); choose another file to write";
    }
    return "";
}

} // namespace cli
