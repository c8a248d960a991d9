/*
 * Measures a line of text and draws it into a box with cairo glyphs, aligned sideways as asked,
 * centred vertically and clipped to the part of the box that may be drawn on.
 */
#include "platform/draw/cairo_drawing.h"
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"

namespace platform {

std::int32_t DeviceContext::textWidth(const char* text) const
{
    return activeFont().textWidth(text);
}

void DeviceContext::drawText(const char* text, const Rect& box, Align align)
{
    if (!target || !text || !*text)
        return;
    const Font& font = activeFont();
    if (font.empty())
        return;
    Region area = drawableRegion();
    area.intersect(box);
    if (area.empty())
        return;
    const std::int32_t width = font.textWidth(text);
    // Centred in a box at x = 10 and 100 wide, text 40 wide starts at 40. Text 120 wide starts at
    // 0 and the clip cuts both ends.
    const std::int32_t x = align == Align::Left    ? box.x
                           : align == Align::Right ? box.right() - width
                                                   : box.x + (box.w - width) / 2;
    const std::int32_t top = box.y + (box.h - font.lineHeight()) / 2;

    // Starting from null makes cairo allocate the array, which is why it is freed with
    // cairo_glyph_free below.
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font.cairoFont(), x, top + font.ascent(), text, -1, &glyphs, &count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return;
    {
        CairoDrawing drawing(*target, area);
        cairo_set_scaled_font(drawing.context(), font.cairoFont());
        drawing.setColour(currentTextColour);
        cairo_show_glyphs(drawing.context(), glyphs, count);
    }
    cairo_glyph_free(glyphs);
    // The whole clipped box counts as touched, even where the text is narrower.
    touch(area.bounds());
}

} // namespace platform
