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
    switch (alignment) {
    case TextAlign::Automatic: align = target->textWidth(text) > w ? Align::Right : Align::Centre; break;
    case TextAlign::Right: align = Align::Right; break;
    case TextAlign::Left: align = Align::Left; break;
    case TextAlign::Centred: break;
    }
    target->drawText(text, {x, y, w, h}, align);
    return true;
}
