#pragma once

#include <windows.h>

namespace setup {

// Dialog 102: the licence agreement. Returns 1 for "I agree", 0 for "I don't agree", Escape or
// closing, -1 when the dialog could not be created.
int runLicenceDialog(HINSTANCE instance);

}  // namespace setup
