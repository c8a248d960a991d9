/*
 * Shows the sound and MIDI settings in a form and hands back what was chosen. onInit() fills the
 * controls from the choices given and choices() reads them back once the dialog has ended. The
 * buffer length takes another path: it is read from the output device and set on it as soon as the
 * slider is let go, so it is not part of SoundChoices and does not depend on how the dialog ends.
 */
#include "app/composer/settings_dialog.h"

#include "app/composer/settings.h"
#include "app/session/transcript.h"
#include "sound/output/wave_out_device.h"

#include <string>

namespace {

const platform::DialogTemplate& settingsForm()
{
    using platform::ControlKind;
    using D = SettingsDialog;
    // Built once and kept for the whole run, so the reference handed to Dialog stays valid. The
    // "100 ms" is replaced by the device's real value in onInit().
    static const platform::DialogTemplate form{
        "Settings",
        138,
        124,
        platform::DialogPlacement::FullScreen,
        true,
        {
            {-1, ControlKind::Label, "Format:", {7, 7, 29, 10}},
            {D::rateList, ControlKind::DropDownList, "", {42, 7, 49, 52}},
            {D::stereoBox, ControlKind::CheckBox, "Stereo", {94, 7, 37, 12}},
            {-1, ControlKind::Label, "Latency:", {7, 39, 29, 8}},
            {D::latencyText, ControlKind::RightLabel, "100 ms", {41, 39, 29, 8}},
            {D::latencyBar, ControlKind::TrackBar, "", {74, 36, 56, 12}},
            {-1, ControlKind::Label, "Options:", {7, 65, 31, 10}},
            {D::shareBox, ControlKind::CheckBox, "Share audio device", {43, 65, 88, 10}},
            {D::smoothBox, ControlKind::CheckBox, "Smooth resampling", {43, 79, 88, 10}},
            {D::midiBox, ControlKind::CheckBox, "MIDI input", {43, 93, 88, 10}},
        }};
    return form;
}

// "44,100 Hz".
std::string rateName(std::int32_t rate)
{
    // Adding 1000 keeps the leading zeros of the last three digits: 11025 leaves 25, which becomes
    // "1025" and then "025", giving "11,025 Hz".
    const std::string thousandths = std::to_string(1000 + rate % 1000);
    return std::to_string(rate / 1000) + "," + thousandths.substr(1) + " Hz";
}
constexpr std::int32_t bufferPage = 40;

} // namespace

SettingsDialog::SettingsDialog(platform::Window& window, const SoundChoices& choices, WaveOutDevice& device)
    : Dialog(window, settingsForm()), shown(choices), output(device)
{
}

void SettingsDialog::onInit()
{
    platform::DropDownList& list = *dropDownList(rateList);
    for (std::size_t i = 0; i < std::size(sampleRates); ++i) {
        list.addItem(rateName(sampleRates[i]).c_str());
        // The list index equals the index into sampleRates; choices() relies on that to turn the
        // selection back into a rate.
        if (sampleRates[i] == shown.rate)
            list.setSelection(static_cast<int>(i));
    }
    checkBox(stereoBox)->setChecked(shown.channels != 1);
    checkBox(shareBox)->setChecked(shown.shareDevice);
    checkBox(smoothBox)->setChecked(shown.interpolation);
    checkBox(midiBox)->setChecked(shown.midiInput);
    platform::TrackBar& latency = *trackBar(latencyBar);
    // The slider takes its limits from the same row that checks the file, so both accept 30 to 600
    // ms. The row is used without a null check: the name must match the table.
    const SettingRow& buffer = *settingRow("BuffLength");
    latency.setRange(buffer.least, buffer.most);
    latency.setPage(bufferPage);
    latency.setPosition(output.getBufferLength());
    showLatency(output.getBufferLength());
}

void SettingsDialog::showLatency(int ms) { label(latencyText)->setText((std::to_string(ms) + " ms").c_str()); }

// Only the end of a drag on the latency bar is handled here, so the device is not set again for
// each step on the way. Everything else goes to the base class.
void SettingsDialog::onNotice(std::int32_t id, platform::Notice notice)
{
    if (id == latencyBar && notice == platform::Notice::TrackEnd) {
        const int ms = trackBar(latencyBar)->position();
        showLatency(ms);
        output.setBufferLength(ms);
        transcript().say("buffer length %d ms", ms);
        return;
    }
    Dialog::onNotice(id, notice);
}

SoundChoices SettingsDialog::choices()
{
    // Starts from what was shown, so the old rate survives when no valid entry is selected.
    SoundChoices chosen = shown;
    const int rate = dropDownList(rateList)->selection();
    if (rate >= 0 && rate < static_cast<int>(std::size(sampleRates)))
        chosen.rate = sampleRates[rate];
    chosen.channels = checkBox(stereoBox)->checked() ? 2 : 1;
    chosen.shareDevice = checkBox(shareBox)->checked();
    chosen.interpolation = checkBox(smoothBox)->checked();
    chosen.midiInput = checkBox(midiBox)->checked();
    return chosen;
}

// A result of 0 from run() leaves the caller's choices untouched and returns false.
bool runSettingsDialog(platform::Window& window, SoundChoices& choices, WaveOutDevice& device)
{
    SettingsDialog dialog(window, choices, device);
    if (dialog.run() == 0)
        return false;
    choices = dialog.choices();
    return true;
}
