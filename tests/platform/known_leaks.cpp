// fontconfig 2.14 loses a few hundred bytes while it parses its configuration, once per
// process. The configuration is loaded here, before any test, with the leak checker looking
// away; every allocation after it is checked, the program's own fonts (patterns, faces,
// scaled fonts) among them.
#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

bool loadConfigurationUnwatched()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler lookingAway;
#endif
    return FcInit() == FcTrue;
}

[[maybe_unused]] const bool configurationLoaded = loadConfigurationUnwatched();

} // namespace
