// make_manual IN OUT: writes the manual page OUT from IN (desktop/velotune.1.in with the version
// written in), putting the composer's command table where IN asks for it:
//   .\" command table: menus   the menu bar's menus and their items, as one sentence
//   .\" command table: keys    every key of the table with the menu item or what it does
// so that the manual page says what the menus and keys are, never what they were.
#include "app/composer/command_table.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& problem)
{
    std::fprintf(stderr, "make_manual: %s\n", problem.c_str());
    return 1;
}

// Text for roff: a hyphen as \-, a backslash as \e; HTML tags left out and its entities as
// plain characters.
std::string roffText(const std::string& html)
{
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end;
            continue;
        }
        if (c == '&') {
            const std::size_t end = html.find(';', i);
            const std::string entity = html.substr(i, end == std::string::npos ? 1 : end - i + 1);
            if (entity == "&gt;")
                out += '>';
            else if (entity == "&lt;")
                out += '<';
            else if (entity == "&amp;")
                out += '&';
            else if (entity == "&ldquo;" || entity == "&rdquo;" || entity == "&quot;")
                out += '"';
            else
                out += entity;
            i += entity.size() - 1;
            continue;
        }
        if (c == '-')
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    return out;
}

std::string label(const char* text)
{
    std::string s = text;
    if (s.size() > 3 && s.compare(s.size() - 3, 3, "...") == 0)
        s.resize(s.size() - 3);
    return s;
}

std::string menusSentence()
{
    std::string text = "The menu bar at the bottom holds ";
    bool firstMenu = true;
    std::size_t count = 0;
    for (const MenuRow& menu : menuRows())
        count += menu.parent == MenuName::None;
    std::size_t shown = 0;
    for (const MenuRow& menu : menuRows()) {
        if (menu.parent != MenuName::None)
            continue;
        ++shown;
        if (!firstMenu)
            text += shown == count ? " and " : ", ";
        firstMenu = false;
        text += std::string(menu.label) + " (";
        bool firstItem = true;
        const MenuRow* openedSub = nullptr;
        for (const CommandRow& row : commandRows()) {
            const char* item = nullptr;
            if (row.menu == menu.name) {
                item = row.label;
            } else {
                for (const MenuRow& sub : menuRows())
                    if (sub.name == row.menu && sub.parent == menu.name && openedSub != &sub)
                        item = (openedSub = &sub)->label;
            }
            if (!item)
                continue;
            text += (firstItem ? "" : ", ") + label(item);
            firstItem = false;
        }
        text += ")";
    }
    return roffText(text + ".");
}

std::string keysSection()
{
    std::string text;
    for (const CommandRow& row : commandRows()) {
        if (row.keys[0].empty())
            continue;
        const std::string keys = keysText(row);
        const std::string where = menuPath(row);
        std::string what = roffText(row.help);
        if (!what.empty())
            what[0] = static_cast<char>(what[0] >= 'a' && what[0] <= 'z' ? what[0] - 'a' + 'A' : what[0]);
        text += ".TP\n.B " + roffText(keys) + "\n" + (where.empty() ? "" : roffText(where) + ": ") + what + ".\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: make_manual IN OUT");
    std::ifstream in(argv[1]);
    if (!in)
        return fail(std::string(argv[1]) + ": cannot be read");
    std::ostringstream page;
    bool menus = false;
    bool keys = false;
    for (std::string line; std::getline(in, line);) {
        if (line == ".\\\" command table: menus") {
            page << menusSentence() << "\n";
            menus = true;
        } else if (line == ".\\\" command table: keys") {
            page << keysSection();
            keys = true;
        } else {
            page << line << "\n";
        }
    }
    if (!menus || !keys)
        return fail(std::string(argv[1]) + ": has no place for the menus or the keys");
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    if (!out.flush())
        return fail(std::string(argv[2]) + ": could not be written");
    return 0;
}
