// The application as the song file's host and the control bar's: what a load or a save asks of
// the program around the song, playback, and the controls' values.
#include "app/composer/application.h"

#include "app/composer/transcript.h"
#include "core/path.h"
#include "platform/window.h"

void Application::applyTempo(double bpm)
{
    songEngine.applyTempo(bpm);
    controlBar.showTempo(bpm);
}

void Application::applyMasterVolume(double volume)
{
    songEngine.applyMasterVolume(volume);
    controlBar.showVolume(volume);
}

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
    songEngine.resolveSamplePath(songPath.str(), name, static_cast<std::uint32_t>(instrument));
}

const char* Application::relativeSamplePath(const char* path)
{
    // A recovery copy names whole paths: it is opened where it lies, not beside the song.
    if (writingRecovery)
        return path;
    return songEngine.relativeSamplePath(songPath.str(), path);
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

void Application::getScroll(GridEditorId editor, int& column, int& row)
{
    column = gridEditor(editor).firstColumn();
    row = gridEditor(editor).firstRow();
}

void Application::startPlayback()
{
    songEngine.cuePlayback(static_cast<int>(shownView));
    // The song runs before the output opens: the two buffers it renders at once are its first
    // sound, not silence. Without a sound output the song runs all the same (the screen shows
    // it).
    songEngine.song().start();
    const bool sounding = audioOutput.startOutput();
    controlBar.showSoundMissing(!sounding);
    controlBar.showPlaying(true);
    wakeRefreshTick();
    transcript().say(sounding ? "playing" : "playing without a sound output");
}

void Application::stopPlayback()
{
    songEngine.stopPlayback();
    controlBar.showPlaying(false);
    if (settings.releaseWaveOut)
        audioOutput.stopOutput();
    transcript().say("stopped");
}

void Application::playbackEnded()
{
    songEngine.stopPlayback();
    // A sound file the open dialog plays goes on: the output closes when the dialog ends.
    if (settings.releaseWaveOut && !(preview.getState() & SoundSource::Playing))
        audioOutput.drain();
    transcript().say("ended");
}

void Application::previewSound(const char* path)
{
    // A second file stops the first, also when it cannot be played itself.
    preview.stop();
    previewing = true;
    std::string problem;
    if (!preview.loadQuietly(path, problem)) {
        transcript().say("no preview of %s: %s", path, problem.c_str());
        return;
    }
    preview.setVolume(songEngine.song().getVolume());
    preview.start();
    // Before the output opens, as a song is started: its first buffers hold the sound.
    const bool sounding = audioOutput.startOutput();
    transcript().say(sounding ? "previewing %s" : "previewing %s without a sound output", path);
}

void Application::stopPreview()
{
    if (!previewing)
        return;
    previewing = false;
    preview.stop();
    preview.unload();
    // As after Stop: the output is given up when nothing else plays.
    if (settings.releaseWaveOut && !(songEngine.song().getState() & SoundSource::Playing))
        audioOutput.stopOutput();
    transcript().say("preview stopped");
}

void Application::onPlaySwitched(bool on)
{
    if (on)
        startPlayback();
    else
        stopPlayback();
}

void Application::onVolumeChanged(double volume) { songEngine.applyMasterVolume(volume); }

void Application::onTempoChanged(double bpm)
{
    songEngine.applyTempo(bpm);
    tempoFaders.rebase(bpm);
    markModified();
}

void Application::applyPanelValues()
{
    songEngine.applyPanelValues();
    tempoFaders.rebase(songEngine.song().getTempo());
}
