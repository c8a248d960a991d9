#include "app/cli/tool_host.h"

#include "core/error_report.h"

namespace cli {

platform::Answer ToolServices::messageBox(const char* text, const char* caption, platform::Buttons buttons)
{
    if (buttons == platform::Buttons::YesNo || buttons == platform::Buttons::YesNoCancel)
        return platform::Answer::No;
    return HeadlessServices::messageBox(text, caption, buttons);
}

void installToolHost()
{
    static ToolServices host;
    platform::install(host);
    setRunState(Running);
}

} // namespace cli
