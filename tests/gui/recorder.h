#pragma once
// An element for the tests that writes every call it gets into `heard`, as "name down x y",
// "name move x y", "name up right x y", "name draw", "name tick".
#include "gui/element.h"

#include <string>
#include <vector>

inline std::vector<std::string> heard;

class Recorder : public Element {
public:
    Recorder(const char* name, platform::Rect r) : label(name) { setRect(r); }

    bool stylusDown(StylusButton b, std::int32_t x, std::int32_t y) override { return note("down", b, x, y); }
    bool stylusUp(StylusButton b, std::int32_t x, std::int32_t y) override { return note("up", b, x, y); }
    bool stylusMove(std::int32_t x, std::int32_t y) override { return note("move", StylusButton::Left, x, y); }
    bool draw(platform::DeviceContext& dc, DrawKind kind) override
    {
        heard.push_back(label + (kind == DrawKind::RefreshTick ? " tick" : " draw"));
        return Element::draw(dc, kind);
    }

    bool answer = true;

private:
    bool note(const char* what, StylusButton b, std::int32_t x, std::int32_t y)
    {
        heard.push_back(label + " " + what + (b == StylusButton::Right ? " right " : " ") + std::to_string(x) + " " +
                        std::to_string(y));
        return answer;
    }
    std::string label;
};

