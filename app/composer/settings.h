#pragma once
// The composer's settings: a small text file of the user's (folders.h says where), read once
// at start and written once at exit, completely or not at all. One value a line, "Name=value",
// with the handheld's value names; lines starting with '#' are comments, names the program
// does not know are skipped.
//
//   name            type    default                       checked when read
//   InstallDir      text    the folder found at start     an absolute path
//   SmpFreq         number  44100                         11025, 22050 or 44100, else 44100
//   Stereo          number  0                             any non-zero value is stereo
//   Interpolation   number  0                             any non-zero value is linear (1)
//   Liveact         number  0                             any non-zero value is on
//   BuffLength      number  200                           clamped to 30 ... 600 ms
//   ReleaseWaveOut  number  1                             0 is off, anything else on
//   LastSong        text    songs folder/zzzDemo.vlu      an absolute path
//   LastSmp         text    songs folder/Kick1.wav        an absolute path
//   SamplesDir      text    the songs folder              an absolute path
//   Skin            text    Default                       1 to 31 characters, no '/', not "." or ".."
//   WindowScale     number  0 (none: fitted to the screen) 1 to 8, else 0
//   WindowWidth     number  0 (none: 240)                 120 to 4096, else 0 (with the height)
//   WindowHeight    number  0 (none: 320)                 160 to 4096, else 0 (with the width)
//
// A number is a whole decimal number that fits 32 bits; text is UTF-8 without control
// characters and shorter than a path. A value that is not what its name takes keeps its
// default (text that is not a path, a number that is not one); a file that is not a settings
// file at all (a line that is neither a comment nor "Name=value", bytes that are not text)
// gives every default.
#include "core/text_buffer.h"

#include <cstdint>
#include <string>

struct Settings {
    static constexpr std::int32_t minBufferMs = 30;
    static constexpr std::int32_t maxBufferMs = 600;
    static constexpr std::size_t maxSkinName = 31;
    static constexpr std::int32_t minWindowWidth = 120;
    static constexpr std::int32_t minWindowHeight = 160;
    static constexpr std::int32_t maxWindowSide = 4096;

    PathBuffer installDir;
    std::int32_t rate = 44100;
    int channels = 1;
    int interpolation = 0;
    bool liveact = false;
    std::int32_t bufferMs = 200;
    bool releaseWaveOut = true;
    // Empty until read: the program fills in its defaults where they stay empty.
    PathBuffer lastSong;
    PathBuffer lastSample;
    PathBuffer samplesDir;
    TextBuffer<64> skin;
    // The window as it was at the last exit: its scale and its client area in logical pixels.
    std::int32_t windowScale = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;

    Settings() { skin.assign("Default"); }
};

enum class SettingsFile {
    // There was no file: the program's first start.
    Missing,
    Read,
    // There was a file, but not one of settings (or it could not be read): every default.
    Unusable,
};

// Reads the file into settings, whose values stay as they are where the file has none (or one
// that is not valid). problem says what was wrong with an unusable file.
SettingsFile readSettings(const char* path, Settings& settings, std::string& problem);
// The file's text for the values, in the order of the table above.
std::string settingsText(const Settings& settings);
// Writes every value, the folder created when missing. False with the system's reason when the
// file could not be written; the old file is then unchanged.
bool writeSettings(const char* path, const Settings& settings, std::string& reason);
