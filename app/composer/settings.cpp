/*
 * Turns the settings file into a Settings value and back, driven by one table of rows. Each row
 * points at the field it fills, and the constructor, the reader and the writer all walk or search
 * that table. Reading goes from readSettings() through settingRow() to readValue(), which picks a
 * parser by the row's type; writing goes from writeSettings() through settingsText() to
 * valueText(). The parsers leave their target alone when they refuse a text, which is how a bad
 * value keeps what was there before.
 */
#include "app/composer/settings.h"

#include "app/composer/folders.h"
#include "core/path.h"
#include "platform/file.h"
#include "platform/sdl/scale_option.h"
#include "platform/utf8.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Far more than every value at its longest; a larger file is not one of settings.
constexpr std::size_t largestFile = 16 * PATH_MAX;

// The first character is checked because strtoll would also take leading blanks and a plus sign. A
// lone "-" passes that check but converts nothing, so end still points at it and it is refused.
// Trailing text such as "200ms" is refused too, as is a number beyond 32 bits like 3000000000.
bool readNumber(std::string_view text, std::int32_t& value)
{
    const std::string copy(text);
    if (copy.empty() || !(copy[0] == '-' || (copy[0] >= '0' && copy[0] <= '9')))
        return false;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(n);
    return true;
}

// UTF-8 without control characters, short enough for a path.
bool isText(std::string_view text)
{
    if (text.size() >= PATH_MAX)
        return false;
    const std::string copy(text);
    // decodeUtf8 moves p past the character it returns; at keeps where that character began.
    for (const char* p = copy.c_str(); *p;) {
        const char* at = p;
        const std::uint32_t cp = decodeUtf8(p);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
            return false;
        // The decoder gives the replacement character for malformed bytes, but a text may also
        // contain that character properly encoded. Only the three bytes EF BF BD are the real one;
        // anything else that decodes to it is broken UTF-8.
        if (cp == replacementCharacter && std::string_view(at, static_cast<std::size_t>(p - at)) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// A folder or file path; empty only where allowEmpty.
bool readPath(std::string_view text, PathBuffer& out, bool allowEmpty)
{
    // Relative paths are refused, so "songs/a.vlu" leaves out as it was while "/songs/a.vlu" is
    // taken. An empty text clears out only where the row allows it.
    if (!isText(text))
        return false;
    const std::string copy(text);
    if (copy.empty() ? !allowEmpty : !isAbsolutePath(copy.c_str()))
        return false;
    out.assign(copy.c_str());
    return true;
}

constexpr std::size_t longestName = 31;

// The default may lie outside the range on purpose: WindowScale starts at 0 although its least is
// 1, and OutOfRange::Zero makes a 0 in the file read back as 0.
constexpr SettingRow number(const char* name, std::int32_t Settings::*field, std::int32_t value, std::int32_t least,
                            std::int32_t most, OutOfRange outside)
{
    return {.name = name, .type = SettingType::Number, .number = field, .defaultValue = value, .least = least,
            .most = most, .outside = outside};
}

// The list must not be empty and should ascend, since its ends become least and most. numberRead()
// goes by the list alone and ignores that range.
constexpr SettingRow choice(const char* name, std::int32_t Settings::*field, std::int32_t value,
                            std::span<const std::int32_t> choices)
{
    return {.name = name, .type = SettingType::Number, .number = field, .defaultValue = value,
            .least = choices.front(), .most = choices.back(), .choices = choices};
}

constexpr SettingRow flag(const char* name, bool Settings::*field, bool value)
{
    return {.name = name, .type = SettingType::Switch, .flag = field, .defaultValue = value, .least = 0, .most = 1};
}

// A switch the program keeps as one of two numbers.
constexpr SettingRow switched(const char* name, std::int32_t Settings::*field, std::int32_t off, std::int32_t on)
{
    return {.name = name, .type = SettingType::Switch, .number = field, .defaultValue = off, .least = off, .most = on};
}

// No default text is given, so the field starts empty. emptyAllowed concerns only what the file
// may say: "InstallDir=" is ignored, while "LastSong=" is taken as empty.
constexpr SettingRow path(const char* name, PathBuffer Settings::*field, bool emptyAllowed)
{
    return {.name = name, .type = SettingType::Path, .text = field, .emptyAllowed = emptyAllowed};
}

constexpr SettingRow plainName(const char* name, PathBuffer Settings::*field, const char* value)
{
    return {.name = name, .type = SettingType::Name, .text = field, .defaultText = value};
}

// The settings, in the order they are written. The paths' defaults are the program's: empty
// until it fills them in at start (the folder found, the demo song and sample, the songs folder).
const SettingRow settingList[] = {
    path("InstallDir", &Settings::installDir, false),
    choice("SmpFreq", &Settings::rate, 44100, sampleRates),
    switched("Stereo", &Settings::channels, 1, 2),
    flag("Interpolation", &Settings::interpolation, false),
    flag("Liveact", &Settings::liveact, false),
    // The sound device's buffer, in milliseconds.
    number("BuffLength", &Settings::bufferMs, 200, 30, 600, OutOfRange::Clamped),
    flag("ReleaseWaveOut", &Settings::releaseWaveOut, true),
    path("LastSong", &Settings::lastSong, true),
    path("LastSmp", &Settings::lastSample, true),
    path("SamplesDir", &Settings::samplesDir, false),
    plainName("Skin", &Settings::skin, "Default"),
    // 0: none remembered, the window is fitted to the screen.
    number("WindowScale", &Settings::windowScale, 0, 1, platform::largestScale, OutOfRange::Zero),
    // 0 for both: none remembered, 240 x 320.
    number("WindowWidth", &Settings::windowWidth, 0, 120, 4096, OutOfRange::Zero),
    number("WindowHeight", &Settings::windowHeight, 0, 160, 4096, OutOfRange::Zero),
    flag("MidiInput", &Settings::midiInput, true),
};

// Refusing '/', "." and ".." keeps the value a single name that cannot lead to another folder when
// it is made part of a path.
bool readName(std::string_view text, PathBuffer& out)
{
    if (text.empty() || text.size() > longestName || !isText(text) || text.find('/') != std::string_view::npos ||
        text == "." || text == "..")
        return false;
    out.assign(std::string(text).c_str());
    return true;
}

// With choices, a number not in the list becomes the default: a rate of 48000 gives 44100. With a
// range, the row decides: a BuffLength of 10 is clamped to 30 and 900 to 600, but a WindowWidth of
// 50 becomes 0.
std::int32_t numberRead(const SettingRow& row, std::int32_t n)
{
    if (!row.choices.empty()) {
        for (const std::int32_t c : row.choices)
            if (n == c)
                return c;
        return row.defaultValue;
    }
    if (n >= row.least && n <= row.most)
        return n;
    switch (row.outside) {
    case OutOfRange::Clamped: return n < row.least ? row.least : row.most;
    case OutOfRange::Zero: return 0;
    case OutOfRange::Default: break;
    }
    return row.defaultValue;
}

// A refused text leaves s as it was. For a switch any number but 0 means on, negative ones
// included.
void readValue(const SettingRow& row, std::string_view text, Settings& s)
{
    std::int32_t n = 0;
    switch (row.type) {
    case SettingType::Number:
        if (readNumber(text, n))
            s.*row.number = numberRead(row, n);
        return;
    case SettingType::Switch:
        if (!readNumber(text, n))
            return;
        if (row.flag)
            s.*row.flag = n != 0;
        else
            s.*row.number = n != 0 ? row.most : row.least;
        return;
    case SettingType::Path: readPath(text, s.*row.text, row.emptyAllowed); return;
    case SettingType::Name: readName(text, s.*row.text); return;
    }
}

// The reverse of readValue(). A switch kept as a number is written as 1 only when it equals the on
// value, so channels of 2 gives "1" and 1 gives "0".
std::string valueText(const SettingRow& row, const Settings& s)
{
    switch (row.type) {
    case SettingType::Number: return std::to_string(s.*row.number);
    case SettingType::Switch: return (row.flag ? s.*row.flag : s.*row.number == row.most) ? "1" : "0";
    case SettingType::Path:
    case SettingType::Name: return (s.*row.text).str();
    }
    return {};
}

// The letters are compared as ASCII ranges, so the locale has no say. A blank is not allowed
// either: "Skin =x" is no valid line and makes the whole file unusable.
bool isName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace

// The fields have no initialisers of their own, so each needs a row here; a number without one
// would stay indeterminate. Exactly one of a row's three pointers is set, which is what picks the
// branch.
Settings::Settings()
{
    for (const SettingRow& row : settingList) {
        if (row.number)
            this->*row.number = row.defaultValue;
        else if (row.flag)
            this->*row.flag = row.defaultValue != 0;
        else
            (this->*row.text).assign(row.defaultText);
    }
}

std::span<const SettingRow> settingRows() { return settingList; }

// The rows live as long as the program, so the pointer may be kept. The comparison is exact, case
// included.
const SettingRow* settingRow(const char* name)
{
    for (const SettingRow& row : settingList)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

SettingsFile readSettings(const char* path, Settings& settings, std::string& problem)
{
    platform::File file;
    if (!file.openRead(path)) {
        // Only a file that does not exist counts as a first start. One that is there but may not
        // be read is Unusable and gets a problem text.
        if (file.error() == ENOENT)
            return SettingsFile::Missing;
        problem = std::string("cannot be read: ") + file.reason();
        return SettingsFile::Unusable;
    }
    if (file.size() > largestFile) {
        problem = "too large to be a settings file";
        return SettingsFile::Unusable;
    }
    std::string content(static_cast<std::size_t>(file.size()), '\0');
    if (file.read(content.data(), content.size()) != content.size()) {
        problem = std::string("cannot be read: ") + file.reason();
        return SettingsFile::Unusable;
    }
    // Later steps pass text on as C strings, which would silently end at a zero byte.
    if (content.find('\0') != std::string::npos) {
        problem = "not a settings file";
        return SettingsFile::Unusable;
    }
    // Every line is checked before any value is taken: a file that is not one of settings
    // changes nothing.
    Settings read = settings;
    std::string_view rest = content;
    int lineNumber = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The last line may lack its line break; rest then becomes empty and ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        // Accepts files with CR LF line ends; the CR would otherwise count as a control character
        // and spoil each value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !isName(line.substr(0, equals))) {
            problem = "not a settings file (line " + std::to_string(lineNumber) + ")";
            return SettingsFile::Unusable;
        }
        // Unknown names are passed over, but only after the line has proved well formed. When a
        // name is repeated, its last valid value stays.
        if (const SettingRow* row = settingRow(std::string(line.substr(0, equals)).c_str()))
            readValue(*row, line.substr(equals + 1), read);
    }
    // A size is both sides or none.
    if (read.windowWidth == 0 || read.windowHeight == 0)
        read.windowWidth = read.windowHeight = 0;
    // Reached only when every line was well formed; each earlier return leaves the caller's
    // settings as they were. By now a width of 480 beside a height of 100 has become 0 and 0,
    // because 100 is below the least height.
    settings = read;
    return SettingsFile::Read;
}

std::string settingsText(const Settings& s)
{
    std::string text = "# Velotune settings, written when the program ends.\n";
    // A text value that is not one (a path with a line break in it) is left out: the next
    // start takes its default rather than a broken file.
    const auto line = [&text](const char* name, const std::string& value) {
        if (!isText(value))
            return;
        text += name;
        text += '=';
        text += value;
        text += '\n';
    };
    for (const SettingRow& row : settingList)
        line(row.name, valueText(row, s));
    return text;
}

// The folder is made first, since the file is created inside it. Success is reported only after
// commit(), so a failed write or commit also ends with the reason.
bool writeSettings(const char* path, const Settings& settings, std::string& reason)
{
    PathBuffer folder;
    parentFolder(folder, path);
    if (!makeFolders(folder.str(), reason))
        return false;
    const std::string text = settingsText(settings);
    platform::File file;
    if (!file.create(path) || !file.write(text.data(), text.size()) || !file.commit()) {
        reason = file.reason();
        return false;
    }
    return true;
}
