/*
 * Chooses between a program's PNG and window functions from the command line, and runs the message
 * loop until waitMessage returns false.
 */
#include "tests/gui/screen_program.h"

#include "platform/sdl/scale_option.h"
#include "platform/services.h"

#include <cstdio>
#include <cstring>
#include <string>

int runScreenProgram(int argc, char** argv, const ScreenProgram& program)
{
    int scale = platform::defaultScale;
    std::string error;
    // This comes first because it takes the scale option out of the arguments: the checks below
    // count only what is left.
    if (!platform::takeScaleOption(argc, argv, scale, error)) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "--png") == 0)
        return program.writePng(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--scale N] | %s --png FILE\n", program.name, program.name);
        return 2;
    }
    return program.showWindow(scale);
}

int runWindow(platform::Services& host)
{
    platform::Message message;
    while (host.waitMessage(message))
        host.dispatchMessage(message);
    return 0;
}
