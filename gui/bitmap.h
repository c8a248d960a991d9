#pragma once
// An image of the skin, loaded from a BMP file, or an empty off-screen surface such as the
// window's back buffer. The image stays selected in its own memory context for its whole life,
// so drawing a part of it is a single copy.
#include "core/mem_block.h"
#include "gui/drawable.h"
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"

#include <optional>

class Bitmap : public Drawable {
public:
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() { release(); }

    // Loads an uncompressed 24- or 32-bit BMP file. Every failure is fatal, after a trace that
    // names the file ("no bitmap file: PATH", else "bad bitmap file: PATH"): "no bmp" (the
    // file cannot be opened), "noread" (nothing could be read), "not a bitmap file" (no "BM",
    // or too short for its headers), "can't create bitmap" (an image this program cannot hold:
    // another pixel format, a size out of range, pixel rows missing from the file).
    bool load(const char* path);
    // Frees the image and its memory context; the size stays as it was.
    void release();
    // An empty surface of w x h pixels for drawing into, compatible with dc. False (and the
    // bitmap empty, its size unchanged) when dc is null or the size is not positive.
    bool createSurface(platform::DeviceContext* dc, std::int32_t w, std::int32_t h);

    bool blit(platform::DeviceContext& dc, std::int32_t srcX, std::int32_t srcY, std::int32_t w, std::int32_t h,
              std::int32_t dstX, std::int32_t dstY) override;
    // The image's top-left w x h part at x, y.
    bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
    // The whole image at x, y.
    bool drawAtPoint(platform::DeviceContext& dc, std::int32_t x, std::int32_t y) override;

    std::int32_t width() const { return imageWidth; }
    std::int32_t height() const { return imageHeight; }
    bool empty() const { return !source; }
    // The memory context the image is selected in (for drawing into a back buffer); null while
    // the bitmap is empty.
    platform::DeviceContext* sourceContext() { return source ? &*source : nullptr; }
    const platform::Surface& surface() const { return image; }

private:
    bool copyPixels(const std::uint8_t* file, std::uint32_t size);

    platform::Surface image;
    std::optional<platform::DeviceContext> source;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    // The bytes of the last file loaded; the next load reuses the memory.
    MemBlock fileData{4096};
};
