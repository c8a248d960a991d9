#pragma once
// Help > Help: the help page (help/index.html in the program's data folder, folders.h) handed
// to the desktop's opener, which shows it in the user's browser. Nothing waits for it. When
// there is no page or no opener nothing happens but one line on stderr that says why.
#include <string>

class DesktopOpener;

// The help page's path in the data folder.
std::string helpPagePath(const char* installFolder);
// True when the opener was started.
bool openHelpPage(DesktopOpener& opener, const char* installFolder);
