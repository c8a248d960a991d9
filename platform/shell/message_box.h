#pragma once
// A message box drawn in the window: a caption bar, the text wrapped to the box's width, and
// a row of buttons (OK; OK, Cancel; Yes, No; Yes, No, Cancel), centred over the program's
// area. The first button has the keyboard at first: Return or Space chooses the button that
// has it, Left, Right and Tab move it, Escape answers Cancel (No where there is no Cancel,
// OK for a lone OK). A button counts when the stylus is pressed and released on it.
#include "platform/services.h"
#include "platform/shell/overlay.h"

#include <string>
#include <vector>

namespace platform {

class Shell;
class Window;

class MessageBoxView final : public Overlay {
public:
    MessageBoxView(Shell& shell, const char* text, const char* caption, Buttons buttons);

    // Shows the box and waits for the answer.
    Answer run();

    Region area() const override { return Region(box); }
    void draw(DeviceContext& dc) override;
    void layout(const Rect& client) override;
    void input(const Message& message) override;
    void cancel() override;

    const Rect& rect() const { return box; }
    Rect buttonRect(std::size_t index) const;

private:
    void answer(std::size_t index);
    void moveFocus(int step);
    int buttonAt(Point at) const;

    Shell& shell;
    std::string message;
    std::string title;
    std::vector<Answer> answers;
    std::vector<std::string> lines;
    Rect box;
    std::size_t focused = 0;
    int pressed = -1;
    bool pressedInside = false;
    Answer result = Answer::Cancel;
};

// The box in window, answered by the user; the first button's answer when the window does not
// exist.
Answer runMessageBox(Window& window, const char* text, const char* caption, Buttons buttons);

// The labels and answers of a set of buttons, and the one Escape gives.
std::vector<Answer> answersOf(Buttons buttons);
const char* labelOf(Answer answer);
Answer escapeAnswer(Buttons buttons);

} // namespace platform
