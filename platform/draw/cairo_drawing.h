#pragma once
// Drawing through cairo on a surface, limited to a region and never anti-aliased. For the
// shapes and text that are not drawn pixel by pixel.
#include <cairo.h>

namespace platform {

class Region;
class Surface;

class CairoDrawing {
public:
    CairoDrawing(Surface& surface, const Region& area);
    CairoDrawing(const CairoDrawing&) = delete;
    CairoDrawing& operator=(const CairoDrawing&) = delete;
    ~CairoDrawing();

    cairo_t* context() const { return cr; }
    void setColour(unsigned colour);

private:
    cairo_t* cr;
};

} // namespace platform
