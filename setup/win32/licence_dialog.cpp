/*
 * Runs the licence question as a modal dialog. The module handle travels through the dialog's
 * creation parameter to WM_INITDIALOG, which reads two raw resources from that module, joins them
 * in a static buffer and fills the edit control. The button that ends the dialog supplies the
 * result the caller gets.
 */
#include "licence_dialog.h"

#include "resource.h"
#include "setup/licence_text.h"

#include <string_view>

namespace setup {

namespace {

// The view points straight into the loaded module, so nothing is freed and it stays valid while
// the module is loaded. A resource that cannot be found or loaded gives an empty view.
std::string_view licenceResource(HINSTANCE module, int id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_RCDATA);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    // The length comes from the resource's size because raw data need not end in a zero.
    return {static_cast<const char*>(data), SizeofResource(module, found)};
}

INT_PTR CALLBACK licenceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto instance = reinterpret_cast<HINSTANCE>(lParam);
        static char text[licenceCapacity];
        // The shipped texts fit; the tests hold them to it.
        joinLicenceText(licenceResource(instance, IDR_LICENCE_AGREEMENT),
                        licenceResource(instance, IDR_LICENCE_WARRANTY), text, sizeof text);
        SetDlgItemTextA(dialog, IDC_LICENCE_TEXT, text);
        // The answer is a button press; focusing the text would have the dialog manager select
        // all of it.
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, 1);
            return TRUE;
        // Escape and the close box arrive here too, as IDCANCEL.
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

int runLicenceDialog(HINSTANCE instance)
{
    return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_LICENCE), nullptr,
                                            licenceDialogProc,
                                            reinterpret_cast<LPARAM>(instance)));
}

}  // namespace setup
