/*
 * Turns the parsed arguments into a RenderRequest, stopping at the first value that does not fit
 * and leaving a message in problem. The order matters: the output name is read first because its
 * extension can choose the file type, and the file type must be settled before the quality and
 * standard-output checks that depend on it. Without --quality, --positions or --normalize the
 * matching fields stay as the caller passed them. After a refusal the request may be partly
 * filled.
 */
#include "app/cli/render_options.h"

#include "app/cli/tool_options.h"
#include "song/song_engine.h"

#include <cctype>
#include <cstdlib>

namespace cli {

namespace {

// A playlist position: decimal digits only, below the playlist's length.
bool readPosition(const std::string& text, int& position)
{
    // At most three digits keeps atoi far from overflow. The empty text matters too: it is what
    // "-5" leaves in front of its dash.
    if (text.empty() || text.size() > 3)
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    position = std::atoi(text.c_str());
    return position < static_cast<int>(SongEngine::playlistLength);
}

bool readPositions(const char* given, RenderRequest& request, std::string& problem)
{
    const std::string text = given;
    const std::size_t dash = text.find('-');
    int first = 0;
    int last = 0;
    // A single position is read into both ends, so "5" renders 5 to 5. Only the first dash splits:
    // "1-2-3" leaves "2-3" as the second part, which fails on its dash.
    const bool read = dash == std::string::npos
                          ? readPosition(text, first) && readPosition(text, last)
                          : readPosition(text.substr(0, dash), first) && readPosition(text.substr(dash + 1), last);
    if (!read || last < first) {
        problem = "--positions takes playlist positions A-B (or one position A), 0 to " +
                  std::to_string(SongEngine::playlistLength - 1) + " with A not after B, not '" + text + "'";
        return false;
    }
    request.firstPosition = first;
    request.lastPosition = last;
    return true;
}

} // namespace

bool readRenderRequest(const Arguments& args, RenderRequest& request, std::string& problem)
{
    if (const char* output = args.value("output"))
        request.output = output;
    if (const char* stems = args.value("stems"))
        request.stemsFolder = stems;
    if (const char* format = args.value("format")) {
        constexpr const char* formats[] = {"s16", "s24", "f32", "flac", "ogg", "opus", "mp3"};
        constexpr SampleFormat sampleFormats[] = {SampleFormat::Pcm16, SampleFormat::Pcm24, SampleFormat::Float32};
        constexpr FileType fileTypes[] = {FileType::Flac, FileType::Ogg, FileType::Opus, FileType::Mp3};
        // The order of the names ties the three arrays together: 0 to 2 index sampleFormats, and
        // from 3 on the index less 3 picks from fileTypes, so "opus" at 5 gives fileTypes[2].
        const int chosen = choiceIndex(format, formats);
        if (chosen < 0) {
            problem = "--format must be s16, s24, f32, flac, ogg, opus or mp3, not '" + std::string(format) + "'";
            return false;
        }
        if (chosen < 3)
            request.format = sampleFormats[chosen];
        else
            request.fileType = fileTypes[chosen - 3];
    } else if (request.output != "-") {
        // The extension of -o chooses; any other is a 16-bit WAV, as it always was.
        request.fileType = fileTypeOfName(request.output.c_str()).value_or(FileType::Wav);
    }
    // An encoded type dictates its sample format, so this has to follow the choice of type.
    if (request.fileType != FileType::Wav)
        request.format = encodedSamples(request.fileType);
    if (const char* quality = args.value("quality")) {
        double level = 0.0;
        if (request.fileType == FileType::Wav) {
            problem = "--quality is for the compressed formats (flac, ogg, opus, mp3), not for WAV";
            return false;
        }
        // The range test comes first, so the cast sees only accepted values; 7.5 is in range but
        // differs from 7 and is refused.
        if (!readNumber(quality, lowestQuality, highestQuality, level) || level != static_cast<int>(level)) {
            problem = "--quality takes a whole number from 0 to 10, not '" + std::string(quality) + "'";
            return false;
        }
        request.quality = static_cast<int>(level);
    }
    if (request.toStandardOutput() && request.fileType != FileType::Wav) {
        problem = "standard output takes a WAV (s16, s24 or f32); write a compressed file with -o FILE";
        return false;
    }
    if (const char* positions = args.value("positions"); positions && !readPositions(positions, request, problem))
        return false;
    request.tail = args.has("tail");
    if (const char* peak = args.value("normalize")) {
        request.normalize = true;
        // An empty value still turns normalizing on, with peakDb left at what the request holds.
        if (*peak && !readNumber(peak, -100.0, 0.0, request.peakDb)) {
            problem = "--normalize takes the peak in dBFS, -100 to 0 (--normalize=-1.5), not '" + std::string(peak) + "'";
            return false;
        }
    }
    request.quiet = args.has("quiet");
    request.replaceStems = args.has("replace-stems");
    if (request.replaceStems && request.stemsFolder.empty()) {
        problem = "--replace-stems goes with --stems DIR";
        return false;
    }
    if (request.output.empty() && request.stemsFolder.empty()) {
        problem = "give the file to write with -o OUT.wav (or .flac, .ogg, .opus, .mp3; - for standard output), or --stems DIR";
        return false;
    }
    return true;
}

} // namespace cli
