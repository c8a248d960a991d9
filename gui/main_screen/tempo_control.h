#pragma once
// The tempo: a push button whose caption is the song's tempo as a whole number, and whose click
// opens its pop-up slider (top = fast, one step = 1 BPM). The pop-up's value is
// 1 - tempo / 300; the tempo it gives is a whole BPM, the one the caption shows (the whole
// part), kept to 1 ... 300 BPM.
//
// Owners derive a small class overriding onTempoChanged (the user moved the pop-up); showTempo
// sets the tempo from code without notifying.
#include "core/text_buffer.h"
#include "gui/main_screen/popup_slider.h"
#include "gui/push_button.h"

class TempoControl : public PushButton, private PopupSlider::Listener {
public:
    static constexpr double maxTempo = 300.0;
    static constexpr double minTempo = 1.0;
    static constexpr std::int32_t width = 30;

    TempoControl();

    virtual void onTempoChanged(double) {}

    // The caption and the pop-up's value; repaints.
    void showTempo(double bpm);
    PopupSlider& popup() { return panel; }

    void onClick() override;

private:
    void popupChanged(double value) override;
    void setCaption(double bpm);

    TextBuffer<16> captionText;
    PopupSlider panel{*this, 1.0 / maxTempo};
};
