/*
 * Lays out and runs a message box as a modal overlay, and maps each button set to its answers,
 * labels and Escape answer. Layout wraps the text and fixes the box; drawing and hit-testing both
 * derive the buttons from that box through buttonRect, so they agree. Input keeps two separate
 * states, the button with the keyboard and the button held by the stylus. Either can settle the
 * answer, which run returns once the loop ends.
 */
#include "platform/shell/message_box.h"

#include "platform/shell/look.h"
#include "platform/shell/modal_loop.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::int32_t margin = 8;
constexpr std::int32_t buttonGap = 6;
constexpr std::int32_t minimumButtonWidth = 56;
constexpr std::int32_t minimumWidth = 140;

// A label 30 pixels wide needs only 46 and gets the minimum of 56; one of 50 gets 66.
std::int32_t buttonWidth(Answer a) { return std::max(minimumButtonWidth, look::font().textWidth(labelOf(a)) + 16); }
std::int32_t buttonHeight() { return look::controlHeight() + 2; }

} // namespace

std::vector<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    // Reached only by a value outside the enumeration. The list is never empty, which moveFocus
    // and runMessageBox count on, as they divide by its size and take its front.
    return {Answer::Ok};
}

const char* labelOf(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    }
    return "";
}

Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

// A null text or caption becomes an empty string. The result starts as Escape's answer, so a box
// ended without a choice already holds the right one.
MessageBoxView::MessageBoxView(Shell& shell, const char* text, const char* caption, Buttons buttons)
    : shell(shell), message(text ? text : ""), title(caption ? caption : ""), answers(answersOf(buttons)),
      result(escapeAnswer(buttons))
{
}

Answer MessageBoxView::run()
{
    runModal(shell, *this);
    return result;
}

// Sets the lines and box that the other methods read, so it has to run before drawing or input. In
// an area 240 wide the box may be up to 224 wide and its text is wrapped at 208.
void MessageBoxView::layout(const Rect&)
{
    const Rect within = shell.programArea();
    const std::int32_t widest = std::max(minimumWidth, within.w - 2 * margin);
    // Starting one gap below zero leaves gaps only between buttons: two of 56 come to -6 + 62 + 62
    // = 118.
    std::int32_t buttonsWidth = -buttonGap;
    for (Answer a : answers)
        buttonsWidth += buttonWidth(a) + buttonGap;
    lines = look::wrapText(look::font(), message.c_str(), widest - 2 * margin);
    std::int32_t textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, look::font().textWidth(line.c_str()));
    const std::int32_t captionWidth = look::boldFont().textWidth(title.c_str()) + 12;
    // The box grows to its widest part, but the limit wins: a longer caption does not widen it
    // further.
    const std::int32_t w =
        std::min(widest, std::max({minimumWidth, textWidth + 2 * margin, buttonsWidth + 2 * margin, captionWidth}));
    const std::int32_t h = look::captionHeight + margin +
                           static_cast<std::int32_t>(lines.size()) * look::lineHeight() + margin + 2 +
                           buttonHeight() + margin;
    // A box taller than the area starts at the area's top, so the caption stays in view and the
    // excess is at the bottom.
    box = {within.x + (within.w - w) / 2, within.y + std::max(0, (within.h - h) / 2), w, h};
}

// Centres the row of buttons in the box and walks to the one asked for; index must be below the
// number of answers. In a box 140 wide, a row of 118 starts 11 pixels from the left edge.
Rect MessageBoxView::buttonRect(std::size_t index) const
{
    std::int32_t total = -buttonGap;
    for (Answer a : answers)
        total += buttonWidth(a) + buttonGap;
    std::int32_t x = box.x + (box.w - total) / 2;
    for (std::size_t i = 0; i < index; ++i)
        x += buttonWidth(answers[i]) + buttonGap;
    return {x, box.bottom() - margin - buttonHeight(), buttonWidth(answers[index]), buttonHeight()};
}

void MessageBoxView::draw(DeviceContext& dc)
{
    look::frame(dc, box, look::ink, look::paper);
    look::captionBar(dc, {box.x + 1, box.y + 1, box.w - 2, look::captionHeight}, title.c_str());
    std::int32_t y = box.y + 1 + look::captionHeight + margin;
    for (const std::string& line : lines) {
        look::text(dc, line.c_str(), {box.x + margin, y, box.w - 2 * margin, look::lineHeight()},
                   DeviceContext::Align::Left, look::ink);
        y += look::lineHeight();
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The held button is drawn down only while the stylus is over it, which shows whether
        // letting go would choose it.
        const bool down = pressed == static_cast<int>(i) && pressedInside;
        look::pushButton(dc, buttonRect(i), labelOf(answers[i]), down, i == focused, i == focused);
    }
}

int MessageBoxView::buttonAt(Point at) const
{
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (buttonRect(i).contains(at.x, at.y))
            return static_cast<int>(i);
    return -1;
}

void MessageBoxView::answer(std::size_t index)
{
    result = answers[index];
    finish();
}

void MessageBoxView::moveFocus(int step)
{
    const auto n = static_cast<int>(answers.size());
    // Adding n keeps the left side of % from going negative: from button 0 of 3, a step of -1
    // gives 2.
    focused = static_cast<std::size_t>((static_cast<int>(focused) + step + n) % n);
    shell.redraw(box);
}

void MessageBoxView::input(const Message& m)
{
    switch (m.id) {
    case msg::LeftButtonDown:
        // A press that misses the buttons stores -1, so the moves and the release that follow do
        // nothing.
        pressed = buttonAt(stylusPoint(m.lParam));
        pressedInside = pressed >= 0;
        if (pressed >= 0) {
            // The pressed button takes the keyboard too, and keeps it if the stylus is released
            // elsewhere.
            focused = static_cast<std::size_t>(pressed);
            shell.redraw(box);
        }
        break;
    case msg::MouseMove:
        if (pressed >= 0) {
            const bool inside = buttonAt(stylusPoint(m.lParam)) == pressed;
            // Redraws only when the stylus crosses the button's edge, not on every move.
            if (inside != pressedInside) {
                pressedInside = inside;
                shell.redraw(buttonRect(static_cast<std::size_t>(pressed)));
            }
        }
        break;
    case msg::LeftButtonUp:
        // Release must be on the button that was pressed; sliding to another one chooses neither.
        if (pressed >= 0 && buttonAt(stylusPoint(m.lParam)) == pressed)
            answer(static_cast<std::size_t>(pressed));
        else if (pressed >= 0)
            shell.redraw(box);
        // The press is forgotten whichever way it ended, so later moves are not taken for a drag.
        pressed = -1;
        pressedInside = false;
        break;
    case msg::KeyDown:
        switch (m.wParam) {
        case key::Return:
        case key::Space: answer(focused); break;
        case key::Escape: cancel(); break;
        case key::Left:
        case key::Up: moveFocus(-1); break;
        case key::Right:
        case key::Down: moveFocus(+1); break;
        case key::Tab: moveFocus((m.lParam & keyflag::Shift) ? -1 : +1); break;
        default: break;
        }
        break;
    default: break;
    }
}

void MessageBoxView::cancel()
{
    // result holds Escape's answer until a button is chosen.
    finish();
}

// Without a window nobody can answer, so the first button stands in: Yes for a Yes, No box, where
// Escape would have given No.
Answer runMessageBox(Window& window, const char* text, const char* caption, Buttons buttons)
{
    if (!window.exists())
        return answersOf(buttons).front();
    MessageBoxView box(window.shell(), text, caption, buttons);
    return box.run();
}

} // namespace platform
