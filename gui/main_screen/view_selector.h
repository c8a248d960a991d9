#pragma once
// The strip across the top of the main screen: one segment for each view the user has gone
// through (the song, then a pattern, then a track's instrument), and right of them the caption
// of what is in view. A tap on a segment the user has passed goes back to that view; going
// deeper happens in the editors (a tap on a label).
//
// The image (level.bmp) holds six sub-images side by side, two per view: the face of the
// current view and the face of a view passed on the way deeper. Half its width is the strip
// of three segments.
//
// Owners set the caption's source and what a tap on a view passed does.
#include "song/editor_view.h"
#include "gui/frame_bitmap.h"
#include "gui/image_element.h"
#include "gui/text_painter.h"

#include <functional>

class ViewSelector : public ImageElement {
public:
    static constexpr int viewCount = 3;

    // What is in view, drawn right of the segments; null for nothing. Valid while it is drawn.
    std::function<const char*()> viewCaption;
    // A tap on the segment of a view passed (view < the current one).
    std::function<void(EditorView)> onViewTapped;

    // Uses image for the faces and background behind the caption; the rect becomes the image's
    // height tall.
    void setImage(Bitmap& image, FrameBitmap& background);
    // The view shown as current; repaints when it changed.
    void showView(EditorView view);
    EditorView view() const { return static_cast<EditorView>(current); }
    // One segment's width.
    std::int32_t segmentWidth() const;

    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;

private:
    // The segments, then the caption on the background right of them.
    void drawImage(platform::DeviceContext& dc, Bitmap& faces) override;

    FrameBitmap* background = nullptr;
    int current = 0;
    TextPainter captionPainter;
};
