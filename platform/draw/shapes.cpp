/*
 * Draws lines, rectangles and polygons with the context's selected pen and brush. Lines are
 * stepped pixel by pixel and rectangles filled as spans, both written directly to the surface,
 * while the inside of a polygon goes through cairo. Insides are filled before outlines, so the
 * pen's pixels end up on top. polyline and polygon share line(), which relies on them to check the
 * surface and flush it first.
 */
#include "platform/draw/cairo_drawing.h"
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// The offset across the main direction after `step` pixels along it, for a line that moves
// `across` while it moves `along`: the pixel nearest the true line, a tie going to the start.
std::int64_t offsetAt(std::int64_t step, std::int64_t along, std::int64_t across)
{
    // For along 4 and across 2, steps 0 to 3 give 0, 0, 1, 1: the true offset at step 1 is 0.5,
    // and the tie stays at 0. along must not be zero.
    return (2 * step * across + along - 1) / (2 * along);
}

// The steps 0 .. count-1 whose position start + direction * step lies in [low, high).
void stepsInside(std::int32_t start, std::int32_t direction, std::int64_t count, std::int32_t low, std::int32_t high,
                 std::int64_t& first, std::int64_t& end)
{
    // Going left from start 10 with low 0 and high 8, a is 3 and b is 11: steps 3 to 10 visit
    // positions 7 down to 0. The result is empty when end does not exceed first.
    std::int64_t a = direction > 0 ? std::int64_t{low} - start : std::int64_t{start} - (high - 1);
    std::int64_t b = direction > 0 ? std::int64_t{high} - start : std::int64_t{start} - low + 1;
    first = std::max<std::int64_t>(a, 0);
    end = std::min<std::int64_t>(b, count);
}

} // namespace

void DeviceContext::line(Point from, Point to, std::uint32_t word)
{
    const Region& area = drawableRegion();
    const Rect limits = area.bounds();
    if (limits.empty())
        return;
    const std::int64_t dx = std::llabs(std::int64_t{to.x} - from.x);
    const std::int64_t dy = std::llabs(std::int64_t{to.y} - from.y);
    const std::int32_t sx = to.x >= from.x ? 1 : -1;
    const std::int32_t sy = to.y >= from.y ? 1 : -1;
    // Walking the longer axis moves one pixel per step, so the line has no gaps.
    const bool alongX = dx >= dy;
    const std::int64_t along = alongX ? dx : dy;
    const std::int64_t across = alongX ? dy : dx;
    // Two equal points draw nothing, and offsetAt would divide by zero.
    if (along == 0)
        return;
    // Only the steps whose main coordinate is on the surface are walked, however long the line.
    std::int64_t first = 0;
    std::int64_t end = 0;
    if (alongX)
        stepsInside(from.x, sx, along, limits.x, limits.right(), first, end);
    else
        stepsInside(from.y, sy, along, limits.y, limits.bottom(), first, end);
    Rect changed;
    for (std::int64_t i = first; i < end; ++i) {
        const std::int64_t off = offsetAt(i, along, across);
        const std::int64_t px = from.x + sx * (alongX ? i : off);
        const std::int64_t py = from.y + sy * (alongX ? off : i);
        // Clamping before the cast keeps a far-off coordinate from wrapping round into the limits.
        if (!limits.contains(static_cast<std::int32_t>(std::clamp<std::int64_t>(px, INT32_MIN, INT32_MAX)),
                             static_cast<std::int32_t>(std::clamp<std::int64_t>(py, INT32_MIN, INT32_MAX))))
            continue;
        const auto x = static_cast<std::int32_t>(px);
        const auto y = static_cast<std::int32_t>(py);
        // The limits are just the region's bounds; a pixel inside them can still fall in a gap.
        if (!area.contains(x, y))
            continue;
        target->row(y)[x] = word;
        changed = boundingUnion(changed, Rect{x, y, 1, 1});
    }
    target->changed(changed);
    touch(changed);
}

void DeviceContext::polyline(const Point* points, std::size_t count)
{
    if (!target || !currentPen.visible || count < 2)
        return;
    target->flush();
    const std::uint32_t word = Surface::word(currentPen.colour);
    for (std::size_t i = 1; i < count; ++i)
        line(points[i - 1], points[i], word);
}

void DeviceContext::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!target)
        return;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const std::int32_t w = right - left;
    const std::int32_t h = bottom - top;
    if (!currentPen.visible) {
        fillRect({left, top, w - 1, h - 1}, currentBrush);
        return;
    }
    // For (0, 0)-(10, 6) the inside is 8 x 4 pixels from (1, 1). With a width or height of 2 or
    // less it is empty and nothing is filled.
    fillRect({left + 1, top + 1, w - 2, h - 2}, currentBrush);
    // Without this a rectangle of zero width would still get its one-pixel vertical edges.
    if (w <= 0 || h <= 0)
        return;
    const Colour c = currentPen.colour;
    fillSpans({left, top, w, 1}, c);
    fillSpans({left, bottom - 1, w, 1}, c);
    fillSpans({left, top, 1, h}, c);
    fillSpans({right - 1, top, 1, h}, c);
}

void DeviceContext::polygon(const Point* points, std::size_t count)
{
    if (!target || count < 2)
        return;
    // Two points enclose nothing, so they get an outline and no fill.
    if (currentBrush.visible && count >= 3) {
        // Each point counts as a whole pixel, so the box includes the rightmost and lowest points.
        Rect shape;
        for (std::size_t i = 0; i < count; ++i)
            shape = boundingUnion(shape, Rect{points[i].x, points[i].y, 1, 1});
        Region area = drawableRegion();
        area.intersect(shape);
        if (!area.empty()) {
            CairoDrawing drawing(*target, area);
            cairo_t* cr = drawing.context();
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            // A point names a pixel; the outline runs through the pixels' centres.
            cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
            for (std::size_t i = 1; i < count; ++i)
                cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
            cairo_close_path(cr);
            drawing.setColour(currentBrush.colour);
            cairo_fill(cr);
            touch(area.bounds());
        }
    }
    if (currentPen.visible) {
        // Cairo may just have drawn the inside, so the surface is flushed before line() writes to
        // its rows.
        target->flush();
        const std::uint32_t word = Surface::word(currentPen.colour);
        // line() leaves out its end point, so each segment contributes its starting corner, and
        // the modulo joins the last point to the first.
        for (std::size_t i = 0; i < count; ++i)
            line(points[i], points[(i + 1) % count], word);
    }
}

} // namespace platform
