/*
 * Keeps the volume and gives the pop-up its complement, 1 - volume, so that the slider's top is
 * loud. showVolume() sets bar and slider without a callback, while a move in the pop-up updates
 * the bar first and then tells the owner.
 */
#include "gui/main_screen/volume_control.h"

#include <algorithm>

VolumeControl::VolumeControl()
{
    panel.onValueChanged = [this](double value) { popupChanged(value); };
}

void VolumeControl::setImage(Bitmap& faces)
{
    image = &faces;
    setRect({area.x, area.y, faces.width() / 2, faces.height()});
}

void VolumeControl::showVolume(double volume)
{
    shown = volume;
    panel.slider.setValue(1.0 - volume);
    invalidate(area);
}

bool VolumeControl::draw(platform::DeviceContext& dc, DrawKind kind)
{
    Element::draw(dc, kind);
    if (!image)
        return true;
    // Only the drawing is limited to 0 ... 1; shown keeps the value it was given.
    const double limited = shown < 0.0 ? 0.0 : shown > 1.0 ? 1.0 : shown;
    // A bar 106 wide at volume 0.5 gets 3 + 50 = 53 lit pixels.
    const std::int32_t lit = std::min(area.w, 3 + static_cast<std::int32_t>((area.w - 6) * limited));
    image->blit(dc, 0, 0, lit, area.h, area.x, area.y);
    // The right face begins at area.w in the image, so it continues at the very offset where the
    // left one was cut.
    image->blit(dc, area.w + lit, 0, area.w - lit, area.h, area.x + lit, area.y);
    return true;
}

bool VolumeControl::stylusDown(StylusButton, std::int32_t, std::int32_t) { return true; }

bool VolumeControl::stylusUp(StylusButton, std::int32_t, std::int32_t)
{
    panel.openBelow(*this);
    return true;
}

void VolumeControl::popupChanged(double value)
{
    shown = 1.0 - value;
    invalidate(area);
    if (onVolumeChanged)
        onVolumeChanged(shown);
}
