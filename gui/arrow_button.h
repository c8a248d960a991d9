#pragma once
// A push button with a small black arrow centred on its face (over the caption, if any): the
// ends of slider panels and the editors' row buttons. A hidden arrow button draws nothing.
#include "gui/arrow_painter.h"
#include "gui/push_button.h"

class ArrowButton : public PushButton {
public:
    // ArrowPainter::Up, Down, Left or Right.
    void setDirection(std::int32_t direction) { arrow.direction = direction; }
    std::int32_t direction() const { return arrow.direction; }

    // The arrow fills a box 4 x 8 (left, right) or 8 x 4 (up, down) around the face's centre.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;

private:
    ArrowPainter arrow;
};
