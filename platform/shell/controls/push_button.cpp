/*
 * Tracks a press with two flags: pressed lasts from press to release, inside follows whether the
 * stylus is over the button. It looks pushed only while both hold, so sliding off lifts it and
 * sliding back pushes it again.
 */
#include "platform/shell/controls/push_button.h"

#include "platform/shell/look.h"
#include "platform/window.h"

namespace platform {

void PushButton::setText(const char* text)
{
    caption = text ? text : "";
    refresh();
}

void PushButton::draw(DeviceContext& dc, bool focused) const
{
    look::pushButton(dc, area, caption.c_str(), pressed && inside, defaultButton, focused);
}

void PushButton::stylus(const Message& message)
{
    const Point at = stylusPoint(message.lParam);
    const bool over = area.contains(at.x, at.y);
    switch (message.id) {
    case msg::LeftButtonDown:
        pressed = true;
        inside = over;
        refresh();
        break;
    case msg::MouseMove:
        if (pressed && over != inside) {
            inside = over;
            refresh();
        }
        break;
    case msg::LeftButtonUp:
        if (!pressed)
            break;
        // Cleared before tell, so the handler already finds the press over.
        pressed = false;
        refresh();
        if (over)
            tell(Notice::Clicked);
        break;
    default: break;
    }
}

bool PushButton::key(std::uint32_t code, std::intptr_t)
{
    // Return is left to the dialog, which clicks the focused button itself.
    if (code != key::Space)
        return false;
    tell(Notice::Clicked);
    return true;
}

} // namespace platform
