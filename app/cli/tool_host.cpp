/*
 * Answers the platform's message boxes for programs without a window, and keeps the queue of
 * reports behind them. A box with Yes and No gets "No"; any other box queues the last report, or
 * prints it at once when it is fatal. A command notes reportMark before a step and calls
 * takeReports with it afterwards; what stays queued comes out through printReports. The queue and
 * the tool's name are shared by the whole file.
 */
#include "app/cli/tool_host.h"

#include "app/cli/console.h"
#include "platform/file.h"

namespace cli {

namespace {
std::string toolName = "velotune";
std::vector<ReportParts> waiting;
} // namespace

platform::Answer ToolServices::messageBox(const char* text, const char* caption, platform::Buttons buttons)
{
    (void)text;
    (void)caption;
    if (buttons == platform::Buttons::YesNo || buttons == platform::Buttons::YesNoCancel)
        return platform::Answer::No;
    // Only reports show a box with OK alone.
    const ReportParts& report = lastReport();
    // A negative severity is fatal. The waiting reports go out first, so that the output keeps the
    // order in which things failed.
    if (report.severity < 0) {
        printReports();
        say(toolName + ": fatal error: " + describe(report));
    } else {
        waiting.push_back(report);
    }
    return platform::Answer::Ok;
}

void installToolHost()
{
    static ToolServices host;
    platform::install(host);
    setRunState(Running);
    platform::removeTemporaryFilesOnSignals(endProgressLine);
}

void setToolName(const std::string& name) { toolName = name; }

std::size_t reportMark() { return waiting.size(); }

std::vector<ReportParts> takeReports(std::size_t mark)
{
    if (mark >= waiting.size())
        return {};
    // With three reports waiting and a mark of 1, the last two are taken and the first stays for
    // whoever raised it.
    std::vector<ReportParts> taken(waiting.begin() + static_cast<std::ptrdiff_t>(mark), waiting.end());
    waiting.resize(mark);
    return taken;
}

void printReports()
{
    for (const ReportParts& report : takeReports())
        say(toolName + ": " + describe(report));
}

std::string describe(const ReportParts& report)
{
    std::string text = report.file.empty() ? report.message : report.file + ": " + report.message;
    if (!report.reason.empty())
        text += ": " + report.reason;
    return text;
}

std::string becauseOf(const std::vector<ReportParts>& reports)
{
    for (auto r = reports.rbegin(); r != reports.rend(); ++r)
        if (!r->reason.empty())
            return ": " + r->reason;
    return reports.empty() ? "" : ": " + reports.front().message;
}

} // namespace cli
