/*
 * Divides one window's client area and input between the program and what the shell draws over it.
 * Outside a modal loop, route() decides who gets a message; during one, modalInput() feeds the top
 * overlay, and modalEnded() then settles what a button still held means. The press state ties
 * moves and release to whoever took the button down, until no button is held. Overlays and edit
 * controls are kept as bare pointers, so they must leave through close() and detach() before they
 * die.
 */
#include "platform/shell/shell.h"

#include "platform/draw/surface_window.h"
#include "platform/shell/edit_control.h"
#include "platform/shell/look.h"
#include "platform/shell/overlay.h"
#include "platform/window.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

bool isStylus(std::uint32_t id)
{
    return id == msg::MouseMove || id == msg::LeftButtonDown || id == msg::LeftButtonUp ||
           id == msg::RightButtonDown || id == msg::RightButtonUp;
}

bool isRelease(std::uint32_t id) { return id == msg::LeftButtonUp || id == msg::RightButtonUp; }
bool isPress(std::uint32_t id) { return id == msg::LeftButtonDown || id == msg::RightButtonDown; }

} // namespace

Shell::~Shell()
{
    // windowGone must not call detach() from here: erasing from edits would invalidate this loop.
    for (EditControl* control : edits)
        control->windowGone();
}

Rect Shell::clientRect() const { return win.clientRect(); }

Rect Shell::programArea() const
{
    Rect area = clientRect();
    if (bar.exists())
        area.h = std::max(0, area.h - look::menuBarHeight);
    // Clamped at 0, since a client area lower than the strip would give a negative height.
    return area;
}

void Shell::open(Overlay& overlay)
{
    overlays.push_back(&overlay);
    // A box asked for before the program showed its window needs the window to be seen in.
    win.show();
    // A drag the program had captured ends here; the input now belongs to the overlay.
    win.releaseCapture();
    overlay.layout(clientRect());
    redraw(overlay.area());
    updateTextInput();
}

void Shell::close(Overlay& overlay)
{
    const auto at = std::find(overlays.begin(), overlays.end(), &overlay);
    if (at == overlays.end())
        return;
    // Read before the erase, and erased before uncover(), whose redraw would otherwise draw the
    // closing overlay again.
    const Region gone = overlay.area();
    overlays.erase(at);
    uncover(gone);
    updateTextInput();
}

void Shell::modalInput(const Message& message)
{
    // stylus() does not run during a modal loop, so the buttons are tracked here for modalEnded().
    if (isStylus(message.id))
        buttonsHeld = message.wParam & (button::Left | button::Right);
    if (!overlays.empty())
        overlays.back()->input(message);
}

void Shell::modalEnded()
{
    // A menu closed by a button down leaves Left held, so its release is swallowed; one closed by
    // the release leaves 0 and the next press starts afresh.
    press = buttonsHeld != 0 ? Press::Swallow : Press::None;
    pressedEdit = nullptr;
    altAlone = false;
}

void Shell::attach(EditControl& control)
{
    if (std::find(edits.begin(), edits.end(), &control) == edits.end())
        edits.push_back(&control);
}

void Shell::detach(EditControl& control)
{
    // Out of the list first, so the redraw in setFocus() no longer draws it. It must still be able
    // to answer focusChanged() and shown().
    std::erase(edits, &control);
    if (focused == &control)
        setFocus(nullptr);
    if (pressedEdit == &control) {
        pressedEdit = nullptr;
        // The button may still be down: the rest of the press reaches neither the departed control
        // nor the program.
        press = Press::Swallow;
    }
}

void Shell::setFocus(EditControl* control)
{
    if (control == focused)
        return;
    EditControl* before = focused;
    // Changed before the calls below, so a control that asks focus() while it is notified or drawn
    // sees the new state.
    focused = control;
    if (before) {
        before->focusChanged(false);
        if (before->shown())
            redraw(before->rect());
    }
    if (control) {
        control->focusChanged(true);
        if (control->shown())
            redraw(control->rect());
    }
    updateTextInput();
}

void Shell::showKeyboard(bool raised)
{
    keyboard = raised;
    updateTextInput();
}

void Shell::updateTextInput()
{
    // While a menu, box or dialog is open only it may want typed text.
    const bool wanted = overlays.empty() ? focused && focused->shown() : overlays.back()->wantsText();
    win.setTextInput(keyboard || wanted);
}

void Shell::redraw(const Region& area)
{
    if (area.empty() || !coversAnything())
        return;
    DeviceContext* dc = win.shellContext(area);
    if (!dc)
        return;
    if (bar.exists())
        bar.draw(*dc);
    for (const EditControl* control : edits)
        if (control->shown())
            control->draw(*dc);
    for (Overlay* overlay : overlays)
        overlay->draw(*dc);
    win.releaseDC(dc);
}

void Shell::uncover(const Region& old)
{
    // expose() only marks the pixels for the program's next paint; redraw() then puts back at once
    // the shell parts lying there.
    for (int i = 0; i < old.rectCount(); ++i) {
        const Rect r = old.rectAt(i);
        win.expose(&r);
    }
    redraw(old);
}

void Shell::exclude(Region& region) const
{
    if (bar.exists())
        region.subtract(bar.strip());
    for (const EditControl* control : edits)
        if (control->shown())
            region.subtract(control->rect());
    for (const Overlay* overlay : overlays) {
        const Region covered = overlay->area();
        for (int i = 0; i < covered.rectCount(); ++i)
            region.subtract(covered.rectAt(i));
    }
}

bool Shell::coversAnything() const
{
    return bar.exists() || !overlays.empty() ||
           std::any_of(edits.begin(), edits.end(), [](const EditControl* c) { return c->shown(); });
}

EditControl* Shell::editAt(Point at) const
{
    // Backwards, because the control attached last is drawn last and so is on top where two
    // overlap.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        if ((*it)->shown() && (*it)->rect().contains(at.x, at.y))
            return *it;
    return nullptr;
}

// A hidden control keeps the focus but gets no keys; they go to the program until it is shown
// again.
EditControl* Shell::keyTarget() const { return focused && focused->shown() ? focused : nullptr; }

bool Shell::route(const Message& message)
{
    if (isStylus(message.id))
        return stylus(message);
    switch (message.id) {
    case msg::KeyDown: return keyDown(message);
    case msg::KeyUp: return keyUp(message);
    case msg::TextInput:
        if (EditControl* control = keyTarget()) {
            control->input(message);
            return true;
        }
        return false;
    default: return false;
    }
}

bool Shell::stylus(const Message& message)
{
    // The mask drops the Shift and Control bits: wParam 5 (Left and Shift) gives 1, so a held key
    // cannot prolong a press.
    buttonsHeld = message.wParam & (button::Left | button::Right);
    const Point at = stylusPoint(message.lParam);
    if (isPress(message.id)) {
        altAlone = false;
        // A second button pressed during a press joins it and keeps its owner, wherever the stylus
        // is by then.
        if (press == Press::None) {
            if (bar.exists() && bar.strip().contains(at.x, at.y)) {
                press = Press::Strip;
            } else if (EditControl* control = editAt(at)) {
                press = Press::Edit;
                pressedEdit = control;
            } else {
                press = Press::Program;
            }
        }
    }
    bool taken = true;
    switch (press) {
    case Press::None:
        // Moving over the strip or an edit control, or a release that began nowhere.
        taken = (bar.exists() && bar.strip().contains(at.x, at.y)) || editAt(at);
        break;
    case Press::Program:
        taken = false;
        break;
    case Press::Strip:
        if (message.id == msg::LeftButtonDown) {
            // The press may open a menu and come back only when it is closed; what happened
            // to the press meanwhile is settled there (modalEnded).
            bar.press(at);
            return true;
        }
        break;
    case Press::Edit:
        // The right button on a control is taken but not passed on.
        if (message.id == msg::LeftButtonDown || message.id == msg::MouseMove || message.id == msg::LeftButtonUp)
            pressedEdit->input(message);
        break;
    case Press::Swallow:
        break;
    }
    // After the switch, so the release still reaches its owner. With left and right both down,
    // releasing left leaves 2 and the press goes on; releasing right gives 0 and ends it.
    if (isRelease(message.id) && buttonsHeld == 0) {
        press = Press::None;
        pressedEdit = nullptr;
    }
    return taken;
}

bool Shell::keyDown(const Message& message)
{
    const auto code = static_cast<std::uint32_t>(message.wParam);
    if (bar.exists()) {
        if (code == key::F10 && keyModifiers(message.lParam) == 0) {
            altAlone = false;
            bar.openByKeyboard();
            return true;
        }
        if (code == key::Alt) {
            // A repeat must not set the flag again: after Alt and a letter, a repeated Alt would
            // make the release open the menu bar.
            if (!(message.lParam & keyflag::Repeat))
                altAlone = true;
            return true;
        }
    }
    altAlone = false;
    if (EditControl* control = keyTarget()) {
        control->input(message);
        return true;
    }
    return false;
}

bool Shell::keyUp(const Message& message)
{
    // The exchange clears the flag on an Alt release even when there is no menu bar to open.
    if (message.wParam == key::Alt && std::exchange(altAlone, false) && bar.exists()) {
        bar.openByKeyboard();
        return true;
    }
    // The control is not sent the release, but the program must not see one whose press it never
    // got.
    return keyTarget() != nullptr;
}

void Shell::layout()
{
    for (Overlay* overlay : overlays)
        overlay->layout(clientRect());
    redraw(clientRect());
}

void Shell::reset()
{
    // Cancelled from a copy with the list already empty: a close() called meanwhile finds nothing,
    // so it neither disturbs this loop nor redraws a window that is going away.
    const std::vector<Overlay*> open = overlays;
    overlays.clear();
    for (Overlay* overlay : open)
        overlay->cancel();
    for (EditControl* control : edits)
        control->windowGone();
    edits.clear();
    focused = nullptr;
    pressedEdit = nullptr;
    press = Press::None;
    keyboard = false;
    altAlone = false;
    bar.destroy();
}

std::string Shell::clipboardText() { return win.clipboardText(); }

void Shell::setClipboardText(const std::string& text) { win.setClipboardText(text); }

} // namespace platform
