#pragma once
// The base of the two selectors drawn from a skin image of equal cells across the element's
// width (the octave strip and the piano keys): a press selects the cell under the stylus and
// tells the owner through onSelect. Owners write `selected` directly when the value changes
// elsewhere, always within 0 ... cellCount - 1.
#include "gui/image_element.h"

#include <functional>

class CellSelector : public ImageElement {
public:
    std::function<void(std::int32_t index)> onSelect;

    // The cell under the stylus becomes the selection (the last cell takes the pixels left
    // over when the width is not a whole number of cells); onSelect; invalidates the rect.
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;

    std::int32_t cellWidth() const { return cellCount > 0 ? area.w / cellCount : 0; }

    std::int32_t cellCount = 1;
    std::int32_t selected = 0;

protected:
    // Uses the image and sizes the rect to one of its `faces` stacked faces, at (0, 0).
    void useImage(Bitmap& faces, std::int32_t faceCount);
};
