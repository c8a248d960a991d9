/*
 * Maps the chosen alignment to the context's own and draws the line, or returns false without a
 * text.
 */
#include "gui/text_painter.h"

#include "platform/draw/device_context.h"

bool TextPainter::drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    using Align = platform::DeviceContext::Align;
    if (!text)
        return false;
    Align align = Align::Centre;
    switch (alignment) {
    // In a box 100 wide, a text of 120 is right-aligned and one of 100 is centred.
    case TextAlign::Automatic: align = dc.textWidth(text) > w ? Align::Right : Align::Centre; break;
    case TextAlign::Right: align = Align::Right; break;
    case TextAlign::Left: align = Align::Left; break;
    case TextAlign::Centred: break;
    }
    dc.drawText(text, {x, y, w, h}, align);
    return true;
}
