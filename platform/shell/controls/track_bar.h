#pragma once
// A horizontal track bar: a thin channel and a thumb at the position within the range. The
// thumb is dragged with the stylus; a press beside it moves the position by a page towards
// the press. Left and Up step down by one, Right and Down up by one, Page Up and Page Down by
// a page, Home and End to the ends. Each gesture ends with TrackEnd (the drag's release, the
// page step's release, each key); the position in between is not told.
#include "platform/shell/dialog_control.h"

namespace platform {

class TrackBar final : public DialogControl {
public:
    explicit TrackBar(std::int32_t id) : DialogControl(ControlKind::TrackBar, id) {}

    // low <= high; the position is kept inside.
    void setRange(std::int32_t low, std::int32_t high);
    void setPage(std::int32_t page) { pageSize = page; }
    void setPosition(std::int32_t position);
    std::int32_t position() const { return at; }
    std::int32_t low() const { return lowest; }
    std::int32_t high() const { return highest; }
    std::int32_t page() const { return pageSize; }

    bool focusable() const override { return true; }
    void draw(DeviceContext& dc, bool focused) const override;
    void stylus(const Message& message) override;
    bool key(std::uint32_t key, std::intptr_t lParam) override;

    // The thumb's rectangle, where the user finds it.
    Rect thumb() const;

private:
    std::int32_t positionAt(std::int32_t x) const;
    void moveTo(std::int32_t position);

    std::int32_t lowest = 0;
    std::int32_t highest = 100;
    std::int32_t pageSize = 10;
    std::int32_t at = 0;
    bool dragging = false;
    bool paging = false;
    std::int32_t grab = 0;
};

} // namespace platform
