#pragma once
// A two-state image button (the transport and tool buttons) that flips on every press, not on
// the release. Its image holds the two faces side by side, off at the left, on at the right;
// the owner gives it a rect half the image wide and the image's height tall (setImage does).
//
// Owners set onSwitchOn and onSwitchOff; setOn and setOff
// change the state from code and always notify; showOn changes only the face.
#include "gui/image_element.h"

#include <functional>

class ToggleButton : public ImageElement {
public:
    std::function<void()> onSwitchOn;
    std::function<void()> onSwitchOff;

    // Uses image for the faces and sizes the rect to one face, keeping its position.
    void setImage(Bitmap& image);
    // state = on, notifies, invalidates the rect.
    void setOn();
    void setOff();
    // Shows the state without notifying (the owner follows something that changed by itself).
    void showOn(bool on);
    bool isOn() const { return state == 1; }

    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;

private:
    // The face of the state.
    void drawImage(platform::DeviceContext& dc, Bitmap& faces) override;

    std::int32_t state = 0;
};
