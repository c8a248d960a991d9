/*
 * Ties an edit field to a window's shell: the field keeps the text and caret, while this class
 * attaches it, asks for repaints and passes Return and Escape to the owner. A null home means it
 * is in no window; placing, showing and setting text still work then and take effect at create().
 */
#include "platform/shell/edit_control.h"

#include "platform/shell/shell.h"
#include "platform/window.h"

namespace platform {

EditControl::~EditControl() { destroy(); }

bool EditControl::create(Window& window)
{
    if (home || !window.exists())
        return false;
    home = &window.shell();
    home->attach(*this);
    if (visible)
        home->redraw(field.rect());
    return true;
}

void EditControl::destroy()
{
    if (!home)
        return;
    Shell* leaving = home;
    // shown() depends on home, so it is asked before home is cleared.
    const bool wasShown = shown();
    leaving->detach(*this);
    home = nullptr;
    if (wasShown)
        leaving->uncover(Region(field.rect()));
}

void EditControl::windowGone()
{
    // With home cleared, a later destroy(), the destructor's included, returns at once and does
    // not call the shell.
    home = nullptr;
    field.setFocused(false);
}

void EditControl::setRect(const Rect& rect)
{
    const Rect old = field.rect();
    field.setRect(rect);
    if (shown()) {
        // Moving from x = 0 to x = 10 at the same size uncovers just the 10-pixel strip left
        // behind.
        Region gone(old);
        gone.subtract(rect);
        home->uncover(gone);
        home->redraw(rect);
    }
}

void EditControl::setVisible(bool show)
{
    if (show == visible)
        return;
    visible = show;
    if (!home)
        return;
    if (show) {
        home->redraw(field.rect());
    } else {
        if (home->focus() == this)
            home->takeFocus();
        home->uncover(Region(field.rect()));
    }
    home->updateTextInput();
}

void EditControl::setText(const char* text)
{
    field.setText(text ? text : "");
    if (shown())
        home->redraw(field.rect());
}

void EditControl::focus()
{
    if (home)
        home->setFocus(this);
}

void EditControl::showKeyboard()
{
    if (home)
        home->showKeyboard(true);
}

void EditControl::hideKeyboard()
{
    if (home)
        home->showKeyboard(false);
}

void EditControl::input(const Message& message)
{
    if (!home)
        return;
    Shell& shell = *home;
    if (message.id == msg::LeftButtonDown && shell.focus() != this)
        shell.setFocus(this);
    const EditKey key = field.input(message, shell);
    // The repaint comes before the hooks, and no member is used once a hook returns.
    shell.redraw(field.rect());
    // The owner may hide the control, move the focus or open a menu from here.
    if (key == EditKey::Enter && hooks)
        hooks->onEnter();
    else if (key == EditKey::Escape && hooks)
        hooks->onEscape();
}

} // namespace platform
