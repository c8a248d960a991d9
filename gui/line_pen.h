#pragma once
// One-pixel lines in a colour, from a current point, as with a plotter's pen.
#include "gui/drawable.h"
#include "platform/draw/draw_types.h"

class LinePen : public Drawable {
public:
    platform::Colour colour = platform::rgb(0, 0, 0);

    void moveTo(std::int32_t x, std::int32_t y);
    // A line from the current point to (x, y), that point itself not drawn; (x, y) becomes the
    // current point. Leaves dc's pen as it was.
    bool lineTo(platform::DeviceContext& dc, std::int32_t x, std::int32_t y);
    // The line from (x, y) to (x + w, y + h).
    bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;

    platform::Point currentPoint() const { return current; }

private:
    platform::Point current;
};
