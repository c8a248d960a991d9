/*
 * Keeps a set of pixels in a cairo region that each Region owns alone: copying duplicates the set
 * and the destructor frees it. Rectangles are tested for emptiness before cairo uses them, so a
 * negative width or height counts as no pixels.
 */
#include "platform/draw/region.h"

#include <cairo.h>

namespace platform {
namespace {
cairo_rectangle_int_t toCairo(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

cairo_region_t* regionOf(const Rect& rect)
{
    const cairo_rectangle_int_t r = toCairo(rect);
    return rect.empty() ? cairo_region_create() : cairo_region_create_rectangle(&r);
}
} // namespace

Region::Region() : region(cairo_region_create()) {}

Region::Region(const Rect& rect) : region(regionOf(rect)) {}

Region::Region(const Region& other) : region(cairo_region_copy(other.region)) {}

Region& Region::operator=(const Region& other)
{
    if (this != &other) {
        cairo_region_t* copy = cairo_region_copy(other.region);
        cairo_region_destroy(region);
        region = copy;
    }
    return *this;
}

Region::~Region() { cairo_region_destroy(region); }

bool Region::empty() const { return cairo_region_is_empty(region); }

Rect Region::bounds() const
{
    // Empty regions all give the same Rect, zero in every field.
    if (empty())
        return {};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(region, &r);
    return {r.x, r.y, r.width, r.height};
}

bool Region::contains(std::int32_t x, std::int32_t y) const
{
    return cairo_region_contains_point(region, x, y);
}

int Region::rectCount() const { return cairo_region_num_rectangles(region); }

// The index must lie in 0 .. rectCount() - 1, and changing the region can renumber the rectangles.
Rect Region::rectAt(int index) const
{
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, index, &r);
    return {r.x, r.y, r.width, r.height};
}

void Region::clear()
{
    cairo_region_destroy(region);
    region = cairo_region_create();
}

void Region::unite(const Rect& rect)
{
    if (rect.empty())
        return;
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_union_rectangle(region, &r);
}

void Region::unite(const Region& other) { cairo_region_union(region, other.region); }

void Region::subtract(const Rect& rect)
{
    if (rect.empty())
        return;
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_subtract_rectangle(region, &r);
}

void Region::intersect(const Rect& rect)
{
    // Nothing is common with an empty rectangle, so the region is emptied; unite and subtract can
    // simply ignore one.
    if (rect.empty()) {
        clear();
        return;
    }
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_intersect_rectangle(region, &r);
}

void Region::intersect(const Region& other) { cairo_region_intersect(region, other.region); }

// Two regions are equal when they cover the same pixels, however they were built up.
bool operator==(const Region& a, const Region& b) { return cairo_region_equal(a.region, b.region); }

} // namespace platform
