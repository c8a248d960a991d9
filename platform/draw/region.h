#pragma once
// A set of pixels made of rectangles: the clip and update regions of drawing.
#include "platform/draw/draw_types.h"

struct _cairo_region;

namespace platform {

class Region {
public:
    Region();
    explicit Region(const Rect& rect);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    bool empty() const;
    // The smallest rectangle holding the whole region (empty for an empty region).
    Rect bounds() const;
    bool contains(std::int32_t x, std::int32_t y) const;
    // The region as disjoint rectangles, in bands from the top.
    int rectCount() const;
    Rect rectAt(int index) const;

    void clear();
    void unite(const Rect& rect);
    void unite(const Region& other);
    void subtract(const Rect& rect);
    void intersect(const Rect& rect);
    void intersect(const Region& other);

    friend bool operator==(const Region& a, const Region& b);

private:
    _cairo_region* region;
};

} // namespace platform
