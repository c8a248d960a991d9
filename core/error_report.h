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
void ReportOutOfMemory();
[[noreturn]] void TerminateApp(int exitCode);

// The composed text of a report, at most 255 characters.
std::string composeReport(const ErrorContext& context, int severity, const char* message);

#define REPORT_ERROR(severity, message) \
    ReportError(errorContext(), (severity), __FILE__, __LINE__, (message))
