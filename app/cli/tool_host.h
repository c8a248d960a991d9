#pragma once
// The platform of the command-line tools: no window and no sound card. A question is never
// asked: a tool runs without anyone to answer, so it takes "No" and says in its own words
// what that meant (a sample that is not found stays missing).
//
// A report is not printed where it is raised: the command that meets the failure says what
// failed in its own words, with the report's reason (takeReports), and whatever reports no
// command took are printed as the command ends (printReports), each naming its file and
// reason. A fatal report is printed at once; the process then ends with 255.
#include "core/error_report.h"
#include "platform/headless/headless_services.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cli {

class ToolServices : public platform::HeadlessServices {
public:
    platform::Answer messageBox(const char* text, const char* caption, platform::Buttons buttons) override;
    // The platform's notes (a sound card that cannot be opened) are not printed: the command
    // says what failed in its own words.
    void debugOutput(const char*) override {}
};

// Installs the tool host for render, info and build; Ctrl+C, SIGTERM and SIGHUP then end the
// program without leaving a temporary file.
void installToolHost();
// Where messages come from: "velotune render".
void setToolName(const std::string& name);

// How many reports are waiting; a mark for takeReports.
std::size_t reportMark();
// Takes the reports raised since mark, oldest first.
std::vector<ReportParts> takeReports(std::size_t mark = 0);
// Prints the reports no command took, one line each.
void printReports();

// "file: message: reason", each part only when the report has it.
std::string describe(const ReportParts& report);
// What went wrong, in short, to end a message that already names the file: ": " and the
// system's reason of the last report that has one, else the first report's message (the
// cause comes first; "can't write file" after "not enough memory" adds nothing). Empty
// without reports.
std::string becauseOf(const std::vector<ReportParts>& reports);

} // namespace cli
