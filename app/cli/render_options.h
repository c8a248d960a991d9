#pragma once
// What velotune render is asked to make of a song, beyond the output settings it shares with
// play: where the mix goes (a file, or standard output for "-"), stems, the file type and
// sample format, the
// playlist positions, the tail, normalizing and how much it says.
#include "app/cli/args.h"
#include "sound/file_type.h"
#include "sound/wave_encoding.h"

#include <string>

namespace cli {

struct RenderRequest {
    // -o: the WAV of the mix; "-" is standard output; empty when only stems are written.
    std::string output;
    // --stems: the folder of one WAV per track; empty for none.
    std::string stemsFolder;
    // --replace-stems: an earlier render's stems in the folder that this one does not write
    // are removed (otherwise the folder is refused).
    bool replaceStems = false;
    // --format, else the extension of -o: the kind of file (the stems' too), and for WAV its
    // samples; --quality for the compressed kinds.
    FileType fileType = FileType::Wav;
    SampleFormat format = SampleFormat::Pcm16;
    int quality = defaultQuality;
    // --positions A-B (or A): playlist positions, from 0; -1 for the whole song.
    int firstPosition = -1;
    int lastPosition = -1;
    bool tail = false;
    // --normalize[=DB]: the peak the render is scaled to, in dBFS.
    bool normalize = false;
    double peakDb = -0.1;
    bool quiet = false;

    bool toStandardOutput() const { return output == "-"; }
};

// False, with the problem named, for a value the option does not take.
bool readRenderRequest(const Arguments& args, RenderRequest& request, std::string& problem);

} // namespace cli
