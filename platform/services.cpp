/*
 * Keeps a non-owning pointer to the backend, which must outlive its use; asking before install
 * aborts the process.
 */
#include "platform/services.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Services* installed = nullptr;
}

Services& services()
{
    if (!installed) {
        std::fputs("velotune: no platform backend installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void install(Services& backend) { installed = &backend; }

} // namespace platform
