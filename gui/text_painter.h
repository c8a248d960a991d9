#pragma once
// One line of text in a box, in the font and text colour selected in the context it draws into.
#include "gui/drawable.h"

// Where a line of text goes in its box. Automatic centres the text, or right-aligns it when it
// is wider than the box, so that the end of a long text (a file name at the end of a path)
// stays visible.
enum class TextAlign { Automatic, Right, Left, Centred };

class TextPainter : public Drawable {
public:
    // UTF-8, owned by the caller; null draws nothing.
    const char* text = nullptr;
    TextAlign alignment = TextAlign::Automatic;

    // Vertically centred, cut off at the box, background left as it is. False for a null text.
    bool drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
};
