/*
 * Composes reports into a text of at most 255 bytes and shows them in a box of the installed
 * platform services. ReportError and ReportFileError both end in show, which sets the run state,
 * stores the parts for lastReport and then opens the box. After a recoverable report control
 * returns to the caller; a fatal one goes on to TerminateApp.
 */
#include "core/error_report.h"

#include "platform/services.h"

#include <algorithm>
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
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static ErrorContext instance;
    return instance;
}

RunState runState() { return currentRunState; }
void setRunState(RunState state) { currentRunState = state; }

// Cuts a text that filled the report buffer back to the end of its last whole UTF-8 character.
static std::size_t wholeCharacters(const char* text, std::size_t n)
{
    // Steps back over continuation bytes (10xxxxxx), so that text[lead - 1] is the byte that
    // starts the last character.
    std::size_t lead = n;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return n;
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    // The lead byte tells the character's length. With n = 255 and a lone 0xC3 at index 254, need
    // is 2 but only 1 byte is there, so the cut falls to 254.
    const std::size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return (n - (lead - 1) < need) ? lead - 1 : n;
}

namespace {

// The format of every report, filled with the three context texts, the severity and the message.
std::string compose(const std::string& first, const std::string& second, const char* third, int severity,
                    const char* message)
{
    char text[reportCapacity];
    int n = std::snprintf(text, sizeof text, "%s %s.%s: %d() - %s", first.c_str(), second.c_str(), third, severity,
                          message ? message : "");
    // snprintf returns the length the whole text would have had, so 256 or more means it was cut
    // to 255 bytes; a negative result gives an empty text.
    std::size_t length = n < 0 ? 0 : static_cast<std::size_t>(n);
    if (length >= reportCapacity)
        length = wholeCharacters(text, reportCapacity - 1);
    return std::string(text, length);
}

ReportParts latest;

// Shows the composed text; the parts are kept for lastReport().
bool show(int severity, const std::string& text, ReportParts parts)
{
    setRunState(ErrorShowing);
    // Stored before the box opens, so that a platform's messageBox can already read lastReport().
    latest = std::move(parts);
    auto& box = platform::services();
    if (severity < 0) {
        // A second fatal report, raised while the first one's box is up, finds the count at 1 and
        // ends the process without another box.
        if (fatalReports++ != 0)
            TerminateApp(severity);
        box.messageBox(text.c_str(), "FATAL ERROR", platform::Buttons::Ok);
        TerminateApp(severity);
    }
    box.messageBox(text.c_str(), "error", platform::Buttons::Ok);
    setRunState(Running);
    return true;
}

} // namespace

std::string composeReport(const ErrorContext& context, int severity, const char* message)
{
    return compose(context.first, context.second, context.third.c_str(), severity, message);
}

std::string composeFileReport(const ErrorContext& context, int severity, const char* message, const char* file,
                              const char* reason)
{
    std::string said = message ? message : "";
    if (reason && *reason)
        said += std::string(": ") + reason;
    std::string shown = file ? file : "";
    // What the text holds besides the file's path.
    const std::string rest = compose(context.first, context.second, "", severity, said.c_str());
    if (rest.size() + shown.size() >= reportCapacity) {
        // The 3 is for the dots. With 100 bytes of other text, room is 255 - 100 - 3 = 152, so a
        // 200-byte path loses its first 48. The comparison keeps the unsigned subtraction from
        // wrapping; from 252 bytes on, room is 0 and only the dots stay.
        const std::size_t room = reportCapacity - 1 > rest.size() + 3 ? reportCapacity - 1 - rest.size() - 3 : 0;
        std::size_t from = shown.size() - std::min(room, shown.size());
        // Start on a whole character.
        while (from < shown.size() && (static_cast<unsigned char>(shown[from]) & 0xC0) == 0x80)
            ++from;
        shown = "..." + shown.substr(from);
    }
    return compose(context.first, context.second, shown.c_str(), severity, said.c_str());
}

const ReportParts& lastReport() { return latest; }

bool ReportError(ErrorContext& context, int severity, const char* sourceFile, int line, const char* message)
{
    (void)sourceFile;
    (void)line;
    return show(severity, composeReport(context, severity, message), {severity, "", message ? message : "", ""});
}

bool ReportFileError(ErrorContext& context, int severity, const char* sourceFile, int line, const char* message,
                     const char* file, const char* reason)
{
    (void)sourceFile;
    (void)line;
    return show(severity, composeFileReport(context, severity, message, file, reason),
                {severity, file ? file : "", message ? message : "", reason ? reason : ""});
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
