#pragma once
// The one way the program reports trouble: a modal box with the composed text, and for a
// fatal report the end of the process with the severity as exit code.
#include <string>

// Severity: negative is fatal, zero or positive recoverable.
constexpr int Fatal = -1;
constexpr int Recoverable = 0;

// Three context texts, shown in front of every report. Only the third is ever set: the path of
// the WAV file the reader opened last, successfully or not.
class ErrorContext {
public:
    void setWavePath(const char* path) { third = path ? path : ""; }
    const std::string& wavePath() const { return third; }

private:
    friend std::string composeReport(const ErrorContext&, int, const char*);
    friend std::string composeFileReport(const ErrorContext&, int, const char*, const char*, const char*);
    std::string first;
    std::string second;
    std::string third;
};

// The single instance, created before any other object.
ErrorContext& errorContext();

// The run state of the process; while a report box is up it is ErrorShowing and the main
// window passes every message to the platform's default handling.
enum RunState : int { Quit = 0, Starting = 1, Running = 2, ErrorShowing = 3 };
RunState runState();
void setRunState(RunState state);

// Shows the report; returns true for a recoverable report, never returns for a fatal one.
// sourceFile and line identify the report for developers and are not shown.
bool ReportError(ErrorContext& context, int severity, const char* sourceFile, int line,
                 const char* message);
// A report about one file: the file concerned stands where other reports show the last WAV
// path, and the system's reason (when there is one; may be null) follows the message:
// " ./home/u/out.wav: 0() - can't create file: Permission denied".
bool ReportFileError(ErrorContext& context, int severity, const char* sourceFile, int line,
                     const char* message, const char* file, const char* reason);
void ReportOutOfMemory();
[[noreturn]] void TerminateApp(int exitCode);

// The composed text of a report, at most 255 characters.
std::string composeReport(const ErrorContext& context, int severity, const char* message);
// The same for a report about a file; a text too long is cut in the file's path (its end
// kept, after "..."), so the message and the reason are always whole.
std::string composeFileReport(const ErrorContext& context, int severity, const char* message, const char* file,
                              const char* reason);

// The latest report in parts, for a platform that words reports in its own way (the
// command-line tools print them as their own messages).
struct ReportParts {
    int severity = 0;
    std::string file; // the file concerned; empty when the report names none
    std::string message;
    std::string reason; // the system's reason; empty when there is none
};
const ReportParts& lastReport();

#define REPORT_ERROR(severity, message) \
    ReportError(errorContext(), (severity), __FILE__, __LINE__, (message))
#define REPORT_FILE_ERROR(severity, message, file, reason) \
    ReportFileError(errorContext(), (severity), __FILE__, __LINE__, (message), (file), (reason))
