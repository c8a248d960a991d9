#include "app/cli/tool_host.h"

#include "core/error_report.h"
#include "platform/headless/headless_services.h"

namespace cli {

void installToolHost()
{
    static platform::HeadlessServices host;
    host.boxesToStderr = true;
    platform::install(host);
    setRunState(Running);
}

} // namespace cli
