#include "gui/text_painter.h"

#include "platform/draw/device_context.h"

bool TextPainter::drawAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    using Align = platform::DeviceContext::Align;
    if (!text)
        return false;
    if (!target)
        return true;
    Align align = Align::Centre;
    if (alignment == Automatic)
        align = target->textWidth(text) > w ? Align::Right : Align::Centre;
    else if (alignment == Right)
        align = Align::Right;
    else if (alignment == Left)
        align = Align::Left;
    target->drawText(text, {x, y, w, h}, align);
    return true;
}
