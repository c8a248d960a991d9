// Files dropped on the window from another program (a file manager):
//   - a sound file (sound_file_info.h: WAV, AIFF, FLAC, Ogg, Opus, MP3) on a track of the
//     pattern editor (or on the instrument dialog) becomes that track's sample, loaded as the
//     instrument dialog's Open loads one;
//   - a song or template file (.vlu, .vlt) anywhere opens as File > Open opens one, after the
//     save question ("Open Song");
//   - anything else, a sound file elsewhere, a sample or song that cannot be read: a message box
//     ("Drop") says why, and the song and its samples stay as they were.
#include "app/composer/application.h"

#include "app/session/transcript.h"
#include "core/path.h"
#include "platform/file.h"
#include "platform/services.h"
#include "platform/shell/file_names.h"
#include "song/qvsong_format.h"
#include "sound/sound_file_info.h"
#include "sound/wave_sample.h"

#include <cstring>
#include <string>

namespace {

enum class DroppedKind { Sample, Song, Other };

DroppedKind kindOf(const char* path)
{
    const std::string name = fileNamePart(path);
    if (platform::matchesPattern(name, soundFilePatterns))
        return DroppedKind::Sample;
    if (platform::matchesPattern(name, "*.vlu;*.vlt"))
        return DroppedKind::Song;
    return DroppedKind::Other;
}

void tell(const std::string& text)
{
    platform::services().messageBox(text.c_str(), "Drop", platform::Buttons::Ok);
}

std::string quoted(const char* path) { return std::string("\"") + fileNamePart(path) + "\""; }

// Empty when the file holds a song; else why not.
std::string songProblem(const char* path)
{
    platform::File file;
    char start[sizeof qvsong::magic] = {};
    if (!file.openRead(path))
        return file.reason();
    if (file.read(start, sizeof start) != sizeof start || std::memcmp(start, qvsong::magic, sizeof start) != 0)
        return "it is not a Velotune song";
    return {};
}

// Empty when the file can be loaded as a sample in this format; else why not.
std::string sampleProblem(const char* path, const AudioFormat& output)
{
    platform::File file;
    if (!file.openRead(path))
        return file.reason();
    SoundFileInfo info;
    std::string reason;
    if (const char* problem = readSoundFileInfo(file, path, info, reason))
        return std::string(problem) + (reason.empty() ? "" : ": " + reason);
    if (const char* problem = soundFileProblem(info, output))
        return problem;
    return {};
}

} // namespace

void Application::fileDropped(std::int32_t x, std::int32_t y, const char* path)
{
    transcript().say("dropped %s at %d %d", path, x, y);
    if (!isAbsolutePath(path) || !platform::isRegularFile(path)) {
        tell(quoted(path) + " is not a file that can be opened.");
        return;
    }
    switch (kindOf(path)) {
    case DroppedKind::Sample: dropSample(x, y, path); return;
    case DroppedKind::Song: dropSong(path); return;
    case DroppedKind::Other: break;
    }
    tell(quoted(path) + " is neither a sound file (WAV, AIFF, FLAC, Ogg, Opus, MP3) nor a Velotune song (.vlu, .vlt).");
}

void Application::dropSample(std::int32_t x, std::int32_t y, const char* path)
{
    PatternEditor& patterns = playlistEditor.patternEditor();
    InstrumentDialog& dialog = patterns.instrumentDialog();
    Instrument* voice = nullptr;
    std::int32_t track = -1;
    if (screen.view() == EditorView::Pattern) {
        const std::int32_t row = patterns.rowAt(x, y);
        track = row < 0 ? -1 : patterns.dataRow(row);
        if (track >= 0 && static_cast<std::uint32_t>(track) < SongEngine::trackCount)
            voice = &songEngine.instrument(static_cast<std::uint32_t>(track));
    } else if (screen.view() == EditorView::Instrument && dialog.getRect().contains(x, y)) {
        voice = dialog.voice();
    }
    if (!voice) {
        tell("Drop a sound file on a track of the pattern editor to load it into that track.");
        return;
    }
    // Checked before the load, which would leave the track without its sample.
    if (const std::string problem = sampleProblem(path, songEngine.format()); !problem.empty()) {
        tell(quoted(path) + " cannot be loaded as a sample (" + problem + "); the track keeps its sample.");
        return;
    }
    dialog.loadSample(*voice, path);
    // The row's label may show the sample's name.
    patterns.invalidate(patterns.getRect());
    transcript().say("sample %s loaded", voice->sample().getPath());
}

void Application::dropSong(const char* path)
{
    // Checked before the question: a file that is no song replaces nothing.
    if (const std::string problem = songProblem(path); !problem.empty()) {
        tell(quoted(path) + " cannot be opened (" + problem + ").");
        return;
    }
    if (document.mayReplaceSong("Open Song"))
        document.openFile(path);
}
