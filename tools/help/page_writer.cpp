/*
 * Builds the help page as text on a stream in one pass, from the doctype to the closing tags.
 * writePage goes through the sections twice, first for the linked contents and then for the
 * bodies, where each section's part value decides whether the menu table, the key table or the
 * tools follow its text and figures. Labels, shortcuts, captions and command-line texts pass
 * through escaped, while section texts and command help are written as they stand and so must
 * already be HTML. A menu item without text ends the page early with false and a reason in
 * problem.
 */
#include "tools/help/page_writer.h"

#include "app/cli/command.h"
#include "app/composer/command_table.h"
#include "platform/shell/menu_bar.h"
#include "tools/help/help_text.h"

namespace help {

namespace {

// In a raw string the CSS needs no escapes, but the text must not contain a closing parenthesis
// followed directly by a double quote, which would end it. The pixelated rule keeps figures sharp
// at the doubled size writeFigures gives them.
constexpr const char* style = R"(body { font-family: sans-serif; max-width: 46em; margin: 1em auto; padding: 0 1em;
       line-height: 1.45; color: #222; }
h1 { margin-bottom: 0.2em; }
h2 { border-bottom: 1px solid #ccc; margin-top: 2em; }
nav ul { columns: 2; }
figure { margin: 1em 0; }
figure img { image-rendering: pixelated; border: 1px solid #888; }
figcaption { font-size: 90%; color: #555; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
kbd { border: 1px solid #aaa; border-radius: 3px; padding: 0 0.2em; background: #f4f4f4; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
dt { font-weight: bold; })";

// What a menu item does: its command row's help.
const char* textOf(std::uint32_t id)
{
    const CommandRow* row = commandRow(id);
    // An unknown id, a null help and an empty help all come back as null, so writeItems has one
    // case to test.
    return row && row->help && *row->help ? row->help : nullptr;
}

// One menu's items, deepest first under their sub-menu's name; false for an item without text.
bool writeItems(std::ostream& out, const platform::Menu& menu, const std::string& path, std::string& problem)
{
    for (std::size_t i = 0; i < menu.count(); ++i) {
        const platform::Menu::Item& item = menu.item(i);
        if (item.separator)
            continue;
        // path is already HTML and ends in its separator, so only the item's own text is escaped
        // here. Under "File &gt; ", an item "Save" becomes "File &gt; Save".
        const std::string name = path + escaped(item.text);
        if (item.submenu) {
            // A sub-menu gets no row of its own, and its id is not looked up; its name appears
            // only in front of its items, which stand where the sub-menu does.
            if (!writeItems(out, *item.submenu, name + " &gt; ", problem))
                return false;
            continue;
        }
        const char* text = textOf(item.id);
        if (!text) {
            problem = "the menu item \"" + item.text + "\" (" + std::to_string(item.id) + ") has no text";
            return false;
        }
        out << "<tr><td>" << name << "</td><td>";
        if (!item.shortcut.empty())
            out << "<kbd>" << escaped(item.shortcut) << "</kbd>";
        out << "</td><td>" << text << "</td></tr>\n";
    }
    return true;
}

bool writeMenus(std::ostream& out, platform::MenuBar& menus, std::string& problem)
{
    out << "<table>\n<tr><th>Menu item</th><th>Keys</th><th>What it does</th></tr>\n";
    for (std::size_t b = 0; b < menus.buttonCount(); ++b)
        if (!writeItems(out, menus.menuAt(b), escaped(menus.buttonLabel(b)) + " &gt; ", problem))
            return false;
    out << "</table>\n";
    return true;
}

// Every key of the command table, with its menu item (if any) and what it does; then the keys
// of the menus, boxes and dialogs.
void writeKeys(std::ostream& out)
{
    out << "<table>\n<tr><th>Keys</th><th>What they do</th></tr>\n";
    for (const CommandRow& row : commandRows()) {
        const std::string keys = keysText(row);
        if (keys.empty())
            continue;
        const std::string where = menuPath(row);
        // Unlike in the menu table, a command without help is no failure here and leaves its
        // description empty.
        out << "<tr><td><kbd>" << escaped(keys) << "</kbd></td><td>" << (where.empty() ? "" : escaped(where) + ": ")
            << (row.help ? row.help : "") << "</td></tr>\n";
    }
    // This calls the function keys(); the string of the same name went out of scope with the loop
    // above.
    for (const KeyText& k : keys())
        out << "<tr><td><kbd>" << escaped(k.keys) << "</kbd></td><td>" << k.html << "</td></tr>\n";
    out << "</table>\n";
}

void writeTools(std::ostream& out)
{
    for (const cli::Command* command : cli::commands()) {
        const std::string name = command->name;
        out << "<h3 id=\"tool-" << name << "\">velotune " << name << "</h3>\n";
        // The summary as a sentence: "render a song ..." becomes "Render a song ...".
        std::string summary = command->summary;
        // Only a to z are changed, so a summary starting with a capital, a digit or a non-ASCII
        // letter stays as it is.
        if (!summary.empty() && summary[0] >= 'a' && summary[0] <= 'z')
            summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
        // The full stop is added here, so the summary itself should come without one.
        out << "<p>" << escaped(summary) << ".</p>\n";
        out << "<pre>Usage: velotune " << escaped(command->synopsis) << "\n\n" << escaped(command->details) << "</pre>\n";
    }
}

void writeFigures(std::ostream& out, const Section& section, std::span<const Picture> pictures)
{
    for (const Figure& figure : figures()) {
        // Comparing through a std::string compares the characters, where two char pointers would
        // be compared by address.
        if (std::string(figure.section) != section.id)
            continue;
        for (const Picture& picture : pictures) {
            // A figure whose picture was not passed in is left out without an error, and a picture
            // no figure names does not appear.
            if (picture.name != figure.name)
                continue;
            out << "<figure><img src=\"images/" << escaped(picture.name) << ".png\" width=\"" << 2 * picture.width
                << "\" height=\"" << 2 * picture.height << "\" alt=\"" << escaped(figure.caption)
                << "\"><figcaption>" << escaped(figure.caption) << "</figcaption></figure>\n";
        }
    }
}

} // namespace

std::string escaped(const std::string& text)
{
    std::string out;
    // Each source character is looked at once, so the ampersands added here are not escaped again.
    // Escaping a finished result would be: "&lt;" would turn into "&amp;lt;". Single quotes stay,
    // so attributes holding such text need double quotes.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool writePage(std::ostream& out, platform::MenuBar& menus, std::span<const Picture> pictures, std::string& problem)
{
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        << "<title>Velotune help</title>\n<style>\n"
        << style << "\n</style>\n</head>\n<body>\n<h1>Velotune help</h1>\n<nav>\n<ul>\n";
    for (const Section& section : sections())
        out << "<li><a href=\"#" << section.id << "\">" << section.title << "</a></li>\n";
    out << "</ul>\n</nav>\n";
    for (const Section& section : sections()) {
        out << "<section id=\"" << section.id << "\">\n<h2>" << section.title << "</h2>\n" << section.html << "\n";
        writeFigures(out, section, pictures);
        switch (section.part) {
        // On failure the stream already holds everything up to the item at fault, with its table
        // still open, so the caller must not use what was written.
        case Generated::Menus:
            if (!writeMenus(out, menus, problem))
                return false;
            break;
        case Generated::Keys: writeKeys(out); break;
        case Generated::Tools: writeTools(out); break;
        case Generated::None: break;
        }
        out << "</section>\n";
    }
    out << "</body>\n</html>\n";
    return true;
}

} // namespace help
