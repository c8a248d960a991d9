#pragma once
// The image of an editor's grid: twelve equal sub-images side by side ((cell count + 2) x 2,
// each one cell wide and the image's height tall: ruler, playing ruler, empty cells of an even
// and an odd column group, and a filled cell of each of the four row colours for even and odd
// groups), with the two button frames the editor draws its row headers with.
#include "gui/frame_bitmap.h"

struct CellImage {
    Bitmap image;
    std::int32_t cellCount = 4;
    FrameBitmap* face = nullptr;
    FrameBitmap* pressedFace = nullptr;

    std::int32_t cellWidth() const { return image.width() / ((cellCount + 2) * 2); }
    std::int32_t cellHeight() const { return image.height(); }
};
