#pragma once
// What a sound file holds, read from its header: the container, the encoding, the bits of a
// value, the rate, the channels and the length. Two readers share the work:
//   - 8- and 16-bit PCM WAV files (mono or stereo) go to the program's own WAV reader
//     (wave_file_reader.h), which has always read them; every render of them stays the same;
//   - every other file goes to libsndfile: WAV in its other encodings (24- and 32-bit integer,
//     32- and 64-bit float, A-law, µ-law, IMA and MS ADPCM), AIFF and AIFC, FLAC, Ogg Vorbis,
//     Opus, MP3, and whatever else the library reads.
// A RIFF/WAVE file the WAV reader cannot make sense of (its format chunk not right after
// "WAVE", a data chunk past the end of the file) is refused with the reader's words, as it
// always was. So is a file called *.wav that neither reader recognises.
#include "platform/file.h"
#include "sound/audio_format.h"
#include "sound/wave_file_reader.h"

#include <cstdint>
#include <string>

enum class SoundReader { Wave, Library };

struct SoundFileInfo {
    SoundReader reader = SoundReader::Wave;
    // "WAV", "AIFF", "AIFC", "FLAC", "Ogg", "MP3", ...
    std::string container;
    // "PCM", "float", "A-law", "µ-law", "IMA ADPCM", "MS ADPCM", "Vorbis", "Opus", "MPEG layer III", ...
    std::string encoding;
    // Bits of one stored value; 0 where the encoding has no fixed width (the lossy ones).
    int bits = 0;
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint64_t frames = 0;
    // The WAV reader's view of the file (SoundReader::Wave).
    WaveFileInfo wave;
};

// Reads the header of file (open for reading) whose path is path. Null when info is complete;
// else the text to report, and reason the library's words when it has some (else empty).
const char* readSoundFileInfo(platform::File& file, const char* path, SoundFileInfo& info, std::string& reason);

// Null when a file of this kind can be loaded into the output format; else the text its load
// reports.
const char* soundFileProblem(const SoundFileInfo& info, const AudioFormat& output);

// "WAV 16-bit PCM", "FLAC 24-bit", "Ogg Vorbis": how the tools name a file's format.
std::string soundFormatName(const SoundFileInfo& info);

// The patterns of the files the program takes as samples ("*.wav;*.flac;..."), for the file
// dialogs and the drops.
extern const char* const soundFilePatterns;

// No recording is made at fewer frames per second. Below this rate a file of a few kilobytes
// would be resampled into gigabytes of frames; such a file is refused instead.
constexpr std::uint32_t minimumSoundFileRate = 1000;
