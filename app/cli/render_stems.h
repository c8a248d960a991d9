#pragma once
// The stems velotune render writes into a folder: which tracks get one (a track whose sample
// was loaded and that has a note in a pattern set at one of the positions rendered), how each
// file is named ("07-Snare.wav": the track's number counted from 01 and its name, or without
// a name its sample's file name, made safe for any file system), and the files themselves,
// each written completely or not at all.
#include "app/cli/tool_song.h"
#include "platform/file.h"
#include "song/stem_writer.h"
#include "sound/byte_output.h"
#include "sound/encoded_output.h"
#include "sound/file_type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cli {

std::vector<std::uint32_t> tracksWithStems(ToolSong& song, int firstPosition, int lastPosition);

// The stem's file name for a track with this name (or sample file, when it has no name), with
// the extension of its kind.
std::string stemFileName(std::uint32_t track, const std::string& name, FileType type = FileType::Wav);

// Makes folder when it does not exist yet (its parent must). Empty, or the message that says
// why no stems can be written there.
std::string makeStemsFolder(const std::string& folder);

// The files in folder that look like stems of an earlier render (NN.wav or NN-NAME.wav, NN
// from 01 to 40) and are none of keep: stems of tracks this render does not write. Names only,
// sorted.
std::vector<std::string> earlierStems(const std::string& folder, const std::vector<std::string>& keep);

class StemFiles {
public:
    // The files of these tracks' stems in folder, named (paths) but not yet written, of this
    // kind (the compressed ones at this quality).
    StemFiles(ToolSong& song, const std::string& folder, const std::vector<std::uint32_t>& tracks,
              FileType type = FileType::Wav, int quality = defaultQuality);

    const std::vector<std::string>& paths() const { return names; }
    // Starts writing every file; false, with the file and the system's reason in problem, when
    // one cannot be.
    bool create(std::string& problem);
    std::vector<Stem>& stems() { return list; }
    // After a failed render: the file that could not be written and why ("" when every file
    // took all it was given).
    std::string failure() const;
    // Ends the encoders and puts every file in place, in order; false, with the file and the
    // reason in problem, at the first that cannot be (it and the ones after it are not
    // written).
    bool commit(std::string& problem);

private:
    struct Target {
        platform::File file;
        FileBytes bytes{file};
        // The compressed kinds: what encodes the stem into the file.
        std::unique_ptr<EncodedOutput> encoder;
    };
    FileType fileType;
    int encoderQuality;
    std::int32_t rate;
    int channels;
    std::vector<std::uint32_t> chosen;
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<std::string> names;
    std::vector<Stem> list;
};

} // namespace cli
