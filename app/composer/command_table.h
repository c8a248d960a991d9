#pragma once
// The composer's commands, one row each: its id, the menu it stands in and where, its label,
// the keys that run it and what it does. The menu bar, the key handling, the shortcuts the
// menus show, the help page (tools/help) and the manual page (desktop/) all read this table;
// a new command is a new row in command_table.cpp and nothing else.
//
// The ids are the numbers the menu bar's Command messages carry (a scripted session's
// `command ID` too), so they stay what they are. Commands that are only keys (Space, the
// arrows, Escape) are rows without a menu.
#include <cstdint>
#include <span>
#include <string>

class Application;

namespace platform {
class Menu;
class MenuBar;
} // namespace platform

enum class CommandId : std::uint32_t {
    Exit = 40002,
    Open = 40012,
    SaveAs = 40013,
    Settings = 40015,
    NewEmpty = 40018,
    Save = 40019,
    SaveNewVersion = 40020,
    About = 40027,
    Help = 40028,
    Liveact = 40029,
    SongProperties = 40033,
    ExportWav = 40034,
    Undo = 40040,
    Redo = 40041,
    Cut = 40060,
    Copy = 40061,
    Paste = 40062,
    Delete = 40063,
    SelectAll = 40064,
    DuplicatePattern = 40065,
    TransposeUp = 40066,
    TransposeDown = 40067,
    OctaveUp = 40068,
    OctaveDown = 40069,
    Record = 40070,
    // Keys of the main window without a menu item.
    PlayOrStop = 40500,
    ScrollLeft = 40501,
    ScrollRight = 40502,
    ScrollUp = 40503,
    ScrollDown = 40504,
    CloseOrExit = 40505,
};

// File > New > the templates, in the order of their file names, take the ids from 40200 on;
// at most 100, so that none takes an id of the playlist's loop menu (40300 on).
namespace template_command {
constexpr std::uint32_t first = 40200;
constexpr std::uint32_t limit = 100;
} // namespace template_command

// The menus of the menu bar, and the sub-menus in them.
enum class MenuName { None, File, FileNew, Edit, Tools, Help };

struct MenuRow {
    MenuName name;
    // The menu it is a sub-menu of; None for a drop-down button of the bar.
    MenuName parent;
    // A button's id, by which its menu is fetched again; 0 for a sub-menu.
    std::uint32_t buttonId;
    const char* label;
};

// A key that runs a command: the key code (platform::key; letters as 'A' to 'Z') with Control
// and Shift as they must be held. Alt is never part of one.
struct KeyChord {
    std::uint32_t key = 0;
    bool control = false;
    bool shift = false;

    constexpr bool empty() const { return key == 0; }
};

struct CommandRow {
    CommandId id;
    // The menu it stands in (None: a key only), and a separator line above it.
    MenuName menu;
    bool separatorBefore;
    const char* label;
    // The keys that run it; the first is the shortcut its menu item shows.
    KeyChord keys[2];
    // Whether a held key runs it again at each repeat (the arrows); else once per press.
    bool repeats;
    void (*run)(Application&);
    // What it does, for the help page (HTML).
    const char* help;
};

std::span<const CommandRow> commandRows();
std::span<const MenuRow> menuRows();
// The row of an id; null for an id that is no row's (a template, a loop command).
const CommandRow* commandRow(std::uint32_t id);
// The row a key press runs; null for none. With Shift held a chord with Shift wins, and a
// Control chord without it is taken when there is none (Ctrl+Shift+O opens, as Ctrl+O does).
const CommandRow* commandForKey(std::uint32_t key, bool control, bool shift, bool alt);
// How a chord is written in menus and on the help page: "Ctrl+Shift+S", "Space".
std::string chordText(const KeyChord& chord);
// Every key of a row, as the help page and the manual page list them: "Ctrl+Shift+Z, Ctrl+Y".
std::string keysText(const CommandRow& row);
// A row's place in the menus, its label without a trailing "...": "File > New > Empty"; empty
// for a key alone.
std::string menuPath(const CommandRow& row);

// Puts the menus of the table on the menu bar, each row an item with its shortcut shown.
void buildMenuBar(platform::MenuBar& bar);
// A drop-down button's menu; null when the bar has none.
platform::Menu* barMenu(platform::MenuBar& bar, MenuName menu);
// File > New, where the templates go after "Empty".
platform::Menu* newSongMenu(platform::MenuBar& bar);
