#pragma once
// A single-line edit field as the user sees it: a white box with a black border, the text in
// the dialog font, the caret (a one-pixel line) and the selection (inverted) while it has the
// keyboard, scrolled sideways so that the caret stays in view. It takes the user's input:
//  - typed text (TextInput) replaces the selection;
//  - Left, Right (Ctrl: by word), Home, End, with Shift to select; Backspace, Delete;
//    Ctrl+A selects all, Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes (the desktop clipboard;
//    the first line of it);
//  - the stylus places the caret, and a drag selects (scrolling past the edges);
//  - Return and Escape change nothing: they are the owner's, who hears of them.
// Used by the window's edit controls (edit_control.h) and by dialogs.
#include "platform/draw/draw_types.h"
#include "platform/messages.h"
#include "platform/shell/edit_text.h"

namespace platform {

class DeviceContext;
class Shell;

enum class EditKey { None, Enter, Escape };

class EditField {
public:
    const Rect& rect() const { return box; }
    void setRect(const Rect& rect);
    const std::string& text() const { return content.text(); }
    void setText(const std::string& text);
    const EditText& editText() const { return content; }
    bool focused() const { return hasFocus; }
    void setFocused(bool focused) { hasFocus = focused; }
    // How far the text is scrolled to the left, in pixels.
    std::int32_t scrolled() const { return scroll; }

    void draw(DeviceContext& dc) const;
    // Returns Enter or Escape for those keys (which change nothing), else None. The shell
    // holds the clipboard.
    EditKey input(const Message& message, Shell& shell);

private:
    Rect textBox() const;
    std::int32_t offsetX(std::size_t offset) const;
    std::size_t offsetAt(std::int32_t x) const;
    void keepCaretInView();
    EditKey key(std::uint32_t key, std::intptr_t lParam, Shell& shell);

    Rect box;
    EditText content;
    bool hasFocus = false;
    bool dragging = false;
    std::int32_t scroll = 0;
};

} // namespace platform
