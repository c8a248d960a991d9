#pragma once
// A skinned button with a caption (the element's caption, in the font and text colour the
// owner selected) that clicks when the stylus is released over it. The face stays pressed
// while the stylus is down, wherever it goes; a press dragged off and released outside gives
// no click. While held, the shared auto-repeat calls repeat() 300 ms after the press and
// then every 100 ms (the base repeat does nothing).
//
// Owners set onClick (and onRepeat, to act while held).
#include "gui/element.h"
#include "gui/frame_bitmap.h"
#include "gui/repeat_target.h"
#include "gui/text_painter.h"

#include <functional>

class PushButton : public Element, public RepeatTarget {
public:
    // Rect (0, 0, 100, 16), the skin's button faces.
    PushButton();

    // The click; each step of a hold.
    std::function<void()> onClick;
    std::function<void()> onRepeat;
    void repeat() override
    {
        if (onRepeat)
            onRepeat();
    }

    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y) override;

    bool isPressed() const { return pressed; }

    FrameBitmap* releasedFace;
    FrameBitmap* pressedFace;
    // How the caption sits in the face (TextPainter's modes; automatic at first).
    TextAlign captionAlignment = TextAlign::Automatic;

private:
    bool pressed = false;
    TextPainter captionPainter;
};
