/*
 * Draws a single line of text with its caret and selection, and turns keys, typed text and stylus
 * messages into edits of an EditText. Input changes the caret or text first and then brings the
 * scroll position up to date; drawing and stylus hits both rely on that scroll. Widths are
 * measured on prefixes of the text, so byte offsets and pixels convert through the same font.
 */
#include "platform/shell/edit_field.h"

#include "platform/shell/look.h"
#include "platform/shell/shell.h"
#include "platform/utf8.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// Limits a context's clip region to a rectangle, and puts the old one back afterwards.
class ClipTo {
public:
    ClipTo(DeviceContext& dc, const Region& area) : dc(dc), had(dc.getClip(before))
    {
        // The new clip is cut to the old one, so a caller's narrower clip still holds while this
        // object lives.
        Region limited = area;
        if (had)
            limited.intersect(before);
        dc.selectClip(&limited);
    }
    ~ClipTo() { dc.selectClip(had ? &before : nullptr); }
    ClipTo(const ClipTo&) = delete;
    ClipTo& operator=(const ClipTo&) = delete;

private:
    DeviceContext& dc;
    // Must stay declared ahead of had: members are initialised in declaration order, and had's
    // initialiser fills before through getClip.
    Region before;
    bool had;
};

// The first line of the clipboard: a paste never brings a line break into one line of text.
std::string firstLine(const std::string& text)
{
    // Without a line break the search gives npos, and substr then returns the whole text.
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

void EditField::setRect(const Rect& rect)
{
    box = rect;
    keepCaretInView();
}

void EditField::setText(const std::string& text)
{
    content.setText(text);
    // EditText leaves the caret at the end of new text, so a text wider than the box shows its
    // end.
    scroll = 0;
    keepCaretInView();
}

// The border and padding take 3 pixels at each side and 1 above and below: a 100 x 20 box leaves
// 94 x 18 for text.
Rect EditField::textBox() const { return {box.x + 3, box.y + 1, box.w - 6, box.h - 2}; }

std::int32_t EditField::offsetX(std::size_t offset) const
{
    return look::font().textWidth(content.text().substr(0, offset).c_str());
}

std::size_t EditField::offsetAt(std::int32_t x) const
{
    // From window to text coordinates: with the box at x = 0 and scroll 10, a tap at 23 gives 23 -
    // 3 + 10 = 30.
    const std::int32_t wanted = x - textBox().x + scroll;
    std::size_t best = 0;
    std::int32_t bestDistance = std::abs(wanted);
    for (std::size_t at = 0; at < content.text().size();) {
        at = content.next(at);
        const std::int32_t distance = std::abs(offsetX(at) - wanted);
        // Stepping by content.next() keeps the result on a character boundary. A tie stays with
        // the earlier boundary, and a tap left of the text gives 0.
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

void EditField::keepCaretInView()
{
    // At least 1, so that a box narrower than its padding still gives usable limits.
    const std::int32_t width = std::max(1, textBox().w);
    const std::int32_t caretX = offsetX(content.caret());
    const std::int32_t textWidth = offsetX(content.text().size());
    if (caretX - scroll > width - 1)
        scroll = caretX - width + 1;
    if (caretX < scroll)
        scroll = caretX;
    // No blank beyond the text's end while text is scrolled out at the start.
    scroll = std::max(0, std::min(scroll, textWidth - width + 1));
}

void EditField::draw(DeviceContext& dc) const
{
    look::frame(dc, box, look::ink, look::paper);
    const Rect inside = textBox();
    if (inside.empty())
        return;
    const std::int32_t lineHeight = look::lineHeight();
    const std::int32_t top = inside.y + (inside.h - lineHeight) / 2;
    const Rect line{inside.x - scroll, inside.y, offsetX(content.text().size()) + 1, inside.h};
    const char* text = content.text().c_str();
    // Stays empty without focus or a selection; the plain region is then the whole inside and the
    // inverted pass is skipped.
    Rect selected;
    if (hasFocus && content.hasSelection()) {
        const std::int32_t from = inside.x - scroll + offsetX(content.selectionStart());
        const std::int32_t to = inside.x - scroll + offsetX(content.selectionEnd());
        selected = intersection({from, top, to - from, lineHeight}, inside);
    }
    {
        // The text is drawn twice at the same position, once outside the selection and once
        // inverted within it, so its letters do not shift as the selection grows. The block
        // restores the clip before the next ClipTo reads it; otherwise the two areas would not
        // overlap and the selection would stay blank.
        Region plain(inside);
        plain.subtract(selected);
        ClipTo clip(dc, plain);
        look::text(dc, text, line, DeviceContext::Align::Left, look::ink);
    }
    if (!selected.empty()) {
        ClipTo clip(dc, Region(selected));
        dc.fillRect(selected, Brush::solid(look::ink));
        look::text(dc, text, line, DeviceContext::Align::Left, look::paper);
    }
    if (hasFocus) {
        const std::int32_t x = inside.x - scroll + offsetX(content.caret());
        ClipTo clip(dc, Region(inside));
        dc.fillRect({x, top, 1, lineHeight}, Brush::solid(look::ink));
    }
}

EditKey EditField::key(std::uint32_t code, std::intptr_t lParam, Shell& shell)
{
    const bool shift = (lParam & keyflag::Shift) != 0;
    const bool control = (lParam & keyflag::Control) != 0;
    switch (code) {
    case key::Return: return EditKey::Enter;
    case key::Escape: return EditKey::Escape;
    case key::Left: content.left(shift, control); break;
    case key::Right: content.right(shift, control); break;
    case key::Home: content.home(shift); break;
    case key::End: content.end(shift); break;
    case key::Back: content.backspace(); break;
    case key::Delete: content.deleteForward(); break;
    // The letter codes act only with Control; ordinary letters arrive as TextInput.
    case 'A':
        if (control)
            content.selectAll();
        break;
    case 'C':
    case 'X':
        if (control && content.hasSelection()) {
            // The copy must come first, because inserting an empty string erases the selection.
            shell.setClipboardText(content.selectedText());
            if (code == 'X')
                content.insert("");
        }
        break;
    case 'V':
        if (control)
            content.insert(firstLine(shell.clipboardText()));
        break;
    default: break;
    }
    return EditKey::None;
}

EditKey EditField::input(const Message& message, Shell& shell)
{
    EditKey result = EditKey::None;
    switch (message.id) {
    case msg::KeyDown:
        result = key(static_cast<std::uint32_t>(message.wParam), message.lParam, shell);
        break;
    case msg::TextInput: {
        char bytes[4];
        // encodeUtf8 returns the byte count, which the string needs as bytes has no terminator.
        content.insert(std::string(bytes, encodeUtf8(static_cast<std::uint32_t>(message.wParam), bytes)));
        break;
    }
    case msg::LeftButtonDown: {
        const Point at = stylusPoint(message.lParam);
        dragging = true;
        // The press sets caret and anchor together; later moves extend from that anchor.
        content.moveTo(offsetAt(at.x), false);
        break;
    }
    case msg::MouseMove:
        if (dragging)
            content.moveTo(offsetAt(stylusPoint(message.lParam).x), true);
        break;
    case msg::LeftButtonUp:
        dragging = false;
        break;
    default: return EditKey::None;
    }
    // Messages that may move the caret or change the text end here; draw() is const and cannot
    // correct the scroll itself.
    keepCaretInView();
    return result;
}

} // namespace platform
