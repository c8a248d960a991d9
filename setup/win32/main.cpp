/*
 * Runs the launcher against the real Windows services and returns its result as the exit code.
 */
#include "setup/launcher.h"
#include "win32_host.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    setup::Win32Host host(instance);
    return setup::runSetup(host);
}
