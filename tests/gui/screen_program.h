#pragma once
// The command line of the programs that show a test screen (gui_scene, gui_widgets):
//   NAME --png FILE      paint it headless and write the screen to FILE
//   NAME [--scale N]     show it in a real window until the window closes
// Each way is the program's own function; the result is the exit status (2: wrong command line).
struct ScreenProgram {
    const char* name;
    int (*writePng)(const char* path);
    int (*showWindow)(int scale);
};

int runScreenProgram(int argc, char** argv, const ScreenProgram& program);

namespace platform {
class Services;
}
// Delivers the messages until the program quits; 0.
int runWindow(platform::Services& host);
