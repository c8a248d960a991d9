#pragma once
// The default skin's colours: cool light greys for the surfaces (dark text reads on them, as
// the panels and dialogs draw their text in black), one warm accent (amber) for what is
// selected or playing, and four row colours for the notes of the grids.
#include "platform/draw/draw_types.h"

namespace palette {
using platform::Colour;
using platform::rgb;

constexpr Colour ink = rgb(0x1E, 0x26, 0x30);
constexpr Colour white = rgb(0xFF, 0xFF, 0xFF);

// Raised surfaces (buttons, thumbs) and their bevel.
constexpr Colour face = rgb(0xD6, 0xDE, 0xE6);
constexpr Colour faceLight = rgb(0xFA, 0xFC, 0xFD);
constexpr Colour faceShadow = rgb(0x76, 0x84, 0x93);
constexpr Colour faceCorner = rgb(0xB4, 0xBF, 0xCA);
// Sunken surfaces (pressed buttons, the control bar, slider tracks).
constexpr Colour pressed = rgb(0xBD, 0xC8, 0xD3);
constexpr Colour track = rgb(0xCB, 0xD4, 0xDD);
constexpr Colour sunkenShadow = rgb(0x86, 0x93, 0xA1);

// The background of panels and editors, with its faint texture.
constexpr Colour back = rgb(0xE7, 0xEC, 0xF1);
constexpr Colour backGrain = rgb(0xDC, 0xE2, 0xE8);

// Dark surfaces: the grids' ruler, the meters' glass.
constexpr Colour slate = rgb(0x3B, 0x46, 0x53);
constexpr Colour slateLight = rgb(0x55, 0x62, 0x71);
constexpr Colour glass = rgb(0x25, 0x2D, 0x37);
constexpr Colour glassLine = rgb(0x33, 0x3D, 0x49);

// The accent: selection, the playing column, what is on.
constexpr Colour amber = rgb(0xF5, 0xA6, 0x23);
constexpr Colour amberLight = rgb(0xFF, 0xD5, 0x80);
constexpr Colour amberDark = rgb(0xB8, 0x71, 0x06);

// Meters: safe, loud, overload; and their unlit shades.
constexpr Colour green = rgb(0x3F, 0xC3, 0x5E);
constexpr Colour yellow = rgb(0xEE, 0xCB, 0x2F);
constexpr Colour red = rgb(0xE5, 0x48, 0x3A);
constexpr Colour greenDim = rgb(0x2B, 0x4A, 0x3A);
constexpr Colour yellowDim = rgb(0x4D, 0x4A, 0x2E);
constexpr Colour redDim = rgb(0x52, 0x32, 0x33);

// Empty grid cells in an even and an odd column group, and the grid lines.
constexpr Colour cellEven = rgb(0xF5, 0xF7, 0xF9);
constexpr Colour cellOdd = rgb(0xE3, 0xE8, 0xED);
constexpr Colour gridLine = rgb(0xC3, 0xCB, 0xD4);

// The four row colours of filled cells (data row modulo 4), each with a lighter top edge and
// a darker shade for odd column groups.
struct RowColour {
    Colour fill;
    Colour light;
    Colour dark;
};
constexpr RowColour rows[4] = {
    {rgb(0xEC, 0x6A, 0x4E), rgb(0xF8, 0xA8, 0x94), rgb(0xC2, 0x4A, 0x32)}, // coral
    {rgb(0xF2, 0xAA, 0x3A), rgb(0xFB, 0xD3, 0x8C), rgb(0xC6, 0x82, 0x1A)}, // amber
    {rgb(0x2C, 0xA8, 0x9A), rgb(0x84, 0xD6, 0xCC), rgb(0x1C, 0x7F, 0x74)}, // teal
    {rgb(0x4C, 0x7D, 0xDA), rgb(0x9C, 0xBA, 0xF0), rgb(0x30, 0x58, 0xAE)}, // blue
};
} // namespace palette
