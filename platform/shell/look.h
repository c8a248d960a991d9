#pragma once
// The handheld shell's plain look, shared by the menu bar, menus, boxes, dialogs and the edit
// control: white paper, light grey bars and buttons, black text in Arial (Liberation Sans)
// with 12-pixel characters, one-pixel black borders; what is pressed or highlighted is shown
// inverted (white on black). Everything is drawn pixel-exact, so the headless window and the
// real one show the same pixels.
#include "platform/draw/device_context.h"

#include <string>
#include <vector>

namespace platform::look {

constexpr Colour paper = rgb(255, 255, 255);
constexpr Colour face = rgb(224, 224, 224);
constexpr Colour ink = rgb(0, 0, 0);
constexpr Colour shadow = rgb(128, 128, 128);

// The menu bar strip at the bottom of the window, as on the handheld.
constexpr std::int32_t menuBarHeight = 26;
// A dialog's or a box's caption bar.
constexpr std::int32_t captionHeight = 22;

// The dialog font: Arial, 12-pixel characters; and its bold cut for captions.
const Font& font();
const Font& boldFont();
// Height of a line of the dialog font.
std::int32_t lineHeight();
// Height of a push button, a drop-down list's box and an edit field: a line and some air.
std::int32_t controlHeight();

// A rectangle with a one-pixel border, filled.
void frame(DeviceContext& dc, const Rect& rect, Colour border, Colour fill);
// One line of text in box, vertically centred.
void text(DeviceContext& dc, const char* text, const Rect& box, DeviceContext::Align align, Colour colour,
          const Font& font = look::font());
// The dotted outline of the control that has the keyboard.
void focusFrame(DeviceContext& dc, const Rect& rect);
// A push button: grey face, black border (two pixels for the default button), centred label;
// pressed, it is inverted.
void pushButton(DeviceContext& dc, const Rect& rect, const char* label, bool pressed, bool isDefault,
                bool focused);
// A caption bar: grey, the caption in bold at the left, a line below.
void captionBar(DeviceContext& dc, const Rect& rect, const char* caption);

// Small glyphs, placed by their top-left corner.
enum class Glyph { Check, ArrowDown, ArrowUp, ArrowRight, Folder };
std::int32_t glyphWidth(Glyph glyph);
std::int32_t glyphHeight(Glyph glyph);
void glyph(DeviceContext& dc, Glyph glyph, std::int32_t x, std::int32_t y, Colour colour);

// Text laid out for a width: broken into lines at the line feeds and, where a line is too long,
// after the last blank that fits (a word longer than the width is broken between characters).
std::vector<std::string> wrapText(const Font& font, const char* text, std::int32_t width);
// The end of text that fits the width, after "..." when the start had to go.
std::string elideStart(const Font& font, const std::string& text, std::int32_t width);

} // namespace platform::look
