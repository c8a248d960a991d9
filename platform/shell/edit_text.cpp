/*
 * Holds the editing rules for one line of UTF-8, with a caret and an anchor that are equal when
 * nothing is selected. Insertion and both deletions go through eraseSelection(), which leaves the
 * two together. Movement steps through next() and previous(), so a character of several bytes is
 * not split.
 */
#include "platform/shell/edit_text.h"

#include "platform/utf8.h"

namespace platform {
namespace {

// Bytes after the first in a UTF-8 character have the top bits 10: 0xA9 in C3 A9 is one, 0xC3 is
// not.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

void EditText::setText(const std::string& text)
{
    chars.clear();
    // Both offsets are reset before insert(), whose erase would throw on a start beyond the now
    // empty string.
    caretAt = anchorAt = 0;
    insert(text);
    anchorAt = 0;
}

std::string EditText::selectedText() const
{
    return chars.substr(selectionStart(), selectionEnd() - selectionStart());
}

std::size_t EditText::next(std::size_t offset) const
{
    if (offset >= chars.size())
        return chars.size();
    ++offset;
    while (offset < chars.size() && continuation(chars[offset]))
        ++offset;
    return offset;
}

std::size_t EditText::previous(std::size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && continuation(chars[offset]))
        --offset;
    return offset;
}

void EditText::moveTo(std::size_t offset, bool extend)
{
    if (offset > chars.size())
        offset = chars.size();
    while (offset > 0 && offset < chars.size() && continuation(chars[offset]))
        --offset;
    caretAt = offset;
    if (!extend)
        anchorAt = offset;
}

void EditText::left(bool extend, bool word)
{
    // A plain arrow only collapses the selection to its edge; a word move starts from the caret
    // even with a selection.
    if (hasSelection() && !extend && !word) {
        moveTo(selectionStart(), false);
        return;
    }
    std::size_t at = previous(caretAt);
    if (word) {
        // In "ab cd" from offset 5, this steps to 4 and stops at 3, where a space precedes; from 3
        // it skips the space and reaches 0.
        while (at > 0 && chars[at] == ' ')
            at = previous(at);
        while (at > 0 && chars[previous(at)] != ' ')
            at = previous(at);
    }
    moveTo(at, extend);
}

void EditText::right(bool extend, bool word)
{
    if (hasSelection() && !extend && !word) {
        moveTo(selectionEnd(), false);
        return;
    }
    std::size_t at = word ? caretAt : next(caretAt);
    if (word) {
        // In "ab cd" from 0, the word ends at 2 and the space is skipped, giving 3.
        while (at < chars.size() && chars[at] != ' ')
            at = next(at);
        while (at < chars.size() && chars[at] == ' ')
            at = next(at);
    }
    moveTo(at, extend);
}

void EditText::selectAll()
{
    anchorAt = 0;
    caretAt = chars.size();
}

void EditText::eraseSelection()
{
    const std::size_t start = selectionStart();
    chars.erase(start, selectionEnd() - start);
    caretAt = anchorAt = start;
}

void EditText::insert(const std::string& text)
{
    std::string clean;
    // decodeUtf8 advances p. Reading from c_str() ends the text at its first null byte.
    for (const char* p = text.c_str(); *p;) {
        const std::uint32_t cp = decodeUtf8(p);
        if (cp < 0x20 || cp == 0x7F)
            continue;
        char bytes[4];
        clean.append(bytes, encodeUtf8(cp, bytes));
    }
    eraseSelection();
    chars.insert(caretAt, clean);
    caretAt += clean.size();
    anchorAt = caretAt;
}

void EditText::backspace()
{
    // Without a selection, the previous character becomes one; at offset 0 both ends stay equal
    // and nothing is erased.
    if (!hasSelection())
        anchorAt = previous(caretAt);
    eraseSelection();
}

void EditText::deleteForward()
{
    if (!hasSelection())
        anchorAt = next(caretAt);
    eraseSelection();
}

} // namespace platform
