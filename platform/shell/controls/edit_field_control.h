#pragma once
// An edit field in a dialog (edit_field.h): a tap gives it the keyboard and places the caret.
// Return and Escape are the dialog's (its default button, its cancel).
#include "platform/shell/dialog_control.h"
#include "platform/shell/edit_field.h"

namespace platform {

class EditFieldControl final : public DialogControl {
public:
    explicit EditFieldControl(std::int32_t id) : DialogControl(ControlKind::EditField, id) {}

    const std::string& text() const { return field.text(); }
    // The whole new text is selected.
    void setText(const char* text);
    const EditField& editField() const { return field; }

    void setRect(const Rect& rect) override;
    bool focusable() const override { return true; }
    void draw(DeviceContext& dc, bool focused) const override;
    void stylus(const Message& message) override;
    bool key(std::uint32_t key, std::intptr_t lParam) override;
    void typed(std::uint32_t character) override;
    bool wantsText() const override { return true; }
    void focusChanged(bool focused) override { field.setFocused(focused); }

private:
    void pass(const Message& message);

    EditField field;
};

} // namespace platform
