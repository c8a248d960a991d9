/*
 * Draws its own copy of the text on a cleared background, with the control's kind choosing the
 * alignment.
 */
#include "platform/shell/controls/label.h"

#include "platform/shell/look.h"

#include <algorithm>

namespace platform {

void Label::setText(const char* text)
{
    words = text ? text : "";
    refresh();
}

void Label::draw(DeviceContext& dc, bool) const
{
    dc.fillRect(area, Brush::solid(look::paper));
    const auto align = kind() == ControlKind::RightLabel ? DeviceContext::Align::Right : DeviceContext::Align::Left;
    // A tall rectangle still gives one line at the top, not centred.
    const Rect line{area.x, area.y, area.w, std::min(area.h, look::lineHeight())};
    look::text(dc, words.c_str(), line, align, look::ink);
}

} // namespace platform
