#pragma once

#include "setup/setup_host.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Stands in for the desktop system: answers from the fields below, and logs every call in order
// as one line of text, so a test can compare the whole conversation.
class RecordingHost final : public setup::SetupHost {
public:
    // Answers.
    int licenceResult = 1;
    std::string appManagerPath = "C:\\Program Files\\Microsoft ActiveSync\\CEAppMgr.exe";
    unsigned appManagerError = 0;
    std::string programPath = "C:\\Setup\\setup.exe";
    unsigned programPathError = 0;
    std::map<std::string, unsigned> keyErrors;  // key name -> the code its write fails with

    // The log.
    std::vector<std::string> calls;

    int showLicence() override
    {
        calls.push_back("showLicence");
        return licenceResult;
    }
    unsigned readAppManagerPath(char* path, std::size_t capacity) override
    {
        calls.push_back("readAppManagerPath");
        return appManagerError ? appManagerError : copy(appManagerPath, path, capacity, setup::errorMoreData);
    }
    void startProgram(const char* commandLine) override
    {
        calls.push_back(std::string("startProgram ") + commandLine);
    }
    unsigned ownProgramPath(char* path, std::size_t capacity) override
    {
        calls.push_back("ownProgramPath");
        return programPathError ? programPathError : copy(programPath, path, capacity, setup::errorInsufficientBuffer);
    }
    unsigned writeClassKey(const char* key, const char* value) override
    {
        calls.push_back(std::string("writeClassKey ") + key + " = " + value);
        const auto failing = keyErrors.find(key);
        return failing == keyErrors.end() ? 0 : failing->second;
    }
    void showWarning(const char* text, const char* caption) override
    {
        calls.push_back(std::string("showWarning [") + caption + "] " + text);
    }

private:
    // As the system does: a text that does not fit with its terminator is an error, with the
    // code the real call gives (the registry's and GetModuleFileName's differ).
    static unsigned copy(const std::string& text, char* out, std::size_t capacity, unsigned tooLong)
    {
        if (text.size() + 1 > capacity)
            return tooLong;
        std::memcpy(out, text.c_str(), text.size() + 1);
        return 0;
    }
};
