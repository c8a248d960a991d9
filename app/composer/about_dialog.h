#pragma once
// Help > About: a small dialog, caption "About", 127 x 65 dialog units, centred over the
// program: the program's icon, "Velotune v." with the version `velotune --version` prints,
// and an OK button. Any command of the dialog ends it (OK, Return, Escape, the window
// closing).
#include <string>

namespace platform {
class Window;
}

// "Velotune v.0.1.0": the text the dialog shows.
std::string aboutText();

// Shows the dialog over the window (none: nothing) and waits until it ends. The icon is
// icons/velotune-32.png of the program's data folder (its place stays blank without it).
void showAboutDialog(platform::Window* window, const char* installFolder);
