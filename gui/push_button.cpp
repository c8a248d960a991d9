/*
 * Carries a press from stylusDown(), which shows the pressed face and starts the window's
 * auto-repeat, to stylusUp(), which stops the repeat and clicks if the stylus is still inside. A
 * button without a window skips the repeat but still clicks.
 */
#include "gui/push_button.h"

#include "gui/skin.h"
#include "gui/window_element.h"

PushButton::PushButton() : releasedFace(&skin().buttonFace), pressedFace(&skin().buttonFacePressed)
{
    area = {0, 0, 100, 16};
}

bool PushButton::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::RefreshTick)
        return false;
    FrameBitmap* face = pressed ? pressedFace : releasedFace;
    const bool drawn = face->drawAt(dc, area.x, area.y, area.w, area.h);
    const std::int32_t b = face->border();
    captionPainter.text = caption;
    captionPainter.alignment = captionAlignment;
    // The caption keeps one pixel more than the border free at left and right: a 100 x 16 button
    // with border 1 leaves it 96 x 14.
    captionPainter.drawAt(dc, area.x + b + 1, area.y + b, area.w - 2 * b - 2, area.h - 2 * b);
    Element::draw(dc, kind);
    return drawn;
}

bool PushButton::stylusDown(StylusButton, std::int32_t, std::int32_t)
{
    pressed = true;
    invalidate(area);
    if (WindowElement* window = getWindow())
        window->autoRepeat.start(*this);
    return true;
}

bool PushButton::stylusUp(StylusButton, std::int32_t x, std::int32_t y)
{
    if (WindowElement* window = getWindow())
        window->autoRepeat.stop();
    // Cleared before onClick runs, so the handler already finds isPressed() false.
    pressed = false;
    if (area.contains(x, y))
        if (onClick)
            onClick();
    invalidate(area);
    return true;
}
