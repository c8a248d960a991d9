/*
 * Keeps a song, its path, its view state and its modified flag in memory so that songs can be
 * loaded, saved and rendered without a window. Loading and saving set currentPath first, because
 * sample paths are worked out against it. The engine does the sound work, and this class decides
 * when the flag and the path change.
 */
#include "song/headless_song_host.h"

#include "platform/services.h"

HeadlessSongHost::HeadlessSongHost(const char* samplesFolder) : songEngine(samplesFolder)
{
    // The engine asks this object about missing samples, so the question must be registered before
    // a song is loaded.
    songEngine.setMissingSampleQuestion(this);
}

MissingSampleAnswer HeadlessSongHost::askMissingSample(const char* text, const char* caption)
{
    switch (platform::services().messageBox(text, caption, platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes: return MissingSampleAnswer::Search;
    case platform::Answer::Cancel: return MissingSampleAnswer::SkipAll;
    // No, like any other answer, skips this one sample and lets the question come up again for the
    // next.
    default: return MissingSampleAnswer::Skip;
    }
}

void HeadlessSongHost::resetSong()
{
    songEngine.resetSong();
    // The scroll offsets go back to the origin, while the selected rows keep their values.
    for (EditorState& editor : editors) {
        editor.firstColumn = 0;
        editor.firstRow = 0;
    }
    shown = EditorView::Song;
}

void HeadlessSongHost::newSong()
{
    resetSong();
    songEngine.applyTempo(SongEngine::initialTempo);
    songEngine.applyMasterVolume(SongEngine::initialMasterVolume);
    songEngine.applyPanelValues();
    songEngine.song().getGrid().setCell(0, 0, 1.0f);
    // Comes after resetSong, which has just set the song view.
    shown = EditorView::Pattern;
    currentPath.clear();
    changed = false;
}

bool HeadlessSongHost::load(const char* path)
{
    currentPath.assign(path);
    if (!songFile.load(path)) {
        // Replaces whatever was read before the failure and clears the path assigned above, so the
        // song ends up untitled and unmodified.
        newSong();
        return false;
    }
    songEngine.applyPanelValues();
    // A relocated sample makes the song in memory differ from its file, so it counts as modified.
    changed = songEngine.samplesRelocated();
    return true;
}

bool HeadlessSongHost::save(const char* path)
{
    // Stays assigned even when writing fails; the modified flag is cleared on success alone.
    currentPath.assign(path);
    if (!songFile.save(path))
        return false;
    changed = false;
    return true;
}

bool HeadlessSongHost::save(ByteOutput& target, const char* path)
{
    currentPath.assign(path);
    if (!songFile.save(target))
        return false;
    changed = false;
    return true;
}

bool HeadlessSongHost::exportWav(const char* path) { return songEngine.exportWav(path); }

void HeadlessSongHost::resolveSamplePath(const char* name, int instrument)
{
    songEngine.resolveSamplePath(currentPath.str(), name, static_cast<std::uint32_t>(instrument));
}

const char* HeadlessSongHost::relativeSamplePath(const char* path)
{
    return songEngine.relativeSamplePath(currentPath.str(), path);
}

void HeadlessSongHost::startPlayback()
{
    // The instrument view starts the track from its beginning, the other views from the current
    // position.
    songEngine.cuePlayback(shown == EditorView::Instrument ? SongEngine::Cue::TrackStart : SongEngine::Cue::Position);
    songEngine.song().start();
}

void HeadlessSongHost::getScroll(GridEditorId editor, int& column, int& row)
{
    column = editors[index(editor)].firstColumn;
    row = editors[index(editor)].firstRow;
}

void HeadlessSongHost::scrollTo(GridEditorId editor, int column, int row)
{
    editors[index(editor)].firstColumn = column;
    editors[index(editor)].firstRow = row;
}
