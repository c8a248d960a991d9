#pragma once
// The file open and save dialogs, full-screen as on the handheld: the folder shown at the top
// with an Up button, the list of its folders and then its files of the chosen type (each sorted
// by name), the Name field and the Type list, and the Open (Save) and Cancel buttons.
//  - it starts in the folder of the proposed path (file_names.h: startFolder), the proposed
//    file's name in the Name field; choosing a type whose filter names a folder goes there;
//  - a tap selects a row (a file's name goes into the Name field, and the request's selected
//    is told the file), a tap on the selected row opens it: a folder is entered, a file
//    chosen; Up and Backspace (in the list) go up;
//  - a typed name or path is taken from the folder shown; one that names a folder enters it;
//  - Save: a name without an extension gets the chosen type's; a folder that does not exist is
//    refused; an existing file is replaced only after a Yes; Open: a file that does not exist
//    is refused;
//  - the chosen path is absolute, and the type chosen is reported (1 for the first);
//  - its questions are the platform's message boxes (services().messageBox).
#include "platform/file_request.h"
#include "platform/services.h"
#include "platform/shell/dialog.h"
#include "platform/shell/file_names.h"

namespace platform {

class FileDialog final : public Dialog {
public:
    // Control ids besides Ok and Cancel.
    static constexpr std::int32_t FolderLabel = 100;
    static constexpr std::int32_t UpButton = 101;
    static constexpr std::int32_t Files = 102;
    static constexpr std::int32_t NameField = 104;
    static constexpr std::int32_t Types = 106;

    FileDialog(Window& window, FileRequest& request);

    const std::string& folder() const { return current; }

protected:
    void onInit() override;
    void onNotice(std::int32_t id, Notice notice) override;
    bool onKey(std::uint32_t key, std::intptr_t lParam) override;
    void layoutControls(const Rect& inside) override;

private:
    bool enter(const std::string& folder);
    void accept();
    Answer ask(const std::string& text, Buttons buttons);
    std::string typePattern() const;

    FileRequest& request;
    std::string current;
    std::vector<FolderEntry> entries;
    Label& folderLabel;
    PushButton& up;
    ListBox& files;
    Label& nameLabel;
    EditFieldControl& name;
    Label& typeLabel;
    DropDownList& types;
    PushButton& ok;
    PushButton& cancelButton;
};

// Shows the dialog the request asks for in window; false when the user cancelled (or there is
// no window).
bool runFileDialog(Window& window, FileRequest& request);

} // namespace platform
