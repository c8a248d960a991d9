#include "tools/skin/icons.h"

#include "tools/skin/palette.h"

#include <cairo.h>

namespace {

void setColour(cairo_t* cr, platform::Colour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, platform::redOf(c) / 255.0, platform::greenOf(c) / 255.0, platform::blueOf(c) / 255.0,
                          alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
    cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.14159);
    cairo_arc(cr, x + r, y + r, r, 3.14159, 4.71239);
    cairo_close_path(cr);
}

// Which cells of the 4 x 4 pattern hold a note: a beat on every row, offset like a groove.
constexpr bool notes[4][4] = {
    {true, false, true, false},
    {false, true, false, true},
    {true, true, false, true},
    {true, false, false, false},
};

} // namespace

bool writeIcon(const std::string& path, std::int32_t size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double s = size / 48.0; // drawn on a 48-unit grid

    cairo_pattern_t* tile = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(tile, 0, 0x3E / 255.0, 0x4A / 255.0, 0x58 / 255.0);
    cairo_pattern_add_color_stop_rgb(tile, 1, 0x1B / 255.0, 0x22 / 255.0, 0x2B / 255.0);
    roundedRect(cr, 1 * s, 1 * s, 46 * s, 46 * s, 9 * s);
    cairo_set_source(cr, tile);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(tile);
    cairo_set_line_width(cr, 1.0 * s);
    setColour(cr, palette::slateLight);
    cairo_stroke(cr);

    // The pattern: four rows of four steps, one row colour each.
    // 4 cells of 8 and 3 gaps of 2 make 38 units: centred across, and down with the marker.
    const double cell = 8.0 * s;
    const double gap = 2.0 * s;
    const double left = 5.0 * s;
    const double top = 7.5 * s;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const double x = left + col * (cell + gap);
            const double y = top + row * (cell + gap);
            roundedRect(cr, x, y, cell, cell, 1.8 * s);
            if (notes[row][col]) {
                setColour(cr, palette::rows[row].fill);
                cairo_fill(cr);
            } else {
                setColour(cr, palette::white, 0.10);
                cairo_fill(cr);
            }
        }
    }
    // The play position between the second and third step, with its marker on top.
    const double playX = left + 2 * (cell + gap) - gap / 2;
    setColour(cr, palette::amber);
    cairo_rectangle(cr, playX - 0.9 * s, top - 2.5 * s, 1.8 * s, 4 * (cell + gap) + 2.5 * s);
    cairo_fill(cr);
    cairo_move_to(cr, playX - 3.2 * s, top - 4.5 * s);
    cairo_line_to(cr, playX + 3.2 * s, top - 4.5 * s);
    cairo_line_to(cr, playX, top - 0.8 * s);
    cairo_close_path(cr);
    cairo_fill(cr);

    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
