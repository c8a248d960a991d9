#pragma once
// What every drawing object of the interface offers. Each draw names the device context it
// draws into; the object keeps none and never chooses its own.
#include "platform/draw/draw_types.h"

#include <cstdint>

namespace platform {
class DeviceContext;
}

class Drawable {
public:
    // Copies a part of the image to dc; objects without an image draw nothing.
    virtual bool blit(platform::DeviceContext& dc, std::int32_t srcX, std::int32_t srcY, std::int32_t w,
                      std::int32_t h, std::int32_t dstX, std::int32_t dstY);
    // The object's own drawing into the box.
    virtual bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h) = 0;
    bool drawIn(platform::DeviceContext& dc, const platform::Rect& rect);
    // Images: the whole image there; painters: drawAt(dc, x, y, 0, 0).
    virtual bool drawAtPoint(platform::DeviceContext& dc, std::int32_t x, std::int32_t y);

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;
    ~Drawable() = default;
};
