#pragma once
// A bitmap drawn as a frame of any size: four corners, four edges and a centre cut from the
// image and tiled 1:1 (never stretched) over the box. With border 0 the whole image is the
// centre, tiled over the box.
#include "gui/bitmap.h"

class FrameBitmap : public Bitmap {
public:
    // Loads the image and keeps the border it has, as far as the image allows.
    bool load(const char* path);
    // The border becomes n pixels, or half the image's smaller side when 2n would not fit.
    void setBorder(std::int32_t n);
    std::int32_t border() const { return edge; }

    // The frame over the box. False, and nothing drawn, when the image has no centre left
    // between its borders.
    bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;

private:
    std::int32_t edge = 2;
};
