#pragma once
// A skinned track with a thumb, horizontal or vertical, whose value runs from 0.0 (left, top)
// to 1.0 (right, bottom). Every continuous value of the interface (volumes, tempo, lengths,
// the editors' scroll positions) is one; owners map the value to their own quantity.
//
// With page step 0 a press puts the thumb's middle under the stylus and the thumb follows
// the drag. With a page step a press on the thumb drags it from where it was taken, and a
// press beside it pages toward the stylus, again 300 ms later and then every 100 ms (the
// shared auto-repeat) until the thumb covers the stylus.
//
// Owners derive a small class overriding onValueChanged (every change made by the stylus)
// and onValueCommitted (the release). setValue changes the value from code without notifying
// or drawing (drawNow shows it at once). The thumb's length is setThumbFraction's business
// (12 pixels at least); it is 8 until then.
#include "gui/element.h"
#include "gui/frame_bitmap.h"
#include "gui/repeat_target.h"

#include <functional>

enum class Orientation { Horizontal, Vertical };

class Slider : public Element, public RepeatTarget {
public:
    static constexpr std::int32_t minimumThumb = 12;

    Slider();

    // Each move of the value by the user; the value where a drag or a page step ends.
    std::function<void(double)> onValueChanged;
    std::function<void(double)> onValueCommitted;

    // Stores the value, clamped to 0 ... 1 (to 0 when the thumb fills the track), and places
    // the thumb. No notification, no drawing.
    void setValue(double v);
    double getValue() const { return value; }
    // The thumb's length as a part of the track: scrollbars give visible / total.
    void setThumbFraction(double fraction);
    std::int32_t thumbLength() const { return thumb; }
    // Where the thumb's logical start lies along the track (x or y).
    std::int32_t thumbPosition() const { return thumbAt; }

    void setRect(const platform::Rect& rect) override;
    // Composed in the window's back buffer and copied to dc in one piece.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusMove(std::int32_t x, std::int32_t y) override;
    // One page toward the stylus while a press beside the thumb is held.
    void repeat() override;

    // Added or removed by a press beside the thumb; 0 makes a press move the thumb there.
    double pageStep = 0.0;
    Orientation orientation = Orientation::Horizontal;
    FrameBitmap* trackFace;
    FrameBitmap* thumbFace;

private:
    static constexpr std::int32_t notGrabbed = -1;

    void measureTrack();
    std::int32_t along(std::int32_t x, std::int32_t y) const { return orientation == Orientation::Vertical ? y : x; }
    // The value that puts the thumb's middle at c.
    void centreThumbAt(std::int32_t c);
    void changed();

    bool dragging = false;
    double value = 0.0;
    std::int32_t origin = 0;
    std::int32_t trackLength = 0;
    std::int32_t thumbAt = 0;
    std::int32_t thumb = 8;
    std::int32_t grabOffset = notGrabbed;
    std::int32_t lastCoordinate = 0;
};
