#pragma once

#include "setup/setup_host.h"

namespace setup {

// The whole launcher: licence, application manager, file type. Every failure is shown once and
// the next step still runs; the result is the process exit code, always 0.
int runSetup(SetupHost& host);

}  // namespace setup
