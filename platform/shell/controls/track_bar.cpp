/*
 * Maps a position in a range to a thumb offset in pixels and back. Stylus and keys change the
 * position through moveTo, which clamps and redraws but tells nothing; the release or the key then
 * tells TrackEnd. The program's setters do not tell it.
 */
#include "platform/shell/controls/track_bar.h"

#include "platform/shell/look.h"
#include "platform/window.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::int32_t thumbWidth = 8;
constexpr std::int32_t channelHeight = 4;

} // namespace

void TrackBar::setRange(std::int32_t low, std::int32_t high)
{
    // Reversed bounds are swapped. Set the range before the position, since setPosition clamps to
    // the range in force: 150 under the initial 0 to 100 becomes 100.
    lowest = std::min(low, high);
    highest = std::max(low, high);
    at = std::clamp(at, lowest, highest);
    refresh();
}

void TrackBar::setPosition(std::int32_t position)
{
    at = std::clamp(position, lowest, highest);
    refresh();
}

Rect TrackBar::thumb() const
{
    const std::int32_t travel = std::max(0, area.w - thumbWidth);
    const std::int32_t span = highest - lowest;
    // Rounds to the nearest pixel, with a 64-bit product against overflow; an empty range puts the
    // thumb at the left. In a bar 58 wide with range 0 to 10, position 3 gives (3 * 50 + 5) / 10 =
    // 15.
    const std::int32_t offset =
        span > 0 ? static_cast<std::int32_t>((std::int64_t{at - lowest} * travel + span / 2) / span) : 0;
    return {area.x + offset, area.y + 1, thumbWidth, area.h - 2};
}

std::int32_t TrackBar::positionAt(std::int32_t thumbLeft) const
{
    // At least 1, because it is the divisor below. In the same bar, offset 15 gives (15 * 10 + 25)
    // / 50 = 3 again.
    const std::int32_t travel = std::max(1, area.w - thumbWidth);
    const std::int32_t offset = std::clamp(thumbLeft - area.x, 0, travel);
    return lowest + static_cast<std::int32_t>((std::int64_t{offset} * (highest - lowest) + travel / 2) / travel);
}

void TrackBar::moveTo(std::int32_t position)
{
    position = std::clamp(position, lowest, highest);
    if (position == at)
        return;
    at = position;
    refresh();
}

void TrackBar::draw(DeviceContext& dc, bool focused) const
{
    dc.fillRect(area, Brush::solid(look::paper));
    // Inset by half a thumb at each end, so the thumb's centre travels exactly the channel's
    // length.
    const Rect channel{area.x + thumbWidth / 2, area.y + (area.h - channelHeight) / 2, area.w - thumbWidth,
                       channelHeight};
    look::frame(dc, channel, look::ink, look::paper);
    look::frame(dc, thumb(), look::ink, dragging ? look::ink : look::face);
    if (focused)
        look::focusFrame(dc, area);
}

void TrackBar::stylus(const Message& message)
{
    const Point p = stylusPoint(message.lParam);
    switch (message.id) {
    case msg::LeftButtonDown: {
        const Rect t = thumb();
        // Only x counts, so a press just above or below the thumb still grabs it.
        if (p.x >= t.x && p.x < t.right()) {
            dragging = true;
            grab = p.x - t.x;
            refresh();
        } else {
            // Marks a press beside the thumb so that its release tells TrackEnd; moves in between
            // do nothing.
            paging = true;
            moveTo(at + (p.x < t.x ? -pageSize : pageSize));
        }
        break;
    }
    case msg::MouseMove:
        if (dragging)
            moveTo(positionAt(p.x - grab));
        break;
    case msg::LeftButtonUp:
        if (!dragging && !paging)
            break;
        dragging = false;
        paging = false;
        refresh();
        tell(Notice::TrackEnd);
        break;
    default: break;
    }
}

bool TrackBar::key(std::uint32_t code, std::intptr_t)
{
    switch (code) {
    case key::Left:
    case key::Up: moveTo(at - 1); break;
    case key::Right:
    case key::Down: moveTo(at + 1); break;
    case key::PageUp: moveTo(at - pageSize); break;
    case key::PageDown: moveTo(at + pageSize); break;
    case key::Home: moveTo(lowest); break;
    case key::End: moveTo(highest); break;
    default: return false;
    }
    // Told even when the position was already at the end and did not change.
    tell(Notice::TrackEnd);
    return true;
}

} // namespace platform
