/*
 * Binds the launcher's host interface to Windows. The object holds nothing but the module handle,
 * so its calls depend on no order among themselves.
 */
#pragma once

#include "setup/setup_host.h"

#include <windows.h>

namespace setup {

// The launcher's steps on desktop Windows, through the ANSI API.
class Win32Host final : public SetupHost {
public:
    explicit Win32Host(HINSTANCE instance) : instance_(instance) {}

    int showLicence() override;
    unsigned readAppManagerPath(char* path, std::size_t capacity) override;
    void startProgram(const char* commandLine) override;
    unsigned ownProgramPath(char* path, std::size_t capacity) override;
    unsigned writeClassKey(const char* key, const char* value) override;
    void showWarning(const char* text, const char* caption) override;

private:
    // The module whose resources hold the licence dialog and its texts.
    HINSTANCE instance_;
};

}  // namespace setup
