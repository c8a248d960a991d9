/*
 * Paints a widget's image; a paint clears FirstDraw even without an image.
 */
#include "gui/image_element.h"

bool ImageElement::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::RefreshTick)
        return false;
    Element::draw(dc, kind);
    if (image)
        drawImage(dc, *image);
    return true;
}
