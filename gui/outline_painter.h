#pragma once
// A one-pixel rectangle outline on the edge of its box (the right and bottom edges inside it).
#include "gui/drawable.h"
#include "platform/draw/draw_types.h"

class OutlinePainter : public Drawable {
public:
    platform::Colour colour = platform::rgb(0, 0, 0);

    // Leaves dc's pen and brush as they were.
    bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
};
