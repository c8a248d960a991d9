/*
 * Keeps a tree of menu items in which each sub-menu is owned by the item that opens it. Changes by
 * position act on this menu alone, while check marks are found by id through the whole tree.
 */
#include "platform/shell/menu.h"

namespace platform {

void Menu::append(std::uint32_t id, const char* text)
{
    Item item;
    item.id = id;
    item.text = text ? text : "";
    items.push_back(std::move(item));
}

void Menu::appendSeparator()
{
    Item item;
    item.separator = true;
    items.push_back(std::move(item));
}

// The sub-menu lives on the heap, so the reference stays valid while items grows; it ends when the
// item is removed or the menu cleared.
Menu& Menu::appendSubmenu(const char* text)
{
    Item item;
    item.text = text ? text : "";
    item.submenu = std::make_unique<Menu>();
    items.push_back(std::move(item));
    return *items.back().submenu;
}

bool Menu::remove(std::size_t position)
{
    if (position >= items.size())
        return false;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

// Searches depth first and returns the first match. Separators are skipped because their id is 0,
// and an item with a sub-menu is not matched itself, only searched.
template <class Self>
auto Menu::find(Self& menu, std::uint32_t id) -> decltype(&menu.items.front())
{
    for (auto& item : menu.items) {
        if (!item.separator && !item.submenu && item.id == id)
            return &item;
        if (item.submenu) {
            if (auto* inner = find(*item.submenu, id))
                return inner;
        }
    }
    return nullptr;
}

bool Menu::check(std::uint32_t id, bool checked)
{
    Item* item = find(*this, id);
    if (!item)
        return false;
    item->checked = checked;
    return true;
}

bool Menu::isChecked(std::uint32_t id) const
{
    const Item* item = find(*this, id);
    return item && item->checked;
}

std::string Menu::text(std::size_t position) const
{
    return position < items.size() ? items[position].text : std::string();
}

Menu* Menu::submenu(std::size_t position) const
{
    return position < items.size() ? items[position].submenu.get() : nullptr;
}

} // namespace platform
