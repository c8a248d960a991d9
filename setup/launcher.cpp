#include "setup/launcher.h"

#include <charconv>
#include <cstring>

namespace setup {

namespace {

constexpr char messageCaption[] = "Velotune Install";
constexpr char appManagerMissing[] = "CEAppMgr.exe not found";
constexpr char registrationFailed[] = "Extension registration failed";
constexpr char installationDescription[] = ".\\velotune.ini";
constexpr char iconSuffix[] = ",-101";  // icon resource 101 of this program

constexpr std::size_t pathCapacity = 260;
// Room for the quoted path, the blank and the description: nothing is ever cut.
constexpr std::size_t commandLineCapacity = pathCapacity + sizeof installationDescription + 3;

// "%s (Error #%x)". Put together by hand: the C library's formatter would bring the wide-text
// locale code into the Windows program.
void warn(SetupHost& host, const char* text, unsigned code)
{
    char hex[sizeof code * 2 + 1] = {};
    std::to_chars(hex, hex + sizeof hex - 1, code, 16);
    char message[200];
    std::strcpy(message, text);
    std::strcat(message, " (Error #");
    std::strcat(message, hex);
    std::strcat(message, ")");
    host.showWarning(message, messageCaption);
}

// The path goes in quotes: unquoted, "C:\Program Files\..." would start C:\Program.exe where
// there is one, or hand the application manager the wrong arguments. A path that the registry
// already holds in quotes is taken as it is.
void startAppManager(SetupHost& host, const char* path)
{
    const std::size_t length = std::strlen(path);
    const bool quoted = length >= 2 && path[0] == '"' && path[length - 1] == '"';
    const char* quote = quoted ? "" : "\"";
    char commandLine[commandLineCapacity];
    std::strcpy(commandLine, quote);
    std::strcat(commandLine, path);
    std::strcat(commandLine, quote);
    std::strcat(commandLine, " ");
    std::strcat(commandLine, installationDescription);
    host.startProgram(commandLine);
}

// The three keys of the ".vl" file type, in this order, stopping at the first failure; returns
// its code.
unsigned registerFileType(SetupHost& host)
{
    if (unsigned code = host.writeClassKey(".vl", "vlfile"))
        return code;
    if (unsigned code = host.writeClassKey("vlfile", "Velotune file"))
        return code;
    char iconValue[pathCapacity + sizeof iconSuffix];
    if (unsigned code = host.ownProgramPath(iconValue, pathCapacity))
        return code;
    std::strcat(iconValue, iconSuffix);
    return host.writeClassKey("vlfile\\DefaultIcon", iconValue);
}

}  // namespace

int runSetup(SetupHost& host)
{
    if (host.showLicence() != 1)
        return 0;

    char appManagerPath[pathCapacity] = {};
    if (unsigned code = host.readAppManagerPath(appManagerPath, sizeof appManagerPath))
        warn(host, appManagerMissing, code);
    else
        startAppManager(host, appManagerPath);

    if (unsigned code = registerFileType(host))
        warn(host, registrationFailed, code);
    return 0;
}

}  // namespace setup
