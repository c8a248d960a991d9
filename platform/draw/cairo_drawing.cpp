/*
 * Wraps a cairo context whose clip is the union of a region's rectangles, so whatever is painted
 * through context() stays inside that region.
 */
#include "platform/draw/cairo_drawing.h"

#include "platform/draw/region.h"
#include "platform/draw/surface.h"

namespace platform {

CairoDrawing::CairoDrawing(Surface& surface, const Region& area) : cr(cairo_create(surface.cairoSurface()))
{
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 0; i < area.rectCount(); ++i) {
        const Rect r = area.rectAt(i);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    }
    // An empty region leaves the path empty, and clipping to it lets nothing through.
    cairo_clip(cr);
}

CairoDrawing::~CairoDrawing()
{
    cairo_destroy(cr);
}

void CairoDrawing::setColour(unsigned colour)
{
    cairo_set_source_rgb(cr, redOf(colour) / 255.0, greenOf(colour) / 255.0, blueOf(colour) / 255.0);
}

} // namespace platform
