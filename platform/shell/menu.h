#pragma once
// A menu: items with command ids and texts, separators, check marks and sub-menus. The program
// builds it, changes it at run time (adds, removes, checks items, reads their texts back) and
// shows it from the menu bar (menu_bar.h) or as a pop-up at a point (menu_tracker.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Menu {
public:
    struct Item {
        std::uint32_t id = 0;
        std::string text;
        bool separator = false;
        bool checked = false;
        // The menu that opens from this item, owned by it; null for a plain item.
        std::unique_ptr<Menu> submenu;
    };

    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void append(std::uint32_t id, const char* text);
    void appendSeparator();
    // A new item with a sub-menu; returns the sub-menu to fill.
    Menu& appendSubmenu(const char* text);
    // False for a position past the end.
    bool remove(std::size_t position);
    void clear() { items.clear(); }

    // Sets or clears the check mark of the item with this id, here or in a sub-menu; false when
    // there is none.
    bool check(std::uint32_t id, bool checked);
    bool isChecked(std::uint32_t id) const;

    std::size_t count() const { return items.size(); }
    const Item& item(std::size_t position) const { return items[position]; }
    // The item's text, empty past the end.
    std::string text(std::size_t position) const;
    Menu* submenu(std::size_t position) const;

private:
    // The item with this id in menu or its sub-menus (const or not, as menu is).
    template <class Self>
    static auto find(Self& menu, std::uint32_t id) -> decltype(&menu.items.front());

    std::vector<Item> items;
};

} // namespace platform
