#include "gui/arrow_button.h"

bool ArrowButton::draw(platform::DeviceContext& dc, DrawKind kind)
{
    // Nothing of a button changes with time: a refresh tick draws nothing.
    if (!isVisible() || kind == DrawKind::RefreshTick)
        return false;
    const bool drawn = PushButton::draw(dc, kind);
    const bool sideways = arrow.direction == ArrowPainter::Left || arrow.direction == ArrowPainter::Right;
    if (sideways)
        arrow.drawAt(dc, area.x + area.w / 2 - 2, area.y + area.h / 2 - 4, 4, 8);
    else
        arrow.drawAt(dc, area.x + area.w / 2 - 4, area.y + area.h / 2 - 2, 8, 4);
    return drawn;
}
