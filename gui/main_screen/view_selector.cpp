/*
 * Draws the views gone through as image segments, with a caption over the background to their
 * right, and turns a tap on an earlier segment into a callback. The current index decides how many
 * segments are drawn, where the caption starts and which taps count. A tap leaves that index
 * alone; it changes in showView().
 */
#include "gui/main_screen/view_selector.h"

void ViewSelector::setImage(Bitmap& faces, FrameBitmap& back)
{
    image = &faces;
    background = &back;
    setRect({area.x, area.y, area.w, faces.height()});
}

void ViewSelector::showView(EditorView shown)
{
    const int view = static_cast<int>(shown);
    if (view < 0 || view >= viewCount || view == current)
        return;
    current = view;
    invalidate(area);
}

// Remainders are dropped at each division: an image 180 wide gives 90, then 30.
std::int32_t ViewSelector::segmentWidth() const { return image ? image->width() / 2 / viewCount : 0; }

void ViewSelector::drawImage(platform::DeviceContext& dc, Bitmap& faces)
{
    const std::int32_t c = segmentWidth();
    // Segment k shows sub-image 2k while it is the current view and 2k + 1 once passed.
    for (int k = 0; k <= current; ++k)
        faces.blit(dc, (2 * k + (k == current ? 0 : 1)) * c, 0, c, area.h, area.x + k * c, area.y);
    // With current = 1 and c = 30, sub-image 1 lands at offset 0, sub-image 2 at 30, and the rest
    // starts at 60.
    const platform::Rect rest{area.x + (current + 1) * c, area.y, area.w - (current + 1) * c, area.h};
    if (rest.w <= 0)
        return;
    background->drawIn(dc, rest);
    captionPainter.text = viewCaption ? viewCaption() : nullptr;
    captionPainter.drawAt(dc, rest.x, rest.y, rest.w, rest.h);
}

bool ViewSelector::stylusDown(StylusButton, std::int32_t x, std::int32_t)
{
    const std::int32_t c = segmentWidth();
    // Without an image c is 0 and would divide by zero below; an x just left of the area would
    // truncate to segment 0.
    if (c <= 0 || x < area.x)
        return true;
    const std::int32_t k = (x - area.x) / c;
    if (k < current && onViewTapped)
        onViewTapped(static_cast<EditorView>(k));
    return true;
}
