#pragma once
// The kinds of file a render can be written as: WAV (with the sample formats of
// wave_encoding.h), FLAC, Ogg Vorbis, Opus and MP3 (encoded_output.h). A file's kind follows
// from its name's extension where nothing else says.
#include "sound/wave_encoding.h"

#include <optional>

enum class FileType { Wav, Flac, Ogg, Opus, Mp3 };

// ".wav", ".flac", ".ogg", ".opus", ".mp3".
const char* extensionOf(FileType type);
// The kind an extension names (without regard to case; ".oga" is Ogg, ".wave" WAV); none for
// a name with another or no extension.
std::optional<FileType> fileTypeOfName(const char* path);
// The samples the WAV writer hands an encoder: the 16-bit render for FLAC, which keeps it
// exactly; the float values, faded and unclipped, for the lossy codecs.
SampleFormat encodedSamples(FileType type);

// The encoders' quality, 0 (smallest) to 10 (best), and what a render takes without one.
constexpr int lowestQuality = 0;
constexpr int highestQuality = 10;
constexpr int defaultQuality = 7;
