#pragma once
// The master volume: a bar drawn from the two faces of its image (vol.bmp, side by side), the
// left face for the first 3 + L pixels and the right face for the rest, where
// L = (width - 6) x volume, truncated. A release on it opens its pop-up slider (top = loud,
// steps of 0.01).
//
// Owners set onVolumeChanged (the user moved the pop-up); showVolume sets the volume from code
// without notifying.
#include "gui/bitmap.h"
#include "gui/element.h"
#include "gui/main_screen/popup_slider.h"

#include <functional>

class VolumeControl : public Element {
public:
    VolumeControl();

    std::function<void(double)> onVolumeChanged;

    // Uses image for the faces; the rect becomes one face's size.
    void setImage(Bitmap& faces);
    // The volume shown (0 ... 1) and the pop-up's value; repaints.
    void showVolume(double volume);
    double volume() const { return shown; }
    PopupSlider& popup() { return panel; }

    // Drawn on every draw, refresh ticks included.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y) override;

private:
    void popupChanged(double value);

    Bitmap* image = nullptr;
    double shown = 0.0;
    PopupSlider panel{0.01};
};
