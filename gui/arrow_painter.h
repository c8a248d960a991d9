#pragma once
// A filled black triangle pointing up, down, left or right, filling its box.
#include "gui/drawable.h"
#include "platform/draw/draw_types.h"

class ArrowPainter : public Drawable {
public:
    static constexpr std::int32_t Up = 0;
    static constexpr std::int32_t Down = 1;
    static constexpr std::int32_t Left = 2;
    static constexpr std::int32_t Right = 3;

    std::int32_t direction = Up;

    // Leaves its pen and brush selected in dc. Another direction draws nothing.
    bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;

private:
    platform::Pen pen = platform::Pen::solid(platform::rgb(0, 0, 0));
    platform::Brush brush = platform::Brush::solid(platform::rgb(0, 0, 0));
};
