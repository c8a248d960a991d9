/*
 * Draws by writing 32-bit words straight into the surface's rows, limited to the drawable region:
 * the surface's bounds cut by the optional clip and the optional visible region. That region is
 * cached, and changing either limit marks it stale. Blits and fills keep one order: narrow the
 * region, flush the surface, write the pixels, then report the changed bounds to the surface and
 * add them to the touched rectangle.
 */
#include "platform/draw/device_context.h"

#include "platform/draw/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

Pen DeviceContext::selectPen(const Pen& pen)
{
    return std::exchange(currentPen, pen);
}

Brush DeviceContext::selectBrush(const Brush& brush)
{
    return std::exchange(currentBrush, brush);
}

Font DeviceContext::selectFont(const Font& font)
{
    Font previous = currentFont;
    currentFont = font;
    return previous;
}

Colour DeviceContext::setTextColour(Colour colour)
{
    return std::exchange(currentTextColour, colour);
}

const Font& DeviceContext::activeFont() const
{
    return currentFont.empty() ? stock::systemFont() : currentFont;
}

void DeviceContext::excludeClip(const Rect& rect)
{
    // Without a surface the new clip is empty, and hasClip then means that nothing can be drawn.
    if (!hasClip) {
        clip = Region(target ? target->bounds() : Rect{});
        hasClip = true;
    }
    clip.subtract(rect);
    drawableStale = true;
}

bool DeviceContext::getClip(Region& region) const
{
    if (!hasClip)
        return false;
    region = clip;
    return true;
}

void DeviceContext::selectClip(const Region* region)
{
    // A null pointer lifts the limit, while an empty region is a limit that lets nothing through.
    hasClip = region != nullptr;
    clip = region ? *region : Region();
    drawableStale = true;
}

void DeviceContext::setVisibleRegion(const Region* region)
{
    limited = region != nullptr;
    visible = region ? *region : Region();
    drawableStale = true;
}

const Region& DeviceContext::drawableRegion() const
{
    const Rect bounds = target ? target->bounds() : Rect{};
    // The bounds are compared on each call because the surface can change size without a setter
    // here being called.
    if (drawableStale || !(bounds == drawableBounds)) {
        drawable = Region(bounds);
        if (hasClip)
            drawable.intersect(clip);
        if (limited)
            drawable.intersect(visible);
        drawableBounds = bounds;
        drawableStale = false;
    }
    return drawable;
}

Rect DeviceContext::takeTouched()
{
    return std::exchange(touched, Rect{});
}

bool DeviceContext::blit(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         const DeviceContext& source, std::int32_t srcX, std::int32_t srcY)
{
    if (!target || !source.target)
        return false;
    // Cutting the source first keeps reads inside its surface. With srcX -5 and w 20 on a wide
    // source, from starts at 0 with width 15 and lands at x + 5.
    const Rect from = intersection({srcX, srcY, w, h}, source.target->bounds());
    if (from.empty())
        return true;
    const std::int32_t shiftX = x - srcX;
    const std::int32_t shiftY = y - srcY;
    // A copy, since narrowing the cached region for one blit would spoil it for later drawing.
    Region area = drawableRegion();
    area.intersect(Rect{from.x + shiftX, from.y + shiftY, from.w, from.h});
    if (area.empty())
        return true;

    // Cairo draws on these surfaces too, so they are flushed before their rows are accessed
    // directly.
    target->flush();
    source.target->flush();
    // A copy within one surface reads the pixels as they were before it began.
    std::vector<std::uint32_t> snapshot;
    // Surfaces are compared, not contexts: two contexts on one surface need the snapshot as well.
    const bool sameSurface = source.target == target;
    if (sameSurface) {
        snapshot.resize(static_cast<std::size_t>(from.w) * static_cast<std::size_t>(from.h));
        for (std::int32_t row = 0; row < from.h; ++row)
            std::memcpy(&snapshot[static_cast<std::size_t>(row) * static_cast<std::size_t>(from.w)],
                        source.target->row(from.y + row) + from.x, static_cast<std::size_t>(from.w) * 4);
    }
    for (int i = 0; i < area.rectCount(); ++i) {
        const Rect r = area.rectAt(i);
        for (std::int32_t dy = r.y; dy < r.bottom(); ++dy) {
            // The area lies within the shifted source rectangle, so sx and sy stay inside from and
            // the snapshot index cannot be negative.
            const std::int32_t sy = dy - shiftY;
            const std::int32_t sx = r.x - shiftX;
            const std::uint32_t* in =
                sameSurface ? &snapshot[static_cast<std::size_t>(sy - from.y) * static_cast<std::size_t>(from.w) +
                                        static_cast<std::size_t>(sx - from.x)]
                            : source.target->row(sy) + sx;
            std::memcpy(target->row(dy) + r.x, in, static_cast<std::size_t>(r.w) * 4);
        }
    }
    // The bounds also cover gaps between the rectangles, so pixels that were not written may be
    // reported.
    const Rect changed = area.bounds();
    target->changed(changed);
    touch(changed);
    return true;
}

void DeviceContext::fillSpans(const Rect& rect, Colour colour)
{
    Region area = drawableRegion();
    area.intersect(rect);
    if (area.empty())
        return;
    target->flush();
    const std::uint32_t word = Surface::word(colour);
    for (int i = 0; i < area.rectCount(); ++i) {
        const Rect r = area.rectAt(i);
        for (std::int32_t y = r.y; y < r.bottom(); ++y)
            std::fill_n(target->row(y) + r.x, r.w, word);
    }
    const Rect changed = area.bounds();
    target->changed(changed);
    touch(changed);
}

void DeviceContext::fillRect(const Rect& rect, const Brush& brush)
{
    if (target && brush.visible)
        fillSpans(rect, brush.colour);
}

} // namespace platform
