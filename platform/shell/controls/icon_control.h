#pragma once
// An icon: an image drawn 1:1 at the top-left corner of its rectangle. The program lends the
// image (and keeps it alive while the dialog is open); without one the rectangle stays blank.
#include "platform/shell/dialog_control.h"

namespace platform {

class Surface;

class IconControl final : public DialogControl {
public:
    explicit IconControl(std::int32_t id) : DialogControl(ControlKind::Icon, id) {}

    void setImage(Surface* image);
    void draw(DeviceContext& dc, bool focused) const override;

private:
    Surface* picture = nullptr;
};

} // namespace platform
