/*
 * Draws a captioned check box and flips it by stylus or Space. Both ways end in toggle, which
 * redraws and sends the Clicked notice; setChecked changes the state without a notice.
 */
#include "platform/shell/controls/check_box.h"

#include "platform/shell/look.h"
#include "platform/window.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::int32_t boxSize = 11;

} // namespace

void CheckBox::setChecked(bool checked)
{
    if (checked == on)
        return;
    on = checked;
    refresh();
}

void CheckBox::toggle()
{
    on = !on;
    refresh();
    tell(Notice::Clicked);
}

void CheckBox::draw(DeviceContext& dc, bool focused) const
{
    dc.fillRect(area, Brush::solid(look::paper));
    // Centred vertically: in an area 21 high the box starts (21 - 11) / 2 = 5 below the top.
    const Rect square{area.x, area.y + (area.h - boxSize) / 2, boxSize, boxSize};
    look::frame(dc, square, look::ink, pressed ? look::face : look::paper);
    if (on)
        look::glyph(dc, look::Glyph::Check, square.x + 2, square.y + 2, look::ink);
    const std::int32_t textX = square.right() + 4;
    const std::int32_t textWidth = look::font().textWidth(caption.c_str());
    // The width stops at the control's right edge, and the focus frame follows the label's size.
    const Rect label{textX, area.y + (area.h - look::lineHeight()) / 2, std::min(textWidth, area.right() - textX),
                     look::lineHeight()};
    look::text(dc, caption.c_str(), label, DeviceContext::Align::Left, look::ink);
    if (focused)
        look::focusFrame(dc, {label.x - 1, label.y, label.w + 2, label.h});
}

void CheckBox::stylus(const Message& message)
{
    const Point at = stylusPoint(message.lParam);
    switch (message.id) {
    case msg::LeftButtonDown:
        pressed = true;
        refresh();
        break;
    case msg::LeftButtonUp:
        // A release without a press that began on this box must not toggle it.
        if (!pressed)
            break;
        pressed = false;
        // Releasing outside cancels the click, but the pressed look still has to be redrawn away.
        if (area.contains(at.x, at.y))
            toggle();
        else
            refresh();
        break;
    default: break;
    }
}

bool CheckBox::key(std::uint32_t code, std::intptr_t)
{
    if (code != key::Space)
        return false;
    toggle();
    return true;
}

} // namespace platform
