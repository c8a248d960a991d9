#pragma once
// Static text: one line at the top of its rectangle, aligned left (Label) or right
// (RightLabel), cut at its edges.
#include "platform/shell/dialog_control.h"

namespace platform {

class Label final : public DialogControl {
public:
    Label(ControlKind kind, std::int32_t id, const char* text) : DialogControl(kind, id), words(text ? text : "") {}

    const std::string& text() const { return words; }
    void setText(const char* text);
    void draw(DeviceContext& dc, bool focused) const override;

private:
    std::string words;
};

} // namespace platform
