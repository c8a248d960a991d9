#pragma once
// The help page's words: its sections in order, the keys, and which screen pictures it knows.
// The pictures themselves, the menus with what each command does (the composer's command
// table) and the command-line tools' help (as `velotune COMMAND --help` prints it) are filled
// in by page_writer.h.
#include <span>

namespace help {

// A section: its anchor, its heading and its text (HTML). A section with a generated part
// names it; the part follows the text.
enum class Generated { None, Menus, Keys, Tools };

struct Section {
    const char* id;
    const char* title;
    const char* html;
    Generated part = Generated::None;
};

// A picture the page knows, by the file name the generator is given (without ".png"): the
// section it shows and what it shows.
struct Figure {
    const char* name;
    const char* section;
    const char* caption;
};

struct KeyText {
    const char* keys;
    const char* html;
};

std::span<const Section> sections();
std::span<const Figure> figures();
std::span<const KeyText> keys();

} // namespace help
