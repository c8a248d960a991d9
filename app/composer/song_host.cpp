// The application as the song file's host: what a load or a save asks of the program around
// the song.
#include "app/composer/application.h"

#include "app/session/transcript.h"
#include "core/path.h"
#include "platform/services.h"
#include "platform/window.h"

void Application::applyTempo(double bpm) { player.applyTempo(bpm); }

void Application::applyMasterVolume(double volume) { player.applyMasterVolume(volume); }

void Application::setPatternLength(int steps)
{
    songEngine.setPatternLength(steps);
    setRect(area);
    songProperties.showSteps(steps);
}

void Application::applyBeatsPerPattern(int beats)
{
    songEngine.applyBeatsPerPattern(beats);
    songProperties.showBeats(beats);
}

void Application::resolveSamplePath(const char* name, int instrument)
{
    songEngine.resolveSamplePath(document.path(), name, static_cast<std::uint32_t>(instrument));
}

const char* Application::relativeSamplePath(const char* path)
{
    // A recovery copy names whole paths: it is opened where it lies, not beside the song.
    if (document.writingRecoveryCopy())
        return path;
    return songEngine.relativeSamplePath(document.path(), path);
}

bool Application::chooseSample(PathBuffer& path)
{
    // The instrument dialog's chooser: its next open dialog starts where this one ended.
    FileChooser& chooser = playlistEditor.patternEditor().instrumentDialog().sampleFile();
    const PathBuffer before = chooser;
    chooser.assign(path.str());
    if (!chooser.chooseOpen()) {
        chooser.assign(before.str());
        return false;
    }
    path.assign(chooser.str());
    return true;
}

MissingSampleAnswer Application::askMissingSample(const char* text, const char* caption)
{
    switch (platform::services().messageBox(text, caption, platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes: return MissingSampleAnswer::Search;
    case platform::Answer::Cancel: return MissingSampleAnswer::SkipAll;
    default: return MissingSampleAnswer::Skip;
    }
}

void Application::getScroll(GridEditorId editor, int& column, int& row)
{
    column = screen.gridEditor(editor).firstColumn();
    row = screen.gridEditor(editor).firstRow();
}

void Application::startPlayback() { player.start(); }

void Application::stopPlayback() { player.stop(); }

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
