#pragma once
// Writes the help page (one HTML file, no script, no outside resource): a table of contents,
// the sections of help_text.h with their pictures, the menus as the composer builds them (every
// item with its shortcut and what it does), the keys, and each command-line tool with its
// help as `velotune COMMAND --help` prints it.
#include <ostream>
#include <span>
#include <string>

namespace platform {
class MenuBar;
}

namespace help {

// A picture in the page's images/ folder: its name (without ".png") and size in pixels; the
// page shows it twice as large, pixels kept square.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
};

// False, with the reason, when a menu item has no command row with a help text
// (app/composer/command_table.cpp).
bool writePage(std::ostream& out, platform::MenuBar& menus, std::span<const Picture> pictures, std::string& problem);

// Text made safe for HTML.
std::string escaped(const std::string& text);

} // namespace help
