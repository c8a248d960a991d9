#pragma once
// The composer's settings: a small text file of the user's (folders.h says where), read once
// at start and written once at exit, completely or not at all. One value a line, "Name=value",
// with the handheld's value names; lines starting with '#' are comments, names the program
// does not know are skipped.
//
// Each setting is one row of the table in settings.cpp (`settingRows`): its name, its type,
// where the program keeps it, its default and what is taken when it is read. Reading, the
// checks, writing and the Settings dialog's choices all come from it; a new setting is a new
// field here and a new row there.
//
// A number is a whole decimal number that fits 32 bits; text is UTF-8 without control
// characters and shorter than a path. A value that is not what its name takes keeps its
// default (text that is not a path, a number that is not one); a file that is not a settings
// file at all (a line that is neither a comment nor "Name=value", bytes that are not text)
// gives every default. The window's width and height are both taken or neither.
#include "core/text_buffer.h"

#include <cstdint>
#include <span>
#include <string>

struct Settings {
    PathBuffer installDir;
    std::int32_t rate;
    // 1 or 2.
    std::int32_t channels;
    // Smooth (linear) resampling of pitched notes.
    bool interpolation;
    bool liveact;
    // The sound device's buffer length in milliseconds.
    std::int32_t bufferMs;
    bool releaseWaveOut;
    // Empty until read: the program fills in its defaults where they stay empty.
    PathBuffer lastSong;
    PathBuffer lastSample;
    PathBuffer samplesDir;
    PathBuffer skin;
    // The window as it was at the last exit: its scale and its client area in logical pixels
    // (0: none remembered).
    std::int32_t windowScale;
    std::int32_t windowWidth;
    std::int32_t windowHeight;
    // The MIDI input's ports (JACK, the ALSA sequencer) are made at start.
    bool midiInput;

    // Every value its default.
    Settings();
};

enum class SettingType {
    // A whole number in a range or out of a list.
    Number,
    // Off or on: 0 or any other number in the file, two values in the program.
    Switch,
    // An absolute path (or empty, where allowed).
    Path,
    // A plain name: 1 to 31 characters, no '/', not "." or "..".
    Name,
};

// What a number outside its range becomes.
enum class OutOfRange { Clamped, Default, Zero };

struct SettingRow {
    const char* name;
    SettingType type;
    // Where the program keeps it: a number (Number; a Switch kept as one of two numbers), a
    // flag (a Switch kept as a bool) or text (Path, Name).
    std::int32_t Settings::*number = nullptr;
    bool Settings::*flag = nullptr;
    PathBuffer Settings::*text = nullptr;
    // Number: the default, the range and what a value outside it becomes; the only values
    // taken when choices is not empty. Switch: the default and the program's values for off
    // (least) and on (most).
    std::int32_t defaultValue = 0;
    std::int32_t least = 0;
    std::int32_t most = 0;
    OutOfRange outside = OutOfRange::Default;
    std::span<const std::int32_t> choices = {};
    // Path: whether it may be empty. Name: its default.
    bool emptyAllowed = false;
    const char* defaultText = "";
};

// The sound output's rates.
constexpr std::int32_t sampleRates[] = {11025, 22050, 44100};

// The rows in the order the file is written.
std::span<const SettingRow> settingRows();
// The row of a name; null for a name the program does not know.
const SettingRow* settingRow(const char* name);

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
// The file's text for the values, in the order of the table.
std::string settingsText(const Settings& settings);
// Writes every value, the folder created when missing. False with the system's reason when the
// file could not be written; the old file is then unchanged.
bool writeSettings(const char* path, const Settings& settings, std::string& reason);
