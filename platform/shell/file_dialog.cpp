/*
 * Runs a full-screen Open or Save As dialog over the program's folders. The request supplies the
 * proposed path, the types and a starting folder, and receives the chosen path and type only when
 * accept() succeeds. Choosing a folder or type goes through enter(), which lists the folder and
 * replaces the entries and the visible rows together, so a row number indexes both. The button,
 * the Name field and an opened row all lead to accept(), which either moves to a folder, complains
 * and stays open, or ends the dialog.
 */
#include "platform/shell/file_dialog.h"

#include "platform/draw/surface_window.h"
#include "platform/shell/look.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

constexpr std::int32_t margin = 4;

DialogTemplate formFor(const FileRequest& request)
{
    DialogTemplate form;
    form.caption = request.kind == FileDialogKind::Save ? "Save As" : "Open";
    form.placement = DialogPlacement::FullScreen;
    return form;
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash, so "/" and "a" give "/a", not "//a".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

// The base class owns the controls through unique_ptr, so these references stay valid while its
// vector grows. Texts and choices are filled in by onInit(), places by layoutControls().
FileDialog::FileDialog(Window& window, FileRequest& request)
    : Dialog(window, formFor(request)), request(request),
      folderLabel(add(std::make_unique<Label>(ControlKind::Label, FolderLabel, ""))),
      up(add(std::make_unique<PushButton>(UpButton, "Up", false))), files(add(std::make_unique<ListBox>(Files))),
      nameLabel(add(std::make_unique<Label>(ControlKind::Label, 103, "Name:"))),
      name(add(std::make_unique<EditFieldControl>(NameField))),
      typeLabel(add(std::make_unique<Label>(ControlKind::Label, 105, "Type:"))),
      types(add(std::make_unique<DropDownList>(Types))),
      ok(add(std::make_unique<PushButton>(Ok, request.kind == FileDialogKind::Save ? "Save" : "Open", true))),
      cancelButton(add(std::make_unique<PushButton>(Cancel, "Cancel", false)))
{
}

void FileDialog::layoutControls(const Rect& inside)
{
    const std::int32_t ch = look::controlHeight();
    const std::int32_t line = look::lineHeight();
    const std::int32_t left = inside.x + margin;
    const std::int32_t right = inside.right() - margin;
    std::int32_t y = inside.y + margin;

    const std::int32_t upWidth = look::font().textWidth("Up") + 20;
    // Placed before the folder label, whose width runs up to this button's left edge.
    up.setRect({right - upWidth, y, upWidth, ch});
    folderLabel.setRect({left, y + (ch - line) / 2, up.rect().x - margin - left, line});

    const std::int32_t buttonWidth = std::max(60, look::font().textWidth("Cancel") + 20);
    // The layout works upwards from the bottom and leaves the rest to the list. With a height of
    // 240 from y = 0 and ch = 20, the buttons are at 214, the type at 188 and the name at 164; the
    // list starts at 28 and is 164 - 4 - 28 = 132 high.
    const std::int32_t buttonsY = inside.bottom() - margin - (ch + 2);
    cancelButton.setRect({right - buttonWidth, buttonsY, buttonWidth, ch + 2});
    ok.setRect({right - 2 * buttonWidth - 6, buttonsY, buttonWidth, ch + 2});

    const std::int32_t labelWidth =
        std::max(look::font().textWidth("Name:"), look::font().textWidth("Type:")) + 6;
    const std::int32_t typeY = buttonsY - 6 - ch;
    typeLabel.setRect({left, typeY + (ch - line) / 2, labelWidth, line});
    types.setRect({left + labelWidth, typeY, right - left - labelWidth, ch});
    const std::int32_t nameY = typeY - 4 - ch;
    nameLabel.setRect({left, nameY + (ch - line) / 2, labelWidth, line});
    name.setRect({left + labelWidth, nameY, right - left - labelWidth, ch});

    const std::int32_t listY = y + ch + 4;
    // In a very low window the list keeps one control height, even if it then overlaps the fields
    // below.
    files.setRect({left, listY, right - left, std::max(ch, nameY - 4 - listY)});
    // Shortened again from the full path, since a new width may fit more or less of it.
    folderLabel.setText(look::elideStart(look::font(), current, folderLabel.rect().w).c_str());
}

std::string FileDialog::typePattern() const
{
    const int index = types.selection();
    // No types, or no selection, falls back to "*".
    return index >= 0 && static_cast<std::size_t>(index) < request.filters.size()
               ? request.filters[static_cast<std::size_t>(index)].pattern
               : std::string("*");
}

void FileDialog::onInit()
{
    const std::string& proposed = request.path;
    // A trailing slash or an existing folder gives only a place to start, with no file name to
    // propose.
    const bool proposesFile = !proposed.empty() && proposed.back() != '/' && !isFolder(proposed);
    const std::string proposedName = proposesFile ? nameOf(proposed) : std::string();
    // filterIndex counts from 1 and chosenType from 0, so 2 becomes 1; 0 or a number past the last
    // type chooses the first.
    int chosenType = request.filterIndex >= 1 && static_cast<std::size_t>(request.filterIndex) <= request.filters.size()
                         ? request.filterIndex - 1
                         : 0;
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        types.addItem(request.filters[i].description.c_str());
        // The requested type is kept if it matches the proposed name; otherwise the first matching
        // type replaces it, and later matches do not.
        if (!proposedName.empty() && matchesPattern(proposedName, request.filters[i].pattern) &&
            !matchesPattern(proposedName, request.filters[static_cast<std::size_t>(chosenType)].pattern))
            chosenType = static_cast<int>(i);
    }
    // The type must be selected before enter(), which lists by typePattern().
    types.setSelection(request.filters.empty() ? -1 : chosenType);
    name.setText(proposedName.c_str());
    // If the starting folder can't be listed, the user is told and the root is tried.
    if (!enter(startFolder(proposed, request.initialFolder)))
        enter("/");
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].folder && entries[i].name == proposedName)
            files.setSelection(static_cast<int>(i));
    setFocus(request.kind == FileDialogKind::Save ? NameField : Files);
}

bool FileDialog::enter(const std::string& folder)
{
    // The listing goes into a local first, so a failure leaves the folder, entries and rows as
    // they were.
    std::vector<FolderEntry> listed;
    if (!listFolder(folder, typePattern(), listed)) {
        ask("Can't open the folder \"" + folder + "\".", Buttons::Ok);
        return false;
    }
    current = folder;
    // Rows are built in the order of entries; accept() and onNotice() use the list's selection
    // directly as an index here.
    entries = std::move(listed);
    std::vector<ListBox::Row> rows;
    for (const FolderEntry& entry : entries)
        rows.push_back({entry.name, entry.folder});
    files.setRows(std::move(rows));
    folderLabel.setText(look::elideStart(look::font(), current, folderLabel.rect().w).c_str());
    return true;
}

Answer FileDialog::ask(const std::string& text, Buttons buttons)
{
    // The temporary form lives until the full expression ends, so its caption's pointer stays
    // valid throughout the call.
    return services().messageBox(text.c_str(), formFor(request).caption.c_str(), buttons);
}

void FileDialog::accept()
{
    const std::string typed = name.text();
    // With no name typed, a selected folder is opened; a selected file or no selection does
    // nothing.
    if (typed.empty()) {
        const int row = files.selection();
        if (row >= 0 && entries[static_cast<std::size_t>(row)].folder)
            enter(joined(current, entries[static_cast<std::size_t>(row)].name));
        return;
    }
    std::string path = resolveTyped(current, typed);
    if (isFolder(path)) {
        // The name is cleared only if the folder opened, so a failed one stays there to be
        // corrected.
        if (enter(path))
            name.setText("");
        return;
    }
    if (request.kind == FileDialogKind::Open) {
        if (!isFile(path)) {
            ask("\"" + typed + "\" was not found. Check the name and try again.", Buttons::Ok);
            return;
        }
    } else {
        // Done before the folder, length and existence checks, so that they judge the path that
        // will be returned.
        if (!hasExtension(path))
            path += patternExtension(typePattern());
        if (!isFolder(folderOf(path))) {
            ask("The folder \"" + folderOf(path) + "\" does not exist.", Buttons::Ok);
            return;
        }
        // PATH_MAX counts the terminating null, so the longest path accepted is PATH_MAX - 1
        // bytes.
        if (path.size() >= PATH_MAX) {
            ask("The name is too long.", Buttons::Ok);
            return;
        }
        if (isFile(path) || isFolder(path)) {
            if (ask("\"" + nameOf(path) + "\" already exists.\nDo you want to replace it?", Buttons::YesNo) !=
                Answer::Yes)
                return;
        }
    }
    request.path = path;
    // Back to counting from 1; a selection of -1 becomes 0.
    request.filterIndex = types.selection() + 1;
    end(Ok);
}

void FileDialog::onNotice(std::int32_t id, Notice notice)
{
    switch (id) {
    case Files: {
        const int row = files.selection();
        if (row < 0)
            return;
        // A reference into entries, which enter() replaces, so it is not read after enter() or
        // accept() returns.
        const FolderEntry& entry = entries[static_cast<std::size_t>(row)];
        // Runs for an activated file as well, so accept() below finds its name in the field.
        if (!entry.folder)
            name.setText(entry.name.c_str());
        if (!entry.folder && notice == Notice::SelectionChanged && request.selected)
            request.selected(joined(current, entry.name));
        if (notice == Notice::Activated) {
            if (entry.folder)
                enter(joined(current, entry.name));
            else
                accept();
        }
        return;
    }
    case UpButton:
        if (current != "/")
            enter(folderOf(current));
        return;
    case Types: {
        const int index = types.selection();
        const std::string home =
            index >= 0 && static_cast<std::size_t>(index) < request.filters.size() ? request.filters[static_cast<std::size_t>(index)].folder : std::string();
        // The slash keeps a sibling out: "/data/maps2" is not inside "/data/maps", but
        // "/data/maps/old" is.
        const bool inside = current == home || current.rfind(home + "/", 0) == 0;
        // A type with its own folder moves there unless the user is already within it. Otherwise
        // the current folder is entered again, to list it with the new pattern.
        enter(!home.empty() && !inside && isFolder(home) ? home : current);
        return;
    }
    case Ok:
        // Ok is handled here because the base class would end the dialog at once, without the
        // checks in accept(); Cancel does go to the base class.
        if (notice == Notice::Clicked)
            accept();
        return;
    default: Dialog::onNotice(id, notice); return;
    }
}

bool FileDialog::onKey(std::uint32_t code, std::intptr_t)
{
    // Limited to the list, and sent through the Up button's notice so that the root check applies
    // here too.
    if (code == key::Back && focus() == &files) {
        onNotice(UpButton, Notice::Clicked);
        return true;
    }
    return false;
}

bool runFileDialog(Window& window, FileRequest& request)
{
    if (!window.exists())
        return false;
    FileDialog dialog(window, request);
    // Ok comes only from accept(), so true means the request holds the chosen path; after a cancel
    // its path and type are unchanged.
    return dialog.run() == Dialog::Ok;
}

} // namespace platform
