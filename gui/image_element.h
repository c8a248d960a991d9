#pragma once
// The base of the widgets drawn from one skin image (the image buttons, the selectors, the
// meters, the view selector). Nothing of them moves with time, so a refresh tick draws
// nothing; until the owner gives the image there is nothing to draw. Each widget draws its
// image in drawImage; the rest of every draw is here.
#include "gui/bitmap.h"
#include "gui/element.h"

class ImageElement : public Element {
public:
    // False on a refresh tick. A paint does the element's first-draw work, then drawImage when
    // there is an image, and gives true.
    bool draw(platform::DeviceContext& dc, DrawKind kind) final;

protected:
    ~ImageElement() = default;
    virtual void drawImage(platform::DeviceContext& dc, Bitmap& image) = 0;

    Bitmap* image = nullptr;
};
