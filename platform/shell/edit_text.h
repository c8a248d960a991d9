#pragma once
// One line of UTF-8 text being edited: the caret and the selection's other end (the anchor)
// are byte offsets, always on character boundaries. Typing replaces the selection.
#include <cstddef>
#include <string>

namespace platform {

class EditText {
public:
    const std::string& text() const { return chars; }
    // The whole new text, selected (typing replaces it, an arrow key keeps it).
    void setText(const std::string& text);

    std::size_t caret() const { return caretAt; }
    std::size_t anchor() const { return anchorAt; }
    bool hasSelection() const { return caretAt != anchorAt; }
    std::size_t selectionStart() const { return caretAt < anchorAt ? caretAt : anchorAt; }
    std::size_t selectionEnd() const { return caretAt < anchorAt ? anchorAt : caretAt; }
    std::string selectedText() const;

    // Moves the caret to offset (snapped back to a character boundary); extend keeps the
    // anchor, otherwise the selection collapses there.
    void moveTo(std::size_t offset, bool extend);
    // One character, or one word (to the start of the next or previous word).
    void left(bool extend, bool word);
    void right(bool extend, bool word);
    void home(bool extend) { moveTo(0, extend); }
    void end(bool extend) { moveTo(chars.size(), extend); }
    void selectAll();

    // Replaces the selection with text; line breaks, tabs and other control characters are
    // left out, malformed UTF-8 becomes U+FFFD.
    void insert(const std::string& text);
    void backspace();
    void deleteForward();

    // The character boundaries next to offset.
    std::size_t next(std::size_t offset) const;
    std::size_t previous(std::size_t offset) const;

private:
    void eraseSelection();

    std::string chars;
    std::size_t caretAt = 0;
    std::size_t anchorAt = 0;
};

} // namespace platform
