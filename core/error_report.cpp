#include "core/error_report.h"

#include "platform/services.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
RunState currentRunState = Starting;
int fatalReports = 0;
constexpr std::size_t reportCapacity = 256;
}

ErrorContext& errorContext()
{
    static ErrorContext instance;
    return instance;
}

RunState runState() { return currentRunState; }
void setRunState(RunState state) { currentRunState = state; }

// Cuts a text that filled the report buffer back to the end of its last whole UTF-8 character.
static std::size_t wholeCharacters(const char* text, std::size_t n)
{
    std::size_t lead = n;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return n;
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return (n - (lead - 1) < need) ? lead - 1 : n;
}

std::string composeReport(const ErrorContext& context, int severity, const char* message)
{
    char text[reportCapacity];
    int n = std::snprintf(text, sizeof text, "%s %s.%s: %d() - %s", context.first.c_str(),
                          context.second.c_str(), context.third.c_str(), severity,
                          message ? message : "");
    std::size_t length = n < 0 ? 0 : static_cast<std::size_t>(n);
    if (length >= reportCapacity)
        length = wholeCharacters(text, reportCapacity - 1);
    return std::string(text, length);
}

bool ReportError(ErrorContext& context, int severity, const char* sourceFile, int line,
                 const char* message)
{
    (void)sourceFile;
    (void)line;
    setRunState(ErrorShowing);
    const std::string text = composeReport(context, severity, message);

    auto& box = platform::services();
    if (severity < 0) {
        if (fatalReports++ != 0)
            TerminateApp(severity);
        box.messageBox(text.c_str(), "FATAL ERROR", platform::Buttons::Ok);
        TerminateApp(severity);
    }
    box.messageBox(text.c_str(), "error", platform::Buttons::Ok);
    setRunState(Running);
    return true;
}

void ReportOutOfMemory()
{
    ReportError(errorContext(), Recoverable, "mem", 14,
                "Sorry, not enough memory to perform the operation");
}

void TerminateApp(int exitCode)
{
    platform::services().endProcess(exitCode);
    std::abort(); // endProcess never returns; the compiler cannot see through the backend
}
