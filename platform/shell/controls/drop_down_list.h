#pragma once
// A drop-down list: a box showing the selected item and an arrow button; a tap on it (or F4,
// Alt+Down, Space) drops the list of items below it (above it where there is no room below) as
// a menu, the current one highlighted,
// and the item chosen becomes the selection. Up and Down step through the items directly.
// Each change of the selection by the user is told as SelectionChanged.
#include "platform/shell/dialog_control.h"

#include <vector>

namespace platform {

class DropDownList final : public DialogControl {
public:
    explicit DropDownList(std::int32_t id) : DialogControl(ControlKind::DropDownList, id) {}

    void addItem(const char* text);
    void clear();
    int count() const { return static_cast<int>(items.size()); }
    const std::string& item(int index) const { return items[static_cast<std::size_t>(index)]; }
    // -1: nothing selected.
    int selection() const { return selected; }
    void setSelection(int index);

    // The rectangle's height is that of the box; the list drops below it.
    void setRect(const Rect& rect) override;
    bool focusable() const override { return true; }
    void draw(DeviceContext& dc, bool focused) const override;
    void stylus(const Message& message) override;
    bool key(std::uint32_t key, std::intptr_t lParam) override;

private:
    void drop();
    void choose(int index);

    std::vector<std::string> items;
    int selected = -1;
};

} // namespace platform
