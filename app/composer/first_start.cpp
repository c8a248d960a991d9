// The application's settings at start, the templates folder a first start makes, and the demo
// song it puts in the songs folder so that a newcomer hears music at once.
#include "app/composer/application.h"

#include "app/composer/transcript.h"
#include "core/path.h"
#include "platform/file.h"

#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Copies one file, completely or not at all; false with the reason.
bool copyFile(const char* from, const char* to, std::string& reason)
{
    platform::File in;
    if (!in.openRead(from)) {
        reason = std::string(from) + ": " + in.reason();
        return false;
    }
    platform::File out;
    if (!out.create(to)) {
        reason = std::string(to) + ": " + out.reason();
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const std::size_t got = in.read(buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (!out.write(buffer.data(), got)) {
            reason = std::string(to) + ": " + out.reason();
            return false;
        }
    }
    if (in.error() != 0) {
        reason = std::string(from) + ": " + in.reason();
        return false;
    }
    if (!out.commit()) {
        reason = std::string(to) + ": " + out.reason();
        return false;
    }
    return true;
}

} // namespace

void Application::readSettings()
{
    // What a value the file does not hold (or holds wrongly) stays.
    joinPath(settings.lastSong, places.songs.str(), demoSongName);
    joinPath(settings.lastSample, places.songs.str(), demoSampleName);
    settings.samplesDir = places.songs;
    std::string problem;
    const SettingsFile got = ::readSettings(places.settingsFile.str(), settings, problem);
    if (got == SettingsFile::Unusable)
        std::fprintf(stderr, "velotune: %s: %s; the settings start from their defaults\n", places.settingsFile.str(),
                     problem.c_str());
    transcript().say("settings %s", got == SettingsFile::Read ? "read" : got == SettingsFile::Missing ? "missing" : "unusable");
    findInstallFolder(places, settings.installDir.str());
    firstStart = got == SettingsFile::Missing;
    if (songPath.empty())
        songPath.assign(settings.lastSong.str());
    songEngine.setLastSamplePath(settings.lastSample.str());
    songEngine.setSamplesFolder(settings.samplesDir.str());
}

void Application::copyDemo()
{
    std::string reason;
    if (!makeFolders(places.songs.str(), reason)) {
        std::fprintf(stderr, "velotune: the songs folder could not be made: %s\n", reason.c_str());
        return;
    }
    DIR* demo = opendir(places.demo.str());
    if (!demo)
        return;
    int copied = 0;
    while (const dirent* entry = readdir(demo)) {
        PathBuffer from;
        PathBuffer to;
        joinPath(from, places.demo.str(), entry->d_name);
        joinPath(to, places.songs.str(), entry->d_name);
        // The user's own files of the same name stay as they are.
        struct stat existing {};
        if (!platform::isRegularFile(from.str()) || lstat(to.str(), &existing) == 0)
            continue;
        if (copyFile(from.str(), to.str(), reason))
            ++copied;
        else
            std::fprintf(stderr, "velotune: the demo song could not be copied: %s\n", reason.c_str());
    }
    closedir(demo);
    transcript().say("first start: %d demo files copied into %s", copied, places.songs.str());
}

void Application::makeTemplatesFolder()
{
    // Save as a template needs it, and File > New lists it.
    std::string reason;
    if (makeFolders(places.templates.str(), reason))
        transcript().say("first start: templates folder %s", places.templates.str());
    else
        std::fprintf(stderr, "velotune: the templates folder could not be made: %s\n", reason.c_str());
}
