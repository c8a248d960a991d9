/*
 * Chooses the tracks worth a stem, names their files and carries those files from opening to their
 * final place. StemFiles fixes the paths when constructed; create then opens the files and builds
 * the Stem list that a renderer fills, failure tells which stem was not fully written, and commit
 * finishes the encoders and puts the files in place. The names, chosen tracks, targets and stems
 * share one index, so entry k means the same track in each of them.
 */
#include "app/cli/render_stems.h"

#include "core/path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace cli {

namespace {

// Whether a pattern set at one of the positions holds a note of the track.
bool playsAt(Song& song, std::uint32_t track, int first, int last)
{
    Grid& playlist = song.getGrid();
    for (std::uint32_t p = 0; p < song.getPatternCount(); ++p) {
        const NoteGrid* pattern = song.getPattern(p);
        bool placed = false;
        // Both ends are included, and one placement is enough. A null pattern never enters the
        // loop, so it stays unplaced and is skipped before it could be dereferenced.
        for (int c = first; pattern && c <= last && !placed; ++c)
            placed = playlist.getCell(p, static_cast<std::uint32_t>(c)) > 0.0f;
        if (!placed)
            continue;
        for (std::uint32_t s = 0; s < pattern->getColumns(); ++s) {
            NoteCell note;
            pattern->getNote(track, s, note);
            if (note.holdsNote())
                return true;
        }
    }
    return false;
}

// A name without the characters file systems refuse or give a meaning (separators, wildcards,
// quotes, control characters), nor the spaces and dots some drop at its end.
std::string fileSafe(const std::string& name)
{
    std::string safe;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Each refused byte becomes one underscore, so "Kick/Snare" gives "Kick_Snare". Bytes
        // above 0x7F pass unchanged, which keeps UTF-8 names whole.
        safe += byte < 0x20 || byte == 0x7F || std::strchr("/\\:*?\"<>|", c) ? '_' : c;
    }
    // A name of only dots and spaces ends up empty, and stemFileName then uses the number alone.
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.'))
        safe.pop_back();
    return safe;
}

// A name stemFileName gives: two digits of a track number, "-" and a name or nothing, ".wav".
bool looksLikeStem(const std::string& name)
{
    // The size is tested first so that the first three characters can be read; six is the length
    // of "07.wav".
    if (name.size() < 6 || !name.ends_with(".wav") || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || (name[2] != '.' && name[2] != '-'))
        return false;
    // The number counts from 1, so "00.wav" is no stem. A dot in third place is accepted only at
    // length six, which rules out "07.old.wav".
    const int track = (name[0] - '0') * 10 + (name[1] - '0');
    return track >= 1 && track <= static_cast<int>(SongEngine::trackCount) && (name[2] == '-' || name.size() == 6);
}

} // namespace

std::vector<std::string> earlierStems(const std::string& folder, const std::vector<std::string>& keep)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    // The error code keeps the iteration from throwing on a folder that cannot be read; the loop
    // then ends with the names found so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        // is_regular_file follows links, so links need their own test to be left out.
        if (!looksLikeStem(name) || !entry->is_regular_file(ignored) || entry->is_symlink(ignored))
            continue;
        // keep holds paths while name is a bare file name, so only the last part of each path is
        // compared.
        if (std::none_of(keep.begin(), keep.end(),
                         [&](const std::string& path) { return fs::path(path).filename() == name; }))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::uint32_t> tracksWithStems(ToolSong& song, int firstPosition, int lastPosition)
{
    std::vector<std::uint32_t> tracks;
    // The check of the sample's state and length comes before the search through the patterns,
    // which is the costly part.
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
        if (song.sample(t).state == TrackSample::State::Found &&
            song.engine().instrument(t).sample().frameCount() > 0 &&
            playsAt(song.engine().song(), t, firstPosition, lastPosition))
            tracks.push_back(t);
    return tracks;
}

std::string stemFileName(std::uint32_t track, const std::string& name, FileType type)
{
    char number[8];
    // Tracks count from 0 inside the program and from 1 in file names: track 6 named "Snare"
    // becomes "07-Snare" plus the extension.
    std::snprintf(number, sizeof number, "%02u", track + 1);
    const std::string safe = fileSafe(name);
    return std::string(number) + (safe.empty() ? "" : "-" + safe) + extensionOf(type);
}

std::string makeStemsFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0777) == 0)
        return "";
    // Saved at once, because the stat below may overwrite errno.
    const int error = errno;
    struct stat found {};
    // stat follows links, so a link to a folder is accepted as the folder.
    if (error == EEXIST && ::stat(folder.c_str(), &found) == 0 && S_ISDIR(found.st_mode))
        return "";
    if (error == EEXIST)
        return folder + ": is not a folder; --stems needs a folder to write the stems into";
    return folder + ": cannot be made as the stems folder: " + platform::errorText(error);
}

StemFiles::StemFiles(ToolSong& song, const std::string& folder, const std::vector<std::uint32_t>& tracks,
                     FileType type, int quality)
    : fileType(type), encoderQuality(quality), rate(song.engine().format().rate),
      channels(song.engine().format().channels), chosen(tracks)
{
    for (std::uint32_t t : tracks) {
        const char* trackName = song.engine().player().getName(t);
        std::string name = trackName ? trackName : "";
        if (name.empty()) {
            // The sample's file name, without its extension.
            name = fileNamePart(song.sample(t).path.c_str());
            // Only the last extension goes: "kick.v2.wav" becomes "kick.v2". A dot in first place
            // is kept, since cutting there would leave no name.
            if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
                name.erase(dot);
        }
        names.push_back(folder + "/" + stemFileName(t, name, type));
    }
}

bool StemFiles::create(std::string& problem)
{
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        // Each Target lives on the heap because its bytes refer to its own file and the stems
        // point into it; growing the vector must not move it. Entries are appended, so create is
        // meant to run once per object.
        auto& target = targets.emplace_back(std::make_unique<Target>());
        if (!target->file.create(names[k].c_str())) {
            problem = names[k] + ": could not be written: " + target->file.reason();
            return false;
        }
        Stem stem;
        stem.track = chosen[k];
        stem.out = &target->bytes;
        if (fileType != FileType::Wav) {
            // The encoder writes to the file itself, and the stem's output is then switched from
            // the plain bytes to the encoder.
            target->encoder = std::make_unique<EncodedOutput>(target->file, fileType, encoderQuality, channels, rate);
            if (!target->encoder->ready()) {
                problem = names[k] + ": could not be written: " + target->encoder->problem();
                return false;
            }
            stem.out = target->encoder.get();
        }
        list.push_back(stem);
    }
    return true;
}

std::string StemFiles::failure() const
{
    // Goes through list, which after a failed create is shorter than targets. The system's reason
    // is added only when the file recorded an error.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!list[k].written)
            return names[k] + ": could not be written" +
                   (targets[k]->file.error() ? std::string(": ") + targets[k]->file.reason() : "");
    return "";
}

bool StemFiles::commit(std::string& problem)
{
    for (std::size_t k = 0; k < targets.size(); ++k) {
        EncodedOutput* encoder = targets[k]->encoder.get();
        // The encoder must finish before the file is committed, since ending the stream can still
        // write to it. Files committed in earlier rounds stay in place when a later one fails.
        if (encoder && !encoder->finish()) {
            // A file error is preferred as the cause, and the file's reason also serves when the
            // encoder has no message.
            const std::string why = targets[k]->file.error() || encoder->problem().empty()
                                        ? targets[k]->file.reason() : encoder->problem();
            problem = names[k] + ": could not be written: " + why;
            return false;
        }
        if (!targets[k]->file.commit()) {
            problem = names[k] + ": could not be written: " + targets[k]->file.reason();
            return false;
        }
    }
    return true;
}

} // namespace cli
