// Reports what a window of another process shows, for the Wine test: run it with the window's
// caption. Prints one line per fact:
//   focus <control id>            the control that has the keyboard focus (none: 0)
//   control <id> <class> <style>  every child window, its style in hexadecimal, then
//   text <id> <text>              its text, line breaks shown as \n
//   selection <id> <start> <end>  for edit controls, with
//   firstvisible <id> <line>      the first line shown
//   icon <id> <0|1>               for icon controls (instead of text): whether one is shown
// Exits with 1 when no window has that caption.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

void printText(int id, const std::vector<char>& text)
{
    std::printf("text %d ", id);
    for (const char* c = text.data(); *c; ++c) {
        if (*c == '\n')
            std::fputs("\\n", stdout);
        else if (*c != '\r')
            std::putchar(*c);
    }
    std::putchar('\n');
}

BOOL CALLBACK reportChild(HWND child, LPARAM)
{
    const int id = GetDlgCtrlID(child);
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    const auto style = static_cast<unsigned long>(GetWindowLongA(child, GWL_STYLE));
    std::printf("control %d %s 0x%08lx\n", id, className, style);

    if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
        const LRESULT icon = SendMessageA(child, STM_GETICON, 0, 0);
        std::printf("icon %d %d\n", id, icon != 0);
        return TRUE;
    }

    DWORD_PTR length = 0;
    SendMessageTimeoutA(child, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::vector<char> text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    printText(id, text);

    if (lstrcmpiA(className, "Edit") == 0) {
        // Both ends packed in the result: no pointers into this process to marshal.
        const auto selection = static_cast<DWORD>(SendMessageA(child, EM_GETSEL, 0, 0));
        std::printf("selection %d %u %u\n", id, LOWORD(selection), HIWORD(selection));
        std::printf("firstvisible %d %ld\n", id,
                    static_cast<long>(SendMessageA(child, EM_GETFIRSTVISIBLELINE, 0, 0)));
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_probe CAPTION\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
        return 1;
    }
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    std::printf("focus %d\n", thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0);
    EnumChildWindows(window, reportChild, 0);
    return 0;
}
