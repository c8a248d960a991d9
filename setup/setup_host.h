#pragma once

#include <cstddef>

namespace setup {

// What the launcher needs of the desktop system. The Windows program talks to the real dialog,
// registry and process services; the tests hand in a fake that records every call.
// Texts are 8-bit and zero-terminated. Error codes are the system's own (registry results,
// GetLastError values); 0 means success.

// The codes of a text too long for its buffer, which the launcher shows: the registry's for
// a value, the system's for the program's own path.
constexpr unsigned errorMoreData = 234;          // ERROR_MORE_DATA
constexpr unsigned errorInsufficientBuffer = 122; // ERROR_INSUFFICIENT_BUFFER

class SetupHost {
public:
    // Shows the licence agreement modally and returns the dialog's result: 1 when the user
    // agreed, anything else when not.
    virtual int showLicence() = 0;

    // Reads the application manager's path from its App Paths entry into path[capacity]; a
    // path that does not fit is errorMoreData.
    virtual unsigned readAppManagerPath(char* path, std::size_t capacity) = 0;

    // Starts a program from a command line without waiting for it.
    virtual void startProgram(const char* commandLine) = 0;

    // The full path of the running program, into path[capacity]; a path that does not fit is
    // errorInsufficientBuffer, never cut short.
    virtual unsigned ownProgramPath(char* path, std::size_t capacity) = 0;

    // Creates the key below the classes root if missing and sets its default value.
    virtual unsigned writeClassKey(const char* key, const char* value) = 0;

    // A warning box without owner.
    virtual void showWarning(const char* text, const char* caption) = 0;

protected:
    ~SetupHost() = default;
};

}  // namespace setup
