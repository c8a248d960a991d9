/*
 * Carries out the launcher's requests through the ANSI Win32 API. Registry calls hand back their
 * own result codes while the path query falls back on GetLastError, so callers see one kind of
 * code with 0 for success. A registry key opened here is closed before its method returns, whether
 * or not the read or write worked.
 */
#include "win32_host.h"

#include "licence_dialog.h"

#include <cstring>

namespace setup {

namespace {

static_assert(ERROR_MORE_DATA == errorMoreData && ERROR_INSUFFICIENT_BUFFER == errorInsufficientBuffer,
              "the codes the launcher's tests expect are the system's");

constexpr char appManagerKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";

}  // namespace

int Win32Host::showLicence()
{
    return runLicenceDialog(instance_);
}

unsigned Win32Host::readAppManagerPath(char* path, std::size_t capacity)
{
    HKEY key;
    LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, appManagerKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS)
        return static_cast<unsigned>(result);
    // Goes in as the room in path and comes back as the number of bytes stored, which the
    // terminator check below relies on.
    DWORD size = static_cast<DWORD>(capacity);
    DWORD type = REG_NONE;
    result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return static_cast<unsigned>(result);
    if (type != REG_SZ)
        return ERROR_INVALID_DATA;
    // A stored string need not carry its terminator.
    if (size == 0 || path[size - 1] != '\0') {
        // The missing terminator needs one more byte: five characters stored without one fill
        // path[5] and are refused, while path[6] takes the zero at index 5.
        if (size >= capacity)
            return ERROR_MORE_DATA;
        path[size] = '\0';
    }
    return ERROR_SUCCESS;
}

void Win32Host::startProgram(const char* commandLine)
{
    WinExec(commandLine, SW_SHOWDEFAULT);
}

unsigned Win32Host::ownProgramPath(char* path, std::size_t capacity)
{
    // On success the length leaves out the terminator, so a path that fits is at most capacity - 1
    // long; a result equal to capacity means it was cut.
    const DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(capacity));
    if (length == 0)
        return GetLastError();
    // The path did not fit and came back cut short.
    if (length >= capacity)
        return ERROR_INSUFFICIENT_BUFFER;
    return ERROR_SUCCESS;
}

unsigned Win32Host::writeClassKey(const char* name, const char* value)
{
    HKEY key;
    // Opens the key when it already exists, so repeating the call just sets the value again.
    LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, name, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return static_cast<unsigned>(result);
    // The null name selects the key's default value, and the size of a string value must count its
    // terminator.
    result = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key);
    return static_cast<unsigned>(result);
}

void Win32Host::showWarning(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace setup
