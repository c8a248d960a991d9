#pragma once
// Playback: the sound device that plays the song, the transport (start, stop, the song ending
// by itself) and what the control bar and the Liveact mode's tempo faders show of it and do
// to it (play, volume, tempo). It plays the application's song engine; the screen's controls
// are the main screen's.
#include "app/composer/audition.h"
#include "gui/editors/editor_host.h"
#include "gui/editors/grid_editor.h"
#include "gui/main_screen/control_bar.h"
#include "gui/main_screen/tempo_faders.h"
#include "sound/output/wave_out_device.h"
#include "sound/wave_sample.h"

#include <cstdint>
#include <functional>

class SongEngine;
struct Settings;

class Player : public ControlBarHost, public TempoFaderHost {
public:
    // settings: "ReleaseWaveOut" says whether the output closes when playback stops.
    Player(SongEngine& engine, const Settings& settings);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // What playback tells the program around it.
    // The user set a tempo: the song changed.
    std::function<void()> songChanged;
    // Playback started: the screen's refresh tick runs again.
    std::function<void()> wakeScreen;
    // The view in view, which decides what is cued (in the instrument view the previewed track).
    std::function<EditorView()> shownView;
    // The control bar's draw or hand tool was chosen.
    std::function<void(EditTool)> toolChosen;

    // The controls that show playback: the main screen's.
    void showOn(ControlBar& bar, TempoFaders& faders);
    // The output plays the engine's song in its format, with this buffer length.
    void attach(std::int32_t bufferMs);
    // The done notices go through the GUI thread's message loop from the next open on.
    void connect();
    // At the end: the output closed.
    void disconnect();

    // Cues the song as the view asks and plays it from the first buffer on.
    void start();
    void stop();
    // On a refresh tick: the play button follows the song, which may have stopped by itself.
    void followSong();
    // Something plays or the output is still open.
    bool running() const;
    // A new rate or channel count; a playing output is reopened in it.
    void changeFormat(std::int32_t rate, int channels);

    // The song and the controls take a tempo, a master volume.
    void applyTempo(double bpm);
    void applyMasterVolume(double volume);
    // The song takes the tempo and volume the controls hold; the fine tempo fader is rebased.
    void applyPanelValues();

    WaveOutDevice& output() { return device; }

    // The instrument dialog's open dialog plays the sound file selected: once, at the master
    // volume, mixed over the song by the output, which opens for it if need be and closes again
    // when the dialog ends with nothing else playing (Share audio device). A second file
    // replaces the first; a file that cannot be loaded plays nothing and is not reported (it
    // is when chosen).
    void preview(const char* path);
    void stopPreview();

    // A piano key or a MIDI note held: the note on the track's instrument over the song, as
    // the track plays it (audition.h), until released; the output opens for it if need be and
    // closes after the release with nothing else playing (Share audio device). Returns the
    // ticket for the release, 0 when the track has no sample.
    std::uint32_t playNote(std::uint32_t track, const NoteCell& note);
    void releaseNote(std::uint32_t ticket);

    // ControlBarHost.
    void onPlaySwitched(bool on) override;
    void onDrawToolChosen() override { toolChosen(EditTool::Draw); }
    void onHandToolChosen() override { toolChosen(EditTool::Hand); }
    void onVolumeChanged(double volume) override;
    void onTempoChanged(double bpm) override;
    // TempoFaderHost.
    double currentTempo() override;
    void applyFaderTempo(double bpm) override;

private:
    // The device's meters are the control bar's.
    class Device : public WaveOutDevice {
    public:
        explicit Device(Player& owner) : player(owner) {}
        void showLevels(float left, float right) override { player.controlBar->showLevels(left, right); }
        void showLoad(float load) override { player.controlBar->showLoad(load); }

    private:
        Player& player;
    };
    void ended();

    SongEngine& engine;
    const Settings& settings;
    ControlBar* controlBar = nullptr;
    TempoFaders* tempoFaders = nullptr;
    // The output's overlay: the notes played in and the sound file the open dialog plays.
    Audition overlay;
    WaveSample& previewed = overlay.previewed;
    // A preview was asked for since the last stopPreview.
    bool previewing = false;
    Device device{*this};
};
