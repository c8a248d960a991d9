/*
 * Keeps the composer's commands in one constant table and derives the menus, the shortcut texts
 * and the key lookup from it. buildMenuBar() gives each item its row's id, by which commandRow()
 * finds the row again when the item is chosen. A key press goes through commandForKey() instead,
 * which searches by chord. Row order matters twice: it is the order of the menu items, and the
 * first row that matches a chord wins. A new command therefore needs a row in the right place with
 * an id and chords of its own.
 */
#include "app/composer/command_table.h"

#include "app/composer/application.h"
#include "platform/shell/menu_bar.h"
#include "platform/window.h"

namespace {

using platform::key::Down;
using platform::key::Escape;
using platform::key::Left;
using platform::key::Right;
using platform::key::Space;
using platform::key::Up;

// Letters are given as capitals: matches() compares the code with the pressed key without folding
// case, and chordText() prints it as it stands.
constexpr KeyChord ctrl(char letter) { return {static_cast<std::uint32_t>(letter), true, false}; }
constexpr KeyChord ctrlShift(char letter) { return {static_cast<std::uint32_t>(letter), true, true}; }
constexpr KeyChord plain(std::uint32_t key) { return {key, false, false}; }
constexpr KeyChord ctrlKey(std::uint32_t key) { return {key, true, false}; }
constexpr KeyChord ctrlShiftKey(std::uint32_t key) { return {key, true, true}; }

// A row without a parent becomes a button of the bar, and its number is the button's id. "New" has
// a parent, so it gets no button and its 0 is not used as one.
constexpr MenuRow menuList[] = {
    {MenuName::File, MenuName::None, 40022, "File"},
    {MenuName::FileNew, MenuName::File, 0, "New"},
    {MenuName::Edit, MenuName::None, 40042, "Edit"},
    {MenuName::Tools, MenuName::None, 40014, "Tools"},
    {MenuName::Help, MenuName::None, 40024, "Help"},
};

// In menu order: each menu's items appear as their rows do here.
constexpr CommandRow commandList[] = {
    {CommandId::NewEmpty, MenuName::FileNew, false, "Empty", {ctrl('N')}, false,
     [](Application& app) { app.document.newEmptySong(); },
     "a new, empty song; the templates are listed below &ldquo;Empty&rdquo;"},
    {CommandId::Open, MenuName::File, false, "Open...", {ctrl('O')}, false, [](Application& app) { app.document.openSong(); },
     "opens a song file (<code>.vlu</code>) or a template (<code>.vlt</code>)"},
    {CommandId::Save, MenuName::File, true, "Save", {ctrl('S')}, false, [](Application& app) { app.document.save(); },
     "saves the song (a new song asks for its name)"},
    {CommandId::SaveAs, MenuName::File, false, "Save as...", {ctrlShift('S')}, false,
     [](Application& app) { app.document.saveAs(); },
     "saves the song under a new name; saved as a <code>.vlt</code> file in the Templates folder it is a template"},
    {CommandId::SaveNewVersion, MenuName::File, false, "Save new version", {}, false,
     [](Application& app) { app.document.saveNewVersion(); }, "saves the song under the next free numbered name"},
    {CommandId::ExportWav, MenuName::File, true, "Export to WAV", {ctrl('E')}, false,
     [](Application& app) { app.document.exportWav(); },
     "renders the song into a WAV, FLAC, Ogg Vorbis, Opus or MP3 file (the name's extension decides)"},
    {CommandId::Exit, MenuName::File, true, "Exit", {ctrl('Q')}, false, [](Application& app) { app.exit(); },
     "ends the composer, asking first when the song has changes"},
    {CommandId::Undo, MenuName::Edit, false, "Undo", {ctrl('Z')}, false, [](Application& app) { app.document.undo(); },
     "takes back the last change to the song (one stroke, one slider drag, one name)"},
    {CommandId::Redo, MenuName::Edit, false, "Redo", {ctrlShift('Z'), ctrl('Y')}, false,
     [](Application& app) { app.document.redo(); }, "makes a change taken back again"},
    {CommandId::Cut, MenuName::Edit, true, "Cut", {ctrl('X')}, false, [](Application& app) { app.cutSelection(); },
     "copies the <a href=\"#selection\">selected cells</a> to the clipboard and empties them"},
    {CommandId::Copy, MenuName::Edit, false, "Copy", {ctrl('C')}, false, [](Application& app) { app.copySelection(); },
     "copies the selected cells to the desktop's clipboard, as text another composer can paste"},
    {CommandId::Paste, MenuName::Edit, false, "Paste", {ctrl('V')}, false, [](Application& app) { app.paste(); },
     "pastes the clipboard's cells with their top-left cell at the cursor cell; cells beyond the grid are left out"},
    {CommandId::Delete, MenuName::Edit, false, "Delete", {plain(platform::key::Delete)}, false,
     [](Application& app) { app.deleteSelection(); }, "empties the selected cells"},
    {CommandId::SelectAll, MenuName::Edit, false, "Select All", {ctrl('A')}, false,
     [](Application& app) { app.selectAll(); }, "selects every cell of the pattern or of the playlist in view"},
    {CommandId::DuplicatePattern, MenuName::Edit, true, "Duplicate Pattern", {ctrl('D')}, false,
     [](Application& app) { app.duplicatePattern(); },
     "copies the pattern in view (in the song view: the selected row's) with its name and &ldquo; copy&rdquo; into the "
     "first pattern that has no notes and no name; in the pattern view the copy opens"},
    {CommandId::TransposeUp, MenuName::Edit, true, "Transpose Up", {ctrlKey(Up)}, false,
     [](Application& app) { app.transpose(+1); }, "moves the selected notes (else the cursor cell's) a semitone up"},
    {CommandId::TransposeDown, MenuName::Edit, false, "Transpose Down", {ctrlKey(Down)}, false,
     [](Application& app) { app.transpose(-1); }, "moves the selected notes a semitone down"},
    {CommandId::OctaveUp, MenuName::Edit, false, "Octave Up", {ctrlShiftKey(Up)}, false,
     [](Application& app) { app.transpose(+12); }, "moves the selected notes an octave up (each kept within C1 to B8)"},
    {CommandId::OctaveDown, MenuName::Edit, false, "Octave Down", {ctrlShiftKey(Down)}, false,
     [](Application& app) { app.transpose(-12); }, "moves the selected notes an octave down (each kept within C1 to B8)"},
    {CommandId::Record, MenuName::Edit, true, "Record", {ctrl('R')}, false, [](Application& app) { app.switchRecord(); },
     "<a href=\"#record\">record</a> on or off: the piano keys and MIDI notes also write the notes they play"},
    {CommandId::Liveact, MenuName::Tools, false, "Liveact", {}, false, [](Application& app) { app.switchLiveact(); },
     "the <a href=\"#liveact\">live mode</a> on or off"},
    {CommandId::Settings, MenuName::Tools, true, "Settings", {}, false, [](Application& app) { app.showSettings(); },
     "the <a href=\"#settings\">sound settings</a>"},
    {CommandId::SongProperties, MenuName::Tools, false, "Song Properties", {}, false,
     [](Application& app) { app.showSongProperties(); }, "the <a href=\"#song-properties\">size of the patterns</a>"},
    {CommandId::Help, MenuName::Help, false, "Help", {}, false, [](Application& app) { app.showHelp(); },
     "this page, in your browser"},
    {CommandId::About, MenuName::Help, true, "About", {}, false, [](Application& app) { app.showAbout(); },
     "the program's <a href=\"#about\">version</a>"},
    {CommandId::PlayOrStop, MenuName::None, false, "Play or stop", {plain(Space)}, false,
     [](Application& app) { app.playOrStop(); }, "plays or stops the song"},
    {CommandId::ScrollLeft, MenuName::None, false, "Scroll left", {plain(Left)}, true,
     [](Application& app) { app.scrollGrid(-1, 0); }, "scrolls the grid in view one column to the left"},
    {CommandId::ScrollRight, MenuName::None, false, "Scroll right", {plain(Right)}, true,
     [](Application& app) { app.scrollGrid(+1, 0); }, "scrolls the grid in view one column to the right"},
    {CommandId::ScrollUp, MenuName::None, false, "Scroll up", {plain(Up)}, true,
     [](Application& app) { app.scrollGrid(0, -1); }, "scrolls the grid in view one row up"},
    {CommandId::ScrollDown, MenuName::None, false, "Scroll down", {plain(Down)}, true,
     [](Application& app) { app.scrollGrid(0, +1); }, "scrolls the grid in view one row down"},
    {CommandId::CloseOrExit, MenuName::None, false, "Close or exit", {plain(Escape)}, false,
     [](Application& app) { app.closeOrExit(); },
     "closes an open pop-up slider, else clears the selection, else ends the composer (File &gt; Exit)"},
};

// Null for MenuName::None, which no row carries; fillMenu() relies on this to pass over the
// commands that have keys but no menu.
const MenuRow* menuRow(MenuName name)
{
    for (const MenuRow& row : menuList)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The items of one menu, its sub-menus where their first row comes.
void fillMenu(platform::Menu& menu, MenuName name)
{
    // The sub-menus already added to this menu. A menu is entered here once at most, so one place
    // for each row of menuList is enough.
    MenuName opened[std::size(menuList)] = {};
    std::size_t openedCount = 0;
    for (const CommandRow& row : commandList) {
        if (row.menu == name) {
            // The line goes above the item: Save has the flag, so it is drawn between "Open..."
            // and "Save".
            if (row.separatorBefore)
                menu.appendSeparator();
            menu.append(static_cast<std::uint32_t>(row.id), row.label);
            // The menu shows the first chord only. Redo is shown with Ctrl+Shift+Z, though Ctrl+Y
            // runs it too.
            if (!row.keys[0].empty())
                menu.setShortcut(static_cast<std::uint32_t>(row.id), chordText(row.keys[0]).c_str());
            continue;
        }
        // A row of another menu matters here only if that menu lies directly under this one. While
        // File is filled, the row "Empty" belongs to "New", whose parent is File, so "New" is
        // added at this point, ahead of "Open...".
        const MenuRow* sub = menuRow(row.menu);
        if (!sub || sub->parent != name)
            continue;
        // A sub-menu may have several rows in the table, but only the first may add it; the later
        // ones would otherwise add it again.
        bool done = false;
        for (std::size_t i = 0; i < openedCount; ++i)
            done = done || opened[i] == sub->name;
        if (done)
            continue;
        // The recursive call goes through the whole table again and appends the sub-menu's own
        // rows, so this loop need not handle them.
        opened[openedCount++] = sub->name;
        fillMenu(menu.appendSubmenu(sub->label), sub->name);
    }
}

// The modifiers must agree exactly, which keeps chords on one key apart: Up scrolls, Ctrl+Up
// transposes by a semitone and Ctrl+Shift+Up by an octave. The unused places of a row's keys are
// empty chords and must match no key.
bool matches(const KeyChord& chord, std::uint32_t key, bool control, bool shift)
{
    return !chord.empty() && chord.key == key && chord.control == control && chord.shift == shift;
}

// Looks through each of a row's chords, so a second one such as Ctrl+Y for Redo works like the
// first.
const CommandRow* findChord(std::uint32_t key, bool control, bool shift)
{
    for (const CommandRow& row : commandList)
        for (const KeyChord& chord : row.keys)
            if (matches(chord, key, control, shift))
                return &row;
    return nullptr;
}

} // namespace

// Both spans look into constant tables that last as long as the program, so callers may keep
// pointers to the rows.
std::span<const CommandRow> commandRows() { return commandList; }
std::span<const MenuRow> menuRows() { return menuList; }

// Null when the id is not in the table. The caller must expect that, because the menus also carry
// template and loop commands, which have no row here.
const CommandRow* commandRow(std::uint32_t id)
{
    for (const CommandRow& row : commandList)
        if (static_cast<std::uint32_t>(row.id) == id)
            return &row;
    return nullptr;
}

const CommandRow* commandForKey(std::uint32_t key, bool control, bool shift, bool alt)
{
    // A KeyChord is built from a key, Control and Shift alone, so no row can ask for Alt. Without
    // this test Alt+Space would count as plain Space and start or stop the song.
    if (alt)
        return nullptr;
    // The exact chord goes first, so that Ctrl+Shift+S is "Save as..." and not Save. Ctrl+Shift+O
    // has no row, so the second search drops Shift and finds "Open...". Shift without Control gets
    // no second search: Shift+Space finds nothing.
    if (const CommandRow* row = findChord(key, control, shift))
        return row;
    // Shift adds nothing to a Control chord that has no shifted twin.
    return control && shift ? findChord(key, control, false) : nullptr;
}

// Control is named before Shift, giving texts such as "Ctrl+Shift+S". The same text serves the
// menu's shortcut and keysText().
std::string chordText(const KeyChord& chord)
{
    std::string text;
    if (chord.control)
        text += "Ctrl+";
    if (chord.shift)
        text += "Shift+";
    switch (chord.key) {
    case platform::key::Space: text += "Space"; break;
    case platform::key::Escape: text += "Escape"; break;
    case platform::key::Left: text += "Left"; break;
    case platform::key::Right: text += "Right"; break;
    case platform::key::Up: text += "Up"; break;
    case platform::key::Down: text += "Down"; break;
    case platform::key::Delete: text += "Delete"; break;
    // The key's code is taken as a character, which suits the capital letters of the table.
    // Another key without a printable code needs a case of its own above.
    default: text += static_cast<char>(chord.key); break;
    }
    return text;
}

// For Redo this gives "Ctrl+Shift+Z, Ctrl+Y"; for a row without chords, such as Settings, an empty
// text.
std::string keysText(const CommandRow& row)
{
    std::string text;
    for (const KeyChord& chord : row.keys)
        if (!chord.empty())
            text += (text.empty() ? "" : ", ") + chordText(chord);
    return text;
}

// Walks from the command's own menu outwards and puts each label in front. For "Empty" the path
// grows from "New > " to "File > New > ", and the label is added last: "File > New > Empty".
std::string menuPath(const CommandRow& row)
{
    std::string path;
    for (MenuName menu = row.menu; menu != MenuName::None;) {
        const MenuRow* found = nullptr;
        for (const MenuRow& m : menuList)
            if (m.name == menu)
                found = &m;
        // A menu without a row in menuList ends the walk with the path found so far.
        if (!found)
            break;
        path = std::string(found->label) + " > " + path;
        menu = found->parent;
    }
    // A command that is in no menu, such as the scrolling keys, has no path, and its label alone
    // is not returned as one.
    if (path.empty())
        return path;
    std::string label = row.label;
    // The dots only tell that a dialog follows, so "Open..." becomes "File > Open". A label of
    // three characters or fewer is kept whole, so the cut cannot leave it empty.
    if (label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0)
        label.resize(label.size() - 3);
    return path + label;
}

// Only the top menus are started here, in the order of menuList. "New" is skipped, as fillMenu()
// adds it while it fills File.
void buildMenuBar(platform::MenuBar& bar)
{
    for (const MenuRow& menu : menuList)
        if (menu.parent == MenuName::None)
            fillMenu(bar.addButton(menu.buttonId, menu.label), menu.name);
}

// Null for a sub-menu and for MenuName::None, since only a top menu has a button to look up. The
// bar must have been built by buildMenuBar(), which hands out these button ids.
platform::Menu* barMenu(platform::MenuBar& bar, MenuName name)
{
    const MenuRow* row = menuRow(name);
    return row && row->parent == MenuName::None ? bar.dropDown(row->buttonId) : nullptr;
}

// Index 0 holds because "Empty", the first row of the command table, makes "New" the first thing
// added to File. Another sub-menu of File placed before it would be returned here instead.
platform::Menu* newSongMenu(platform::MenuBar& bar)
{
    platform::Menu* file = barMenu(bar, MenuName::File);
    return file ? file->submenu(0) : nullptr;
}
