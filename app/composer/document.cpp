#include "app/composer/document.h"

#include "app/composer/command_table.h"
#include "app/composer/document_names.h"
#include "app/composer/player.h"
#include "app/session/transcript.h"
#include "core/error_report.h"
#include "core/path.h"
#include "platform/services.h"
#include "platform/shell/shell.h"
#include "platform/window.h"
#include "song/song_engine.h"
#include "song/song_file.h"

#include <string>

namespace {

// Shows the busy pointer for the life of the object.
class WaitCursor {
public:
    WaitCursor() { platform::services().window().setWaitCursor(true); }
    ~WaitCursor() { platform::services().window().setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

Document::Document(const Folders& folders, SongEngine& songEngine, SongFile& file, Player& songPlayer,
                   DocumentView& screen)
    : places(folders), engine(songEngine), songFile(file), player(songPlayer), view(screen)
{
    // Choosing a type in the dialogs goes to where such files are kept.
    songPath.filter = {{"Velotune song files", "*.vlu", places.songs.str()},
                       {"Velotune song template files", "*.vlt", places.templates.str()}};
    // The export's types, in the order of FileType; the extension of the name chosen decides.
    wavPath.filter = {{"WAV file", "*.wav", ""}, {"FLAC file", "*.flac", ""}, {"Ogg Vorbis file", "*.ogg", ""},
                      {"Opus file", "*.opus", ""}, {"MP3 file", "*.mp3", ""}};
}

Document::~Document()
{
    // Ended before the message loop (no window): no copy, no slot left behind.
    recovery.end();
}

void Document::start(const char* path)
{
    songPath.assign(path);
    recovery.start(places.state.str());
}

void Document::openAtStart()
{
    // A song recovered from a composer that did not end properly comes instead.
    if (recovery.offerLeftOvers())
        return;
    if (fileExists(songPath.str()))
        loadCurrentSong();
    else
        newSong();
}

void Document::showAtStart()
{
    rebuildTemplateMenu();
    player.applyPanelValues();
    modified = false;
    updateTitle();
}

void Document::updateTitle()
{
    if (!untitled)
        titleName(songPath.str(), baseName);
    titleText = std::string("Velotune - ") + (untitled ? "Untitled" : baseName.str()) + (modified ? "*" : "");
    view.showTitle(titleText.c_str());
    transcript().say("title %s", titleText.c_str());
    recovery.follow(modified);
}

bool Document::mayReplaceSong(const char* caption)
{
    if (!modified)
        return true;
    // Before anyone is asked: a logout's SIGTERM comes here, and the session may end the
    // program before the question is answered.
    recovery.writeNow();
    const std::string question =
        baseName.empty() ? std::string("Save changes?") : std::string("Save changes to \"") + baseName.str() + "\"?";
    transcript().say("asked %s", caption);
    const platform::Answer answer =
        platform::services().messageBox(question.c_str(), caption, platform::Buttons::YesNoCancel);
    switch (answer) {
    case platform::Answer::Cancel: return false;
    case platform::Answer::Yes: return save();
    default: return true;
    }
}

void Document::makeUntitled()
{
    engine.song().getGrid().setCell(0, 0, 1.0f);
    view.showUntitledSong();
    songPath.clear();
    baseName.clear();
    modified = false;
    untitled = true;
    updateTitle();
    startHistory();
}

void Document::newSong()
{
    view.showEmptySong();
    makeUntitled();
}

void Document::newEmptySong()
{
    if (mayReplaceSong("New Song"))
        newSong();
}

bool Document::loadCurrentSong()
{
    WaitCursor busy;
    if (songPath.empty() || !songFile.load(songPath.str())) {
        newSong();
        return false;
    }
    songLoaded();
    return true;
}

void Document::songLoaded()
{
    transcript().say("loaded %s", songPath.str());
    player.applyPanelValues();
    modified = engine.samplesRelocated();
    untitled = false;
    updateTitle();
    startHistory();
    view.showOpenedSong();
    if (!songFile.loadWarning().empty())
        REPORT_FILE_ERROR(Recoverable, songFile.loadWarning().c_str(), songPath.str(), nullptr);
}

bool Document::openFile(const char* path)
{
    WaitCursor busy;
    // A load that cannot read the file part way (a disk's read error) has begun to replace the
    // song before it knows: the song comes back from the history's current step, and what no
    // step holds (the master volume, where the editors stand) from before.
    if (changesPending)
        commitChanges();
    const ScreenPlaces before = view.screenPlaces();
    const PathBuffer pathBefore = songPath;
    // The song's folder is where the load looks for its samples first.
    songPath.assign(path);
    if (songFile.load(path)) {
        songLoaded();
        return true;
    }
    songPath.assign(pathBefore.str());
    transcript().say("not opened %s", path);
    const SongState* kept = history.current();
    view.showSongKept(kept && !(captureSong(engine, kept) == *kept) ? kept : nullptr, before);
    return false;
}

void Document::openSong()
{
    if (!mayReplaceSong("Open Song"))
        return;
    // The dialog proposes the song's folder.
    FileChooser chosen = songPath;
    const std::string folder(songPath.str(), static_cast<std::size_t>(fileNamePart(songPath.str()) - songPath.str()));
    chosen.assign(folder.empty() ? (std::string(places.songs.str()) + "/").c_str() : folder.c_str());
    if (chosen.chooseOpen())
        openFile(chosen.str());
}

bool Document::writeSong(const char* path)
{
    const PathBuffer before = songPath;
    // Sample paths are stored relative to the folder the song goes to.
    songPath.assign(path);
    WaitCursor busy;
    if (!songFile.save(path)) {
        songPath.assign(before.str());
        return false;
    }
    transcript().say("saved %s", path);
    commitChanges();
    history.markSaved();
    modified = false;
    untitled = false;
    updateTitle();
    return true;
}

bool Document::save()
{
    if (songPath.empty() || untitled)
        return saveAs();
    const PathBuffer path = songPath;
    return writeSong(path.str());
}

bool Document::saveAs()
{
    FileChooser chosen = songPath;
    if (chosen.empty())
        chosen.assign((std::string(places.songs.str()) + "/").c_str());
    return chosen.chooseSave() && writeNewFile(chosen.str());
}

bool Document::writeNewFile(const char* path)
{
    if (!writeSong(path))
        return false;
    // The file may be a new template.
    rebuildTemplateMenu();
    return true;
}

bool Document::saveNewVersion()
{
    if (songPath.empty() || untitled)
        return saveAs();
    PathBuffer next;
    if (!nextVersionPath(songPath.str(), next, fileExists)) {
        REPORT_FILE_ERROR(Recoverable, "no name is left for a new version", songPath.str(), nullptr);
        return false;
    }
    return writeNewFile(next.str());
}

void Document::exportWav()
{
    if (wavPath.empty()) {
        PathBuffer folder;
        if (songPath.empty() || untitled)
            folder = places.songs;
        else
            parentFolder(folder, songPath.str());
        const std::string name = untitled || baseName.empty() ? "Untitled" : baseName.str();
        wavPath.assign((std::string(folder.str()) + "/" + name + ".wav").c_str());
    }
    if (!wavPath.chooseSave())
        return;
    player.stop();
    WaveOutDevice& audioOutput = player.output();
    const bool wasOpen = audioOutput.getState() != WaveOutDevice::Closed;
    audioOutput.stopOutput();
    bool written = false;
    {
        WaitCursor busy;
        // The kind of file follows the name's extension (a name without a known one: WAV).
        engine.wavWriter().setFileType(fileTypeOfName(wavPath.str()).value_or(FileType::Wav));
        written = engine.exportWav(wavPath.str());
        engine.wavWriter().setFileType(FileType::Wav);
    }
    if (written)
        transcript().say("exported %s", wavPath.str());
    if (wasOpen) {
        audioOutput.startOutput();
        player.wakeScreen();
    }
}

void Document::rebuildTemplateMenu()
{
    platform::Menu* menu = newSongMenu(platform::services().window().shell().menuBar());
    templates = templateFiles(places.templates.str(), template_command::limit);
    if (!menu)
        return;
    while (menu->count() > 1)
        menu->remove(1);
    for (std::size_t i = 0; i < templates.size(); ++i)
        menu->append(template_command::first + static_cast<std::uint32_t>(i), templateLabel(templates[i]).c_str());
}

void Document::newFromTemplate(std::uint32_t index)
{
    if (index >= templates.size())
        return;
    if (!mayReplaceSong("New song"))
        return;
    PathBuffer path;
    joinPath(path, places.templates.str(), templates[index].c_str());
    if (openFile(path.str()))
        makeUntitled();
}

void Document::startHistory()
{
    history.reset(captureSong(engine, nullptr), !modified);
    changesPending = false;
}

void Document::commitChanges()
{
    changesPending = false;
    if (history.commit(captureSong(engine, history.current())))
        transcript().say("undo history %zu steps, %zu bytes", history.steps(), history.bytes());
}

void Document::markModified()
{
    changesPending = true;
    recovery.changed();
    if (modified)
        return;
    modified = true;
    updateTitle();
}

void Document::settleChanges()
{
    if (changesPending && !view.stylusHeld())
        commitChanges();
}

void Document::moveInHistory(const SongState* (SongHistory::*move)(), const char* what)
{
    // In the middle of a stroke or a drag the song is not yet where a step ends.
    if (view.stylusHeld())
        return;
    if (changesPending)
        commitChanges();
    const SongState* state = (history.*move)();
    if (!state)
        return;
    view.showRestoredSong(*state);
    // A song still changed after the move needs its recovery copy brought up to date; back at
    // the saved state the title's update below removes the copy.
    recovery.changed();
    transcript().say("%s, undo history at %zu of %zu", what, history.undoable(), history.steps());
    const bool changed = !history.atSaved();
    if (changed != modified) {
        modified = changed;
        updateTitle();
    }
}

bool Document::writeRecoveryCopy(const char* path)
{
    writingRecovery = true;
    // Written behind the user's back: the view and playback stay as they are.
    const bool saved = songFile.saveCopy(path);
    writingRecovery = false;
    return saved;
}

RecoveryInfo Document::recoveryInfo()
{
    RecoveryInfo info;
    info.untitled = untitled || songPath.empty();
    if (!info.untitled)
        info.songPath = songPath.str();
    return info;
}

bool Document::openRecoveryCopy(const char* path, const RecoveryInfo& info)
{
    // The song's own path first: samples a copy names relative to it are looked for there.
    songPath.assign(info.songPath.c_str());
    if (!songFile.load(path)) {
        songPath.clear();
        return false;
    }
    engine.applyPanelValues();
    untitled = info.untitled;
    if (untitled)
        baseName.clear();
    modified = true;
    updateTitle();
    view.showOpenedSong();
    return true;
}
