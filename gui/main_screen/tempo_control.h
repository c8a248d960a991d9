#pragma once
// The tempo: a push button whose caption is the song's tempo as a whole number, and whose click
// opens its pop-up slider (top = fast, one step = 1 BPM). The pop-up's value is
// 1 - tempo / 300; the tempo it gives is a whole BPM, the one the caption shows (the whole
// part), kept to 1 ... 300 BPM.
//
// A double-click on the button (its second press closes the pop-up the first click opened) or a
// right-click asks the owner for an edit box in which the user types an exact tempo
// (onEditRequested); applyTyped applies what was typed.
//
// Owners set onTempoChanged (the user moved the pop-up or typed a tempo) and onEditRequested;
// showTempo sets the tempo from code without notifying.
#include "core/text_buffer.h"
#include "gui/main_screen/popup_slider.h"
#include "gui/push_button.h"

#include <functional>

class TempoControl : public PushButton {
public:
    static constexpr double maxTempo = 300.0;
    static constexpr double minTempo = 1.0;
    static constexpr std::int32_t width = 30;
    // The longest time from a click's release to the next press for the two to be a
    // double-click.
    static constexpr std::uint32_t doubleClickMs = 500;

    TempoControl();

    std::function<void(double)> onTempoChanged;
    std::function<void()> onEditRequested;

    // The caption and the pop-up's value; repaints.
    void showTempo(double bpm);
    // The tempo shown (as showTempo or the user last set it).
    double tempo() const { return shownTempo; }
    PopupSlider& popup() { return panel; }

    // A typed tempo: a decimal number (a point before the decimals), blanks around it allowed,
    // kept to minTempo ... maxTempo, shown and told to onTempoChanged. False, with nothing
    // changed, for a text that is no number.
    bool applyTyped(const char* text);
    // How the edit box shows a tempo: at most three decimals, no trailing zeros ("133.5").
    static void describeTempo(double bpm, TextSink& out);

    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;

private:
    void popupChanged(double value);
    void setCaption(double bpm);
    void clicked();
    void requestEdit();

    TextBuffer<16> captionText;
    PopupSlider panel{1.0 / maxTempo};
    double shownTempo = 0.0;
    // The last click that opened the pop-up: when it was released.
    std::uint32_t clickedAt = 0;
    bool clickOpenedPopup = false;
    bool rightPress = false;
};
