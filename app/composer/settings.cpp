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
constexpr std::int32_t rates[] = {11025, 22050, 44100};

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
    for (const char* p = copy.c_str(); *p;) {
        const char* at = p;
        const std::uint32_t cp = decodeUtf8(p);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
            return false;
        if (cp == replacementCharacter && std::string_view(at, static_cast<std::size_t>(p - at)) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// A folder or file path; empty only where allowEmpty.
bool readPath(std::string_view text, PathBuffer& out, bool allowEmpty)
{
    if (!isText(text))
        return false;
    const std::string copy(text);
    if (copy.empty() ? !allowEmpty : !isAbsolutePath(copy.c_str()))
        return false;
    out.assign(copy.c_str());
    return true;
}

bool readSkinName(std::string_view text, TextBuffer<64>& out)
{
    if (text.empty() || text.size() > Settings::maxSkinName || !isText(text) ||
        text.find('/') != std::string_view::npos || text == "." || text == "..")
        return false;
    out.assign(std::string(text).c_str());
    return true;
}

void readValue(std::string_view name, std::string_view text, Settings& s)
{
    std::int32_t n = 0;
    if (name == "InstallDir") {
        readPath(text, s.installDir, false);
    } else if (name == "SmpFreq") {
        if (readNumber(text, n)) {
            s.rate = 44100;
            for (std::int32_t rate : rates)
                if (n == rate)
                    s.rate = rate;
        }
    } else if (name == "Stereo") {
        if (readNumber(text, n))
            s.channels = n != 0 ? 2 : 1;
    } else if (name == "Interpolation") {
        if (readNumber(text, n))
            s.interpolation = n != 0 ? 1 : 0;
    } else if (name == "Liveact") {
        if (readNumber(text, n))
            s.liveact = n != 0;
    } else if (name == "BuffLength") {
        if (readNumber(text, n))
            s.bufferMs = n < Settings::minBufferMs ? Settings::minBufferMs : n > Settings::maxBufferMs ? Settings::maxBufferMs : n;
    } else if (name == "ReleaseWaveOut") {
        if (readNumber(text, n))
            s.releaseWaveOut = n != 0;
    } else if (name == "LastSong") {
        readPath(text, s.lastSong, true);
    } else if (name == "LastSmp") {
        readPath(text, s.lastSample, true);
    } else if (name == "SamplesDir") {
        readPath(text, s.samplesDir, false);
    } else if (name == "Skin") {
        readSkinName(text, s.skin);
    } else if (name == "WindowScale") {
        if (readNumber(text, n))
            s.windowScale = n >= 1 && n <= platform::largestScale ? n : 0;
    } else if (name == "WindowWidth") {
        if (readNumber(text, n))
            s.windowWidth = n >= Settings::minWindowWidth && n <= Settings::maxWindowSide ? n : 0;
    } else if (name == "WindowHeight") {
        if (readNumber(text, n))
            s.windowHeight = n >= Settings::minWindowHeight && n <= Settings::maxWindowSide ? n : 0;
    }
}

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

SettingsFile readSettings(const char* path, Settings& settings, std::string& problem)
{
    platform::File file;
    if (!file.openRead(path)) {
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
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !isName(line.substr(0, equals))) {
            problem = "not a settings file (line " + std::to_string(lineNumber) + ")";
            return SettingsFile::Unusable;
        }
        readValue(line.substr(0, equals), line.substr(equals + 1), read);
    }
    // A size is both sides or none.
    if (read.windowWidth == 0 || read.windowHeight == 0)
        read.windowWidth = read.windowHeight = 0;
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
    line("InstallDir", s.installDir.str());
    line("SmpFreq", std::to_string(s.rate));
    line("Stereo", std::to_string(s.channels - 1));
    line("Interpolation", std::to_string(s.interpolation));
    line("Liveact", s.liveact ? "1" : "0");
    line("BuffLength", std::to_string(s.bufferMs));
    line("ReleaseWaveOut", s.releaseWaveOut ? "1" : "0");
    line("LastSong", s.lastSong.str());
    line("LastSmp", s.lastSample.str());
    line("SamplesDir", s.samplesDir.str());
    line("Skin", s.skin.str());
    line("WindowScale", std::to_string(s.windowScale));
    line("WindowWidth", std::to_string(s.windowWidth));
    line("WindowHeight", std::to_string(s.windowHeight));
    return text;
}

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
