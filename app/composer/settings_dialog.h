#pragma once
// Tools > Settings: the sound settings in a full-screen dialog with the handheld's "ok".
//
//   Format:   the rate ("11,025 Hz", "22,050 Hz", "44,100 Hz")   [ ] Stereo
//   Latency:  "N ms"  a track bar 30 ... 600 ms (a page is 40)
//   Options:  [ ] Share audio device
//             [ ] Smooth resampling
//
// The latency is the sound device's buffer length. It is applied when the user lets the track
// bar go (the end of a drag, a page, a key), not at the positions on the way: a playing device
// restarts with the new length at once. The other choices are the caller's to apply after the
// dialog; OK and Cancel both keep them (the dialog has no way to discard). A rate that is
// none of the three is shown with no rate selected and stays as it was unless one is chosen.
#include "platform/shell/dialog.h"

#include <cstdint>

class WaveOutDevice;

// What the dialog shows and changes, besides the latency.
struct SoundChoices {
    std::int32_t rate = 44100;
    // 1 or 2.
    int channels = 1;
    // The sound output is closed whenever playback stops.
    bool shareDevice = true;
    // Smooth (linear) resampling of pitched notes.
    bool interpolation = false;
    // The MIDI input's ports (JACK, ALSA) open.
    bool midiInput = true;
};

class SettingsDialog : public platform::Dialog {
public:
    static constexpr std::int32_t rateList = 1004;
    static constexpr std::int32_t stereoBox = 1007;
    static constexpr std::int32_t latencyText = 1008;
    static constexpr std::int32_t latencyBar = 1001;
    static constexpr std::int32_t shareBox = 1010;
    static constexpr std::int32_t smoothBox = 1013;
    static constexpr std::int32_t midiBox = 1014;

    SettingsDialog(platform::Window& window, const SoundChoices& choices, WaveOutDevice& device);

    // What the controls show now.
    SoundChoices choices();

protected:
    void onInit() override;
    void onNotice(std::int32_t id, platform::Notice notice) override;

private:
    void showLatency(int ms);

    SoundChoices shown;
    WaveOutDevice& output;
};

// Shows the dialog over the window until OK or Cancel. True with what it shows in choices
// (either way); false when there was no window to show it in (choices unchanged).
bool runSettingsDialog(platform::Window& window, SoundChoices& choices, WaveOutDevice& device);
