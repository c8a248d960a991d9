#pragma once
// A push button: pressed while the stylus is down on it, clicked when the stylus is released
// on it (or Space while it has the keyboard).
#include "platform/shell/dialog_control.h"

namespace platform {

class PushButton final : public DialogControl {
public:
    PushButton(std::int32_t id, const char* label, bool isDefault)
        : DialogControl(ControlKind::PushButton, id), caption(label ? label : ""), defaultButton(isDefault)
    {
    }

    const std::string& text() const { return caption; }
    void setText(const char* text);
    // The button Return presses when the keyboard is elsewhere.
    bool isDefault() const { return defaultButton; }

    bool focusable() const override { return true; }
    void draw(DeviceContext& dc, bool focused) const override;
    void stylus(const Message& message) override;
    bool key(std::uint32_t key, std::intptr_t lParam) override;

private:
    std::string caption;
    bool defaultButton;
    bool pressed = false;
    bool inside = false;
};

} // namespace platform
