#pragma once
// Small icons drawn as rows of characters: each character names a colour of the map, '.' is
// left as it is.
#include "tools/skin/canvas.h"

#include <initializer_list>
#include <utility>

struct ArtColour {
    char key;
    platform::Colour colour;
};

inline void drawArt(Canvas& c, std::int32_t x, std::int32_t y, std::initializer_list<const char*> rows,
                    std::initializer_list<ArtColour> colours)
{
    std::int32_t row = 0;
    for (const char* line : rows) {
        for (std::int32_t col = 0; line[col]; ++col) {
            for (const ArtColour& entry : colours) {
                if (entry.key == line[col])
                    c.set(x + col, y + row, entry.colour);
            }
        }
        ++row;
    }
}
