/*
 * Checks that the help page is a regular file before the opener is asked, so a missing page and a
 * failed opener each get their own message; the opener's reason arrives through `problem`.
 */
#include "app/composer/help_page.h"

#include "app/composer/desktop_opener.h"
#include "app/session/transcript.h"
#include "platform/file.h"

#include <cstdio>
#include <string>

std::string helpPagePath(const char* installFolder) { return std::string(installFolder) + "/help/index.html"; }

bool openHelpPage(DesktopOpener& opener, const char* installFolder)
{
    const std::string page = helpPagePath(installFolder);
    if (!platform::isRegularFile(page.c_str())) {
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
