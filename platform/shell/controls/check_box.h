#pragma once
// A check box: a small square, ticked when checked, with its label right of it. A tap on it
// (press and release on it) or Space toggles it and tells Clicked.
#include "platform/shell/dialog_control.h"

namespace platform {

class CheckBox final : public DialogControl {
public:
    CheckBox(std::int32_t id, const char* label) : DialogControl(ControlKind::CheckBox, id), caption(label ? label : "")
    {
    }

    bool checked() const { return on; }
    void setChecked(bool checked);

    bool focusable() const override { return true; }
    void draw(DeviceContext& dc, bool focused) const override;
    void stylus(const Message& message) override;
    bool key(std::uint32_t key, std::intptr_t lParam) override;

private:
    void toggle();

    std::string caption;
    bool on = false;
    bool pressed = false;
};

} // namespace platform
