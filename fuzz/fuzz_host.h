#pragma once
// What every fuzz target shares: the headless platform, on which a fatal report is a finding
// (a file must never end the program), and a private folder for the files a target reads.
#include "platform/headless/headless_services.h"
#include "sound/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzHost : public platform::HeadlessServices {
public:
    // What ends the process ends the input instead while fatalEndsInput is set.
    struct FatalReport {};
    bool fatalEndsInput = false;

    // Aborts with the text of the last box, so that the fuzzer reports it as a crash; throws
    // FatalReport while fatalEndsInput is set.
    [[noreturn]] void endProcess(int exitCode) override;
};

// The host, installed, with the boxes of the previous input forgotten.
FuzzHost& fuzzHost();

// A private folder for the files of this process (on tmpfs when the machine has /dev/shm),
// removed when the process ends. Ends with '/'.
const std::string& fuzzFolder();

// Writes bytes to path, replacing it; aborts when that is impossible (the harness is broken).
void writeFuzzFile(const std::string& path, const std::uint8_t* bytes, std::size_t size);

class WaveSample;
// Plays the last frames of a loaded sample (and past them) as a voice would, at a few speeds,
// with and without interpolation.
void playSampleEnd(WaveSample& sample, const AudioFormat& format);
// Values converted from integers (8-, 16- and 24-bit PCM, and what decodes to 16 bits: the
// A-law, µ-law and ADPCM encodings) lie within -32768/32767 .. 1, and the interpolation between
// two of them stays inside; anything else was read from memory the file never filled, and
// aborts. Float files and the lossy codecs may hold any value and are not checked.
void checkConverted(const WaveSample& sample, const AudioFormat& format);
// Loads the file as a sample in each output format the program offers (a format change
// reloads a loaded sample; a sample that failed is loaded again), checks what was converted
// and plays its end.
void loadInEveryFormat(const std::string& path);
