#pragma once
// Where drawing goes: a surface, the objects selected for drawing on it (pen, brush, font,
// text colour) and the clip region. Every operation is pixel-exact and never blends, so the
// headless and the windowed program put the same pixels on the screen.
// Coordinates are the surface's pixels. Nothing is drawn outside the surface, the clip region
// and (for a window's context) the part of the window being painted.
#include "platform/draw/draw_types.h"
#include "platform/draw/font.h"
#include "platform/draw/region.h"

#include <cstddef>

namespace platform {

class Surface;

class DeviceContext {
public:
    // A context with nowhere to draw, and one that draws on a surface.
    DeviceContext() = default;
    explicit DeviceContext(Surface* surface) : target(surface) {}
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Each returns what was selected before, for the caller to put back.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    Colour setTextColour(Colour colour);
    const Pen& pen() const { return currentPen; }
    const Brush& brush() const { return currentBrush; }

    // The clip region. A context starts without one (everything may be drawn); excluding a
    // rectangle makes one from the whole surface first.
    void excludeClip(const Rect& rect);
    // false, and region untouched, when the context has no clip region.
    bool getClip(Region& region) const;
    // Makes a copy of region the clip region; null removes it.
    void selectClip(const Region* region);
    // The window limits its contexts to the part it paints; null lifts the limit.
    void setVisibleRegion(const Region* region);
    // What drawing can reach now: surface, clip region and visible region together.
    const Region& drawableRegion() const;

    // Copies w x h pixels from source (srcX, srcY) to (x, y). The source may be this context:
    // overlapping copies move pixels as a whole (scrolling). Parts outside the source surface
    // are not copied. False when either context has no surface.
    bool blit(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const DeviceContext& source,
              std::int32_t srcX, std::int32_t srcY);
    // Fills the rectangle, right and bottom edges excluded; the pen plays no part.
    void fillRect(const Rect& rect, const Brush& brush);
    // Lines with the pen from point to point; the last point is not drawn.
    void polyline(const Point* points, std::size_t count);
    // The pen draws the outline on the outermost pixels of (left, top)-(right, bottom), the
    // right and bottom edges excluded, and the brush fills the inside. With the null pen the
    // brush fills up to one pixel short of the right and bottom edges.
    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // The brush fills the inside (alternate rule), the pen outlines the closed shape.
    void polygon(const Point* points, std::size_t count);

    enum class Align { Left, Centre, Right };
    std::int32_t textWidth(const char* text) const;
    // One line of UTF-8 text in the selected font and text colour, vertically centred in box,
    // aligned in it, cut off at its edges; the background stays as it is.
    void drawText(const char* text, const Rect& box, Align align);

    // The part of the surface drawn on since the last call.
    Rect takeTouched();

private:
    const Font& activeFont() const;
    void touch(const Rect& rect) { touched = boundingUnion(touched, rect); }
    void fillSpans(const Rect& rect, Colour colour);
    void line(Point from, Point to, std::uint32_t word);

    Surface* target = nullptr;
    Pen currentPen = stock::blackPen;
    Brush currentBrush = stock::whiteBrush;
    Font currentFont;
    Colour currentTextColour = rgb(0, 0, 0);
    bool hasClip = false;
    Region clip;
    bool limited = false;
    Region visible;
    Rect touched;

    // drawableRegion(), kept until the clip, the limit or the surface's size changes.
    mutable Region drawable;
    mutable bool drawableStale = true;
    mutable Rect drawableBounds;
};

} // namespace platform
