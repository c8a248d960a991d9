#include "app/composer/help_page.h"

#include "app/composer/desktop_opener.h"
#include "app/composer/transcript.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

std::string helpPagePath(const char* installFolder) { return std::string(installFolder) + "/help/index.html"; }

bool openHelpPage(DesktopOpener& opener, const char* installFolder)
{
    const std::string page = helpPagePath(installFolder);
    struct stat info {};
    if (stat(page.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "velotune: the help page %s is not there\n", page.c_str());
        return false;
    }
    std::string problem;
    if (!opener.open(page.c_str(), problem)) {
        std::fprintf(stderr, "velotune: the help page cannot be shown: %s\n", problem.c_str());
        return false;
    }
    transcript().say("help page %s", page.c_str());
    return true;
}
