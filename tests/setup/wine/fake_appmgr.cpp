// Stands in for the application manager in the Wine test: records the command line it was
// started with and its working folder into "started.txt" beside itself, then ends.
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char folder[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    *std::strrchr(folder, '\\') = '\0';

    char record[2 * MAX_PATH + 4096];
    char workingFolder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, workingFolder);
    std::strcpy(record, GetCommandLineA());
    std::strcat(record, "\n");
    std::strcat(record, workingFolder);
    std::strcat(record, "\n");

    // Written under another name and renamed, so the test never reads half a record.
    char partial[MAX_PATH + 16];
    char finished[MAX_PATH + 16];
    std::strcpy(partial, folder);
    std::strcat(partial, "\\started.tmp");
    std::strcpy(finished, folder);
    std::strcat(finished, "\\started.txt");
    HANDLE file = CreateFileA(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, record, static_cast<DWORD>(std::strlen(record)), &written,
                                 nullptr);
    CloseHandle(file);
    if (!wrote || !MoveFileExA(partial, finished, MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
