/*
 * Maps a value of 0 ... 1 to a thumb on a track, and stylus positions back to a value. Presses,
 * moves and repeats adjust the value and pass through changed(), which limits it, places the
 * thumb, repaints and notifies; the release commits it. With a page step of 0 the thumb centres on
 * the stylus; otherwise a press on the thumb drags it and a press beside it pages, repeating while
 * held.
 */
#include "gui/slider.h"

#include "gui/skin.h"
#include "gui/window_element.h"

Slider::Slider() : trackFace(&skin().sliderTrack), thumbFace(&skin().sliderThumb) {}

void Slider::measureTrack()
{
    const std::int32_t b = trackFace->border();
    origin = along(area.x, area.y);
    trackLength = along(area.w, area.h) - 2 * b;
}

void Slider::setValue(double v)
{
    value = v;
    // Uses the length measured last, before measureTrack() runs below; while that is 0 or less,
    // the value stays as given. A thumb as long as the track has no travel, hence the 0.
    if (trackLength > 0) {
        if (thumb < trackLength)
            value = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
        else
            value = 0.0;
    }
    measureTrack();
    if (trackLength >= 1)
        thumbAt = origin + static_cast<std::int32_t>((trackLength - thumb) * value);
}

void Slider::setThumbFraction(double fraction)
{
    const std::int32_t length = along(area.w, area.h) - 2 * trackFace->border();
    thumb = static_cast<std::int32_t>(length * fraction);
    if (thumb < minimumThumb)
        thumb = minimumThumb;
}

void Slider::setRect(const platform::Rect& rect)
{
    area = rect;
    measureTrack();
}

bool Slider::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (kind == DrawKind::RefreshTick)
        return false;
    // Measured first, so that setValue limits the value against the present length.
    measureTrack();
    setValue(value);
    Bitmap* buffer = getBackBuffer();
    // The back buffer is drawn at the same coordinates as dc, which is why the blit below copies
    // from x, y to x, y.
    platform::DeviceContext& into = buffer && buffer->sourceContext() ? *buffer->sourceContext() : dc;
    const auto [x, y, w, h] = area;
    trackFace->drawAt(into, x, y, w, h);
    const std::int32_t b = trackFace->border();
    const bool onTrack = value >= 0.0 && value <= 1.0;
    if (orientation == Orientation::Vertical) {
        trackFace->drawAt(into, x + w / 2 - b, y + b, 2 * b, h - 2 * b);
        if (onTrack)
            thumbFace->drawAt(into, x + b, y + b + static_cast<std::int32_t>((h - thumb - 2 * b) * value), w - 2 * b, thumb);
    } else {
        trackFace->drawAt(into, x + b, y + h / 2 - b, w - 2 * b, 2 * b);
        if (onTrack)
            thumbFace->drawAt(into, x + b + static_cast<std::int32_t>((w - thumb - 2 * b) * value), y + b, thumb, h - 2 * b);
    }
    Element::draw(dc, kind);
    if (&into != &dc) {
        buffer->blit(dc, x, y, w, h, x, y);
    }
    return true;
}

void Slider::centreThumbAt(std::int32_t c)
{
    // A thumb that fills the track has nowhere to go (setValue then makes the value 0).
    if (trackLength == thumb)
        return;
    // The inverse of setValue's placing: c = 60 with thumb 20, origin 10 and length 100 gives 40 /
    // 80 = 0.5. Beyond the ends it leaves 0 ... 1, and changed() limits it.
    value = static_cast<float>(c - thumb / 2 - origin) / static_cast<float>(trackLength - thumb);
}

void Slider::changed()
{
    setValue(value);
    invalidate(area);
    if (onValueChanged)
        onValueChanged(value);
}

bool Slider::stylusDown(StylusButton, std::int32_t x, std::int32_t y)
{
    dragging = !dragging;
    const std::int32_t c = along(x, y);
    lastCoordinate = c;
    if (pageStep == 0.0) {
        centreThumbAt(c);
    } else {
        grabOffset = notGrabbed;
        const double start = origin + (trackLength - thumb) * value;
        const double end = start + thumb;
        if (c < start || c > end) {
            value += c < start ? -pageStep : pageStep;
            if (WindowElement* window = getWindow())
                window->autoRepeat.start(*this);
        } else {
            // Remembers where the thumb was gripped, so that it does not jump: gripped at 55 with
            // thumbAt 50, a move to 63 puts its start at 58.
            grabOffset = c - thumbAt;
        }
    }
    changed();
    return true;
}

bool Slider::stylusMove(std::int32_t x, std::int32_t y)
{
    if (dragging) {
        // No travel: the division below would be by zero.
        if (trackLength == thumb)
            return true;
        const std::int32_t c = along(x, y);
        // Recorded for a page press too, since repeat() pages towards the latest position.
        lastCoordinate = c;
        if (pageStep == 0.0) {
            centreThumbAt(c);
        } else {
            // A page press does not turn into a drag.
            if (grabOffset == notGrabbed)
                return true;
            value = static_cast<double>(c - grabOffset - origin) / (trackLength - thumb);
        }
    }
    changed();
    return true;
}

bool Slider::stylusUp(StylusButton, std::int32_t, std::int32_t)
{
    dragging = false;
    if (WindowElement* window = getWindow())
        window->autoRepeat.stop();
    if (onValueCommitted)
        onValueCommitted(value);
    return true;
}

void Slider::repeat()
{
    // Once the thumb covers the stylus, further repeats change nothing and notify nobody.
    if (lastCoordinate > thumbAt + thumb)
        value += pageStep;
    else if (lastCoordinate < thumbAt)
        value -= pageStep;
    else
        return;
    changed();
}
