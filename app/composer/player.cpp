#include "app/composer/player.h"

#include "app/composer/settings.h"
#include "app/session/transcript.h"
#include "song/song_engine.h"

#include <string>

Player::Player(SongEngine& songEngine, const Settings& soundSettings) : engine(songEngine), settings(soundSettings) {}

void Player::showOn(ControlBar& bar, TempoFaders& faders)
{
    controlBar = &bar;
    tempoFaders = &faders;
}

void Player::attach(std::int32_t bufferMs)
{
    device.source = &engine.song();
    device.setFormat(&engine.format());
    overlay.setFormat(&engine.format());
    device.overlay = &overlay;
    device.setBufferLength(bufferMs);
}

void Player::preview(const char* path)
{
    // A second file stops the first, also when it cannot be played itself.
    previewed.stop();
    previewing = true;
    std::string problem;
    if (!previewed.loadQuietly(path, problem)) {
        transcript().say("no preview of %s: %s", path, problem.c_str());
        return;
    }
    previewed.setVolume(engine.song().getVolume());
    previewed.start();
    // Before the output opens, as a song is started: its first buffers hold the sound.
    const bool sounding = device.startOutput();
    transcript().say(sounding ? "previewing %s" : "previewing %s without a sound output", path);
}

void Player::stopPreview()
{
    if (!previewing)
        return;
    previewing = false;
    previewed.stop();
    previewed.unload();
    // As after Stop: the output is given up when nothing else plays.
    if (settings.releaseWaveOut && !engine.song().playing())
        device.stopOutput();
    transcript().say("preview stopped");
}

std::uint32_t Player::playNote(std::uint32_t track, const NoteCell& note)
{
    const std::uint32_t ticket = overlay.play(engine.instrument(track), note, engine.song().getVolume());
    if (ticket != 0)
        device.startOutput();
    return ticket;
}

void Player::releaseNote(std::uint32_t ticket)
{
    overlay.release(ticket);
    // As after Stop: the output is given up when nothing else plays (after what it holds).
    if (settings.releaseWaveOut && !overlay.sounding() && !previewed.playing() &&
        !engine.song().playing())
        device.drain();
}

void Player::connect() { device.notices = platform::NoticeThread::Gui; }

void Player::disconnect()
{
    device.stopOutput();
}

void Player::start()
{
    engine.cuePlayback(shownView() == EditorView::Instrument ? SongEngine::Cue::TrackStart : SongEngine::Cue::Position);
    // The song runs before the output opens: the two buffers it renders at once are its first
    // sound, not silence. Without a sound output the song runs all the same (the screen shows
    // it).
    engine.song().start();
    const bool sounding = device.startOutput();
    controlBar->showSoundMissing(!sounding);
    controlBar->showPlaying(true);
    wakeScreen();
    transcript().say(sounding ? "playing" : "playing without a sound output");
}

void Player::stop()
{
    engine.stopPlayback();
    controlBar->showPlaying(false);
    if (settings.releaseWaveOut)
        device.stopOutput();
    transcript().say("stopped");
}

void Player::ended()
{
    engine.stopPlayback();
    // A sound file the open dialog plays goes on: the output closes when the dialog ends.
    if (settings.releaseWaveOut && !previewed.playing())
        device.drain();
    transcript().say("ended");
}

void Player::followSong()
{
    const bool playing = engine.song().playing();
    if (playing == controlBar->playing())
        return;
    controlBar->showPlaying(playing);
    if (!playing)
        ended();
}

bool Player::running() const
{
    return engine.song().playing() || device.getState() != WaveOutDevice::Closed;
}

void Player::changeFormat(std::int32_t rate, int channels)
{
    // The device takes a new format when it opens: a playing one is reopened.
    const bool streaming = device.getState() == WaveOutDevice::Streaming;
    if (streaming)
        device.stopOutput();
    engine.setOutputFormat(rate, channels);
    device.setFormat(&engine.format());
    if (streaming)
        device.startOutput();
}

void Player::applyTempo(double bpm)
{
    engine.applyTempo(bpm);
    controlBar->showTempo(bpm);
}

void Player::applyMasterVolume(double volume)
{
    engine.applyMasterVolume(volume);
    controlBar->showVolume(volume);
}

void Player::applyPanelValues()
{
    engine.applyPanelValues();
    tempoFaders->rebase(engine.song().getTempo());
}

void Player::onPlaySwitched(bool on)
{
    if (on)
        start();
    else
        stop();
}

void Player::onVolumeChanged(double volume) { engine.applyMasterVolume(volume); }

void Player::onTempoChanged(double bpm)
{
    engine.applyTempo(bpm);
    tempoFaders->rebase(bpm);
    songChanged();
}

double Player::currentTempo() { return engine.song().getTempo(); }

void Player::applyFaderTempo(double bpm)
{
    const float before = engine.song().getTempo();
    applyTempo(bpm);
    // The tempo is the song's: a fader left away from its base changes what is saved. (The bend
    // fader gives the tempo back on its release.)
    if (engine.song().getTempo() != before)
        songChanged();
}
