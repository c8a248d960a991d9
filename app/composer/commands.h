#pragma once
// The composer's commands, as the menu bar's Command messages carry them, and the menu bar
// that offers them: File, Edit, Tools and Help, each a drop-down button.
#include <cstdint>

namespace platform {
class Menu;
class MenuBar;
}

namespace command {
constexpr std::uint32_t exit = 40002;
constexpr std::uint32_t open = 40012;
constexpr std::uint32_t saveAs = 40013;
constexpr std::uint32_t settings = 40015;
constexpr std::uint32_t newEmpty = 40018;
constexpr std::uint32_t save = 40019;
constexpr std::uint32_t saveNewVersion = 40020;
constexpr std::uint32_t about = 40027;
constexpr std::uint32_t help = 40028;
constexpr std::uint32_t liveact = 40029;
constexpr std::uint32_t songProperties = 40033;
constexpr std::uint32_t exportWav = 40034;
constexpr std::uint32_t undo = 40040;
constexpr std::uint32_t redo = 40041;
// File > New > the templates, in the order of their file names; at most 100, so that none
// takes an id of the loop menu (40300 on).
constexpr std::uint32_t firstTemplate = 40200;
constexpr std::uint32_t templateLimit = 100;
// The drop-down buttons of the menu bar, by which their menus are fetched again.
constexpr std::uint32_t fileButton = 40022;
constexpr std::uint32_t toolsButton = 40014;
constexpr std::uint32_t editButton = 40042;
constexpr std::uint32_t helpButton = 40024;
} // namespace command

// Puts the four buttons with their menus on the menu bar, with the desktop's shortcuts shown:
//   File   New > Empty (Ctrl+N), Open... (Ctrl+O), Save (Ctrl+S), Save as... (Ctrl+Shift+S),
//          Save new version, Export to WAV (Ctrl+E), Exit (Ctrl+Q)
//   Edit   Undo (Ctrl+Z), Redo (Ctrl+Shift+Z; Ctrl+Y works too)
//   Tools  Liveact, Settings, Song Properties
//   Help   Help, About
void buildMenuBar(platform::MenuBar& bar);
// File > New, where the templates go after "Empty".
platform::Menu* newSongMenu(platform::MenuBar& bar);
