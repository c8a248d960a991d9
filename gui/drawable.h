#pragma once
// What every drawing object of the interface offers. Its user points `target` at a device
// context before drawing; the object never chooses its own target.
#include "platform/draw/draw_types.h"

#include <cstdint>

namespace platform {
class DeviceContext;
}

class Drawable {
public:
    platform::DeviceContext* target = nullptr;

    // Copies a part of the image to the target; objects without an image draw nothing.
    virtual bool blit(std::int32_t srcX, std::int32_t srcY, std::int32_t w, std::int32_t h, std::int32_t dstX,
                      std::int32_t dstY);
    // The object's own drawing into the box.
    virtual bool drawAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
    virtual bool drawIn(const platform::Rect* rect);
    // Images: the whole image there; painters: drawAt(x, y, 0, 0).
    virtual bool drawAtPoint(std::int32_t x, std::int32_t y);

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;
    ~Drawable() = default;
};
