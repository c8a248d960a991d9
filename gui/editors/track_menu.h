#pragma once
// The menu of a track's row in the pattern editor (a right-click on its label), one row each:
// the item's id and its label. Rename comes first, as a right-click renamed before the menu
// existed; Mute and Solo show a check mark when on; Pan is a sub-menu of fixed places, the one
// the track stands at checked (the instrument dialog's slider sets any other).
#include <cstdint>

namespace track_menu {

enum class Item : std::uint32_t { Rename = 1, Mute, Solo, Pan };

struct Row {
    Item item;
    const char* label;
};

struct PanPlace {
    const char* label;
    float pan;
};

constexpr Row rows[] = {
    {Item::Rename, "Rename"},
    {Item::Mute, "Mute"},
    {Item::Solo, "Solo"},
    {Item::Pan, "Pan"},
};

constexpr PanPlace panPlaces[] = {
    {"Left", -1.0f}, {"Half left", -0.5f}, {"Centre", 0.0f}, {"Half right", 0.5f}, {"Right", 1.0f},
};
// The pan places' ids: panFirst + their index.
constexpr std::uint32_t panFirst = 100;

} // namespace track_menu
