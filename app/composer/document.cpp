// The application's document: the song's file, the modified mark and the title; New, Open,
// the saves, Export to WAV and the templates under File > New.
#include "app/composer/application.h"

#include "app/composer/commands.h"
#include "app/composer/document_names.h"
#include "app/composer/transcript.h"
#include "core/error_report.h"
#include "core/path.h"
#include "platform/services.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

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

void Application::updateTitle()
{
    if (!untitled)
        titleName(songPath.str(), baseName);
    titleText = std::string("Velotune - ") + (untitled ? "Untitled" : baseName.str()) + (modified ? "*" : "");
    if (platform::Window* window = nativeWindow())
        window->setTitle(titleText.c_str());
    transcript().say("title %s", titleText.c_str());
    recovery.follow(modified);
}

bool Application::confirmDiscard(const char* caption)
{
    if (!modified)
        return false;
    // Before anyone is asked: a logout's SIGTERM comes here, and the session may end the
    // program before the question is answered.
    recovery.writeNow();
    const std::string question =
        baseName.empty() ? std::string("Save changes?") : std::string("Save changes to \"") + baseName.str() + "\"?";
    transcript().say("asked %s", caption);
    const platform::Answer answer =
        platform::services().messageBox(question.c_str(), caption, platform::Buttons::YesNoCancel);
    switch (answer) {
    case platform::Answer::Cancel: return true;
    case platform::Answer::Yes: return !save();
    default: return false;
    }
}

void Application::resetSong()
{
    songEngine.resetSong();
    songProperties.showBeats(songEngine.player().getBeatsPerPattern());
    songProperties.showSteps(static_cast<int>(songEngine.player().getColumnCount()));
    playlistEditor.scrollTo(0, 0);
    playlistEditor.patternEditor().scrollTo(0, 0);
    playlistEditor.switchView(EditorView::Song);
    invalidate(area);
}

void Application::makeUntitled()
{
    songEngine.song().getGrid().setCell(0, 0, 1.0f);
    playlistEditor.switchView(EditorView::Pattern);
    songPath.clear();
    baseName.clear();
    modified = false;
    untitled = true;
    updateTitle();
    startHistory();
    playlistEditor.scrollTo(0, playlistEditor.firstRow());
    playlistEditor.setCursor(0, 0);
    playlistEditor.patternEditor().setCursor(0, 0);
}

void Application::newSong()
{
    resetSong();
    applyTempo(SongEngine::initialTempo);
    applyMasterVolume(SongEngine::initialMasterVolume);
    applyPanelValues();
    makeUntitled();
}

bool Application::loadCurrentSong()
{
    WaitCursor busy;
    if (songPath.empty() || !songFile.load(songPath.str())) {
        newSong();
        return false;
    }
    songLoaded();
    return true;
}

void Application::songLoaded()
{
    transcript().say("loaded %s", songPath.str());
    applyPanelValues();
    modified = songEngine.samplesRelocated();
    untitled = false;
    updateTitle();
    startHistory();
    invalidate(area);
    playlistEditor.setCursor(0, 0);
    playlistEditor.patternEditor().setCursor(0, 0);
    if (!songFile.loadWarning().empty())
        REPORT_FILE_ERROR(Recoverable, songFile.loadWarning().c_str(), songPath.str(), nullptr);
}

bool Application::openFile(const char* path)
{
    WaitCursor busy;
    // A load that cannot read the file part way (a disk's read error) has begun to replace the
    // song before it knows: the song comes back from the history's current step, and what no
    // step holds (the master volume, where the editors stand) from here.
    if (changesPending)
        commitChanges();
    const double volumePanel = songEngine.volumePanelValue();
    int scroll[2][2] = {};
    int rows[2] = {};
    for (const GridEditorId editor : {GridEditorId::Playlist, GridEditorId::Pattern}) {
        const auto i = static_cast<std::size_t>(editor == GridEditorId::Pattern);
        getScroll(editor, scroll[i][0], scroll[i][1]);
        rows[i] = selectedRow(editor);
    }
    const PathBuffer before = songPath;
    // The song's folder is where the load looks for its samples first.
    songPath.assign(path);
    if (songFile.load(path)) {
        songLoaded();
        return true;
    }
    songPath.assign(before.str());
    transcript().say("not opened %s", path);
    if (const SongState* kept = history.current(); kept && !(captureSong(songEngine, kept) == *kept)) {
        restoreSong(*this, *kept);
        tempoFaders.rebase(songEngine.song().getTempo());
    }
    applyMasterVolume(1.0 - volumePanel);
    for (const GridEditorId editor : {GridEditorId::Playlist, GridEditorId::Pattern}) {
        const auto i = static_cast<std::size_t>(editor == GridEditorId::Pattern);
        setSelectedRow(editor, rows[i]);
        scrollTo(editor, scroll[i][0], scroll[i][1]);
    }
    playlistEditor.invalidate(playlistEditor.getRect());
    playlistEditor.patternEditor().invalidate(playlistEditor.patternEditor().getRect());
    invalidate(area);
    return false;
}

void Application::openStartSong()
{
    if (firstStart)
        makeTemplatesFolder();
    if (firstStart && !places.install.empty())
        copyDemo();
    // A song recovered from a composer that did not end properly comes instead.
    if (!recovery.offerLeftOvers()) {
        if (fileExists(songPath.str()))
            loadCurrentSong();
        else
            newSong();
    }
    platform::services().window().setWaitCursor(false);
    startPlayback();
}

void Application::openSong()
{
    if (confirmDiscard("Open Song"))
        return;
    // The dialog proposes the song's folder.
    FileChooser chosen = songPath;
    const std::string folder(songPath.str(), static_cast<std::size_t>(fileNamePart(songPath.str()) - songPath.str()));
    chosen.assign(folder.empty() ? (std::string(places.songs.str()) + "/").c_str() : folder.c_str());
    if (chosen.chooseOpen())
        openFile(chosen.str());
}

bool Application::writeSong(const char* path)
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

bool Application::save()
{
    if (songPath.empty() || untitled)
        return saveAs();
    const PathBuffer path = songPath;
    return writeSong(path.str());
}

bool Application::saveAs()
{
    FileChooser chosen = songPath;
    if (chosen.empty())
        chosen.assign((std::string(places.songs.str()) + "/").c_str());
    return chosen.chooseSave() && writeNewFile(chosen.str());
}

bool Application::writeNewFile(const char* path)
{
    if (!writeSong(path))
        return false;
    // The file may be a new template.
    rebuildTemplateMenu();
    return true;
}

bool Application::saveNewVersion()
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

void Application::exportWav()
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
    stopPlayback();
    const bool wasOpen = audioOutput.getState() != WaveOutDevice::Closed;
    audioOutput.stopOutput();
    bool written = false;
    {
        WaitCursor busy;
        // The kind of file follows the name's extension (a name without a known one: WAV).
        songEngine.wavWriter().setFileType(fileTypeOfName(wavPath.str()).value_or(FileType::Wav));
        written = songEngine.exportWav(wavPath.str());
        songEngine.wavWriter().setFileType(FileType::Wav);
    }
    if (written)
        transcript().say("exported %s", wavPath.str());
    if (wasOpen) {
        audioOutput.startOutput();
        wakeRefreshTick();
    }
}

void Application::rebuildTemplateMenu()
{
    platform::Menu* menu = newSongMenu(platform::services().window().shell().menuBar());
    templates = templateFiles(places.templates.str(), command::templateLimit);
    if (!menu)
        return;
    while (menu->count() > 1)
        menu->remove(1);
    for (std::size_t i = 0; i < templates.size(); ++i)
        menu->append(command::firstTemplate + static_cast<std::uint32_t>(i), templateLabel(templates[i]).c_str());
}

void Application::newFromTemplate(std::uint32_t index)
{
    if (index >= templates.size())
        return;
    if (confirmDiscard("New song"))
        return;
    PathBuffer path;
    joinPath(path, places.templates.str(), templates[index].c_str());
    if (openFile(path.str()))
        makeUntitled();
}
