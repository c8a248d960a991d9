// fontconfig loses a few hundred bytes while it parses its configuration, once per process
// (platform/draw/font.h). Test programs that draw text load it here, before any test, so that
// no test's own leak check meets it; every allocation after it is checked.
#include "platform/draw/font.h"

namespace {

[[maybe_unused]] const bool configurationLoaded = platform::loadFontConfiguration();

} // namespace
