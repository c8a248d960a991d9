/*
 * Wraps one cairo RGB24 image surface as an owned pixel buffer, with its data pointer, stride and
 * size cached beside the handle. Code that writes pixels directly calls flush(), writes through
 * row(), then calls changed() so that cairo sees the new words. The five fields move together:
 * release() clears them all, create() fills them only after cairo has succeeded, and resize()
 * swaps them with a temporary surface. An empty surface therefore has a null image and a size of 0
 * x 0.
 */
#include "platform/draw/surface.h"

#include <cairo.h>
#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

bool Surface::create(std::int32_t width, std::int32_t height)
{
    // The old image goes first, so a refused size or a failed allocation leaves the surface empty.
    release();
    if (width <= 0 || height <= 0)
        return false;
    cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface rather than null, so it is destroyed like
        // any other.
        cairo_surface_destroy(made);
        return false;
    }
    image = made;
    pixels = cairo_image_surface_get_data(made);
    stride = cairo_image_surface_get_stride(made);
    w = width;
    h = height;
    cairo_surface_flush(image);
    // Cleared row by row over w * 4 bytes, because the stride may be longer than the visible
    // pixels.
    for (std::int32_t y = 0; y < h; ++y)
        std::memset(pixels + static_cast<std::ptrdiff_t>(y) * stride, 0, static_cast<std::size_t>(w) * 4);
    cairo_surface_mark_dirty(image);
    return true;
}

bool Surface::resize(std::int32_t width, std::int32_t height, Colour fill)
{
    Surface resized;
    if (!resized.create(width, height))
        return false;
    const std::uint32_t word = Surface::word(fill);
    flush();
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* out = resized.row(y);
        std::int32_t kept = 0;
        // From 240x320 to 320x240, rows 0 to 239 each keep 240 pixels and the fill covers the
        // other 80. Rows at or below the old height keep none.
        if (y < h) {
            kept = std::min(w, width);
            std::memcpy(out, row(y), static_cast<std::size_t>(kept) * 4);
        }
        std::fill(out + kept, out + width, word);
    }
    resized.changed(resized.bounds());
    // After the swap the old image belongs to the temporary, whose destructor frees it. Resizing
    // an empty surface works too: with h at 0 it is all fill.
    std::swap(image, resized.image);
    std::swap(pixels, resized.pixels);
    std::swap(stride, resized.stride);
    std::swap(w, resized.w);
    std::swap(h, resized.h);
    return true;
}

void Surface::release()
{
    if (image)
        cairo_surface_destroy(image);
    image = nullptr;
    pixels = nullptr;
    stride = 0;
    w = 0;
    h = 0;
}

void Surface::flush() const
{
    if (image)
        cairo_surface_flush(image);
}

std::uint32_t* Surface::row(std::int32_t y)
{
    return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
}

const std::uint32_t* Surface::row(std::int32_t y) const
{
    return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
}

void Surface::changed(const Rect& area)
{
    // Clipped first, so callers may pass an area that hangs over the edge; on an empty surface
    // nothing is marked.
    const Rect r = intersection(area, bounds());
    if (!r.empty())
        cairo_surface_mark_dirty_rectangle(image, r.x, r.y, r.w, r.h);
}

Colour Surface::pixel(std::int32_t x, std::int32_t y) const
{
    if (!bounds().contains(x, y))
        return 0;
    flush();
    return colour(row(y)[x]);
}

bool Surface::writePng(const char* path) const
{
    return image && cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
}

bool Surface::readPng(const char* path, Colour under)
{
    // Like create(), a failed read leaves the surface empty, not with its former picture.
    release();
    cairo_surface_t* png = cairo_image_surface_create_from_png(path);
    const bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
                    create(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    if (ok) {
        // Drawn rather than adopted: a PNG may come with an alpha channel, the surface has none.
        cairo_t* cr = cairo_create(image);
        // The colour goes down first, so transparent parts of the PNG show it. Cairo takes
        // channels from 0 to 1, hence 255 becomes 1.0.
        cairo_set_source_rgb(cr, redOf(under) / 255.0, greenOf(under) / 255.0, blueOf(under) / 255.0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image);
    }
    cairo_surface_destroy(png);
    return ok;
}

} // namespace platform
