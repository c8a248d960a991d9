/*
 * Builds the four drop-down menus of the menu bar and finds the New sub-menu again later. An item
 * is appended under its id from commands.h, and its shortcut text is then attached by that same
 * id. newSongMenu leans on the order in which buildMenuBar fills File.
 */
#include "app/composer/commands.h"

#include "platform/shell/menu_bar.h"

void buildMenuBar(platform::MenuBar& bar)
{
    platform::Menu& file = bar.addButton(command::fileButton, "File");
    // Must stay File's first sub-menu, since newSongMenu fetches it as submenu(0).
    platform::Menu& newSong = file.appendSubmenu("New");
    // Must stay the first item: Document::rebuildTemplateMenu removes everything from index 1 on
    // before it appends the templates.
    newSong.append(command::newEmpty, "Empty");
    file.append(command::open, "Open...");
    file.appendSeparator();
    file.append(command::save, "Save");
    file.append(command::saveAs, "Save as...");
    file.append(command::saveNewVersion, "Save new version");
    file.appendSeparator();
    file.append(command::exportWav, "Export to WAV");
    file.appendSeparator();
    file.append(command::exit, "Exit");
    file.setShortcut(command::newEmpty, "Ctrl+N");
    file.setShortcut(command::open, "Ctrl+O");
    file.setShortcut(command::save, "Ctrl+S");
    file.setShortcut(command::saveAs, "Ctrl+Shift+S");
    file.setShortcut(command::exportWav, "Ctrl+E");
    file.setShortcut(command::exit, "Ctrl+Q");

    platform::Menu& edit = bar.addButton(command::editButton, "Edit");
    edit.append(command::undo, "Undo");
    edit.append(command::redo, "Redo");
    edit.setShortcut(command::undo, "Ctrl+Z");
    edit.setShortcut(command::redo, "Ctrl+Shift+Z");

    platform::Menu& tools = bar.addButton(command::toolsButton, "Tools");
    tools.append(command::liveact, "Liveact");
    tools.appendSeparator();
    tools.append(command::settings, "Settings");
    tools.append(command::songProperties, "Song Properties");

    platform::Menu& help = bar.addButton(command::helpButton, "Help");
    help.append(command::help, "Help");
    help.appendSeparator();
    help.append(command::about, "About");
}

// Null when the bar has no File menu; rebuildTemplateMenu checks for that.
platform::Menu* newSongMenu(platform::MenuBar& bar)
{
    platform::Menu* file = bar.dropDown(command::fileButton);
    return file ? file->submenu(0) : nullptr;
}
