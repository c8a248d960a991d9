/*
 * Pins down how errors are worded, shown and survived. Reports go through the shared
 * errorContext(), whose WAV path prefixes each report that names no file of its own, and the
 * headless host records the resulting boxes for the tests to compare. Fatal reports end the
 * process, so they are either composed without being shown or run in a death test, where the box
 * text is read from stderr.
 */
#include "core/error_report.h"
#include "support/headless_test.h"

using ErrorReportTest = HeadlessTest;
using ErrorReportDeathTest = HeadlessTest;

TEST_F(ErrorReportTest, RecoverableReportShowsComposedTextAndReturns)
{
    // The expected text is a blank and a dot, the path, a colon, the code with "()", then the
    // message unaltered, with its newline if it has one. The code is 0 for Recoverable and -1 for
    // Fatal.
    struct Case {
        const char* wavePath;
        const char* message;
        const char* expected;
    } cases[] = {
        {"", "no timer set\n", " .: 0() - no timer set\n"},
        {"/samples/Kick1.wav", "can't open wave file", " ./samples/Kick1.wav: 0() - can't open wave file"},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        errorContext().setWavePath(c.wavePath);
        EXPECT_TRUE(REPORT_ERROR(Recoverable, c.message));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.expected);
        EXPECT_EQ(host.boxes[0].caption, "error");
        EXPECT_EQ(host.boxes[0].buttons, platform::Buttons::Ok);
    }
}

TEST_F(ErrorReportTest, RunStateIsErrorShowingDuringTheBoxAndRunningAfter)
{
    setRunState(Starting);
    // Quit is neither of the expected states, so the test also fails if the callback is never run.
    RunState during = Quit;
    host.whileBoxShown = [&] { during = runState(); };
    REPORT_ERROR(Recoverable, "x");
    EXPECT_EQ(during, ErrorShowing);
    // The state ends as Running although it was Starting before the report: it is set, not
    // restored.
    EXPECT_EQ(runState(), Running);
}

TEST_F(ErrorReportTest, FatalTextBeforeAnyWaveLoadStartsWithBlankDotColon)
{
    // Composing the text directly leaves out the box and the exit that a Fatal report brings.
    EXPECT_EQ(composeReport(errorContext(), Fatal, "NoInterpolation: more than 2 channels"),
              " .: -1() - NoInterpolation: more than 2 channels");
}

TEST_F(ErrorReportTest, WavePathStaysInEveryLaterReport)
{
    errorContext().setWavePath("/tmp/broken.wav");
    REPORT_ERROR(Recoverable, "Missing RIFF: Can't read WAV file.");
    // This call is given no path, so the one in its box can only come from the context.
    ReportOutOfMemory();
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text,
              " ./tmp/broken.wav: 0() - Sorry, not enough memory to perform the operation");
    EXPECT_EQ(host.boxes[1].caption, "error");
}

TEST_F(ErrorReportTest, LongTextIsCutToTheReportBufferOnACharacterBoundary)
{
    std::string path(300, 'a');
    // The prefix " ." moves this byte to offset 254 of the text, the last one that 255 bytes can
    // hold, and its second half to 255. Keeping one half would leave invalid UTF-8, so both go and
    // 254 bytes remain.
    path[252] = '\xC3'; // "é" across the cut after 255 bytes
    path[253] = '\xA9';
    errorContext().setWavePath(path.c_str());
    const std::string text = composeReport(errorContext(), Recoverable, "x");
    EXPECT_EQ(text.size(), 254u); // " ." + 252 bytes; the two-byte character did not fit
    EXPECT_EQ(text.substr(0, 2), " .");
}

TEST_F(ErrorReportDeathTest, FatalReportShowsBoxThenEndsWithMinusOne)
{
    host.boxesToStderr = true;
    // The system keeps only the low 8 bits of an exit status, so -1 arrives as 255. The death test
    // runs in a child process, whose recorded boxes the parent cannot see; hence the text on
    // stderr.
    EXPECT_EXIT(REPORT_ERROR(Fatal, "SS: no format defined"), ::testing::ExitedWithCode(255),
                "^ \\.: -1\\(\\) - SS: no format defined\n$");
}

TEST_F(ErrorReportDeathTest, FatalDuringFatalBoxEndsAtOnceWithoutSecondBox)
{
    host.boxesToStderr = true;
    // The first box's modal loop runs a timer that reports a second fatal error.
    host.whileBoxShown = [] { ReportError(errorContext(), -7, nullptr, 0, "second"); };
    // Status 249 is -7 in 8 bits, so the second report's code ends the process. The pattern is
    // anchored at both ends, so a box for "second" would break the match.
    EXPECT_EXIT(REPORT_ERROR(Fatal, "first"), ::testing::ExitedWithCode(256 - 7),
                "^ \\.: -1\\(\\) - first\n$");
}

// A report about a file names that file, not the last WAV loaded, and ends with the system's
// reason; its parts are kept for a platform that words reports itself.
TEST_F(ErrorReportTest, AFileReportNamesItsFileAndTheSystemsReason)
{
    errorContext().setWavePath("/samples/Kick1.wav");
    // A null reason drops the ": " before it as well, so the text ends with the message.
    struct Case {
        const char* file;
        const char* reason;
        const char* expected;
    } cases[] = {
        {"/songs/out.wav", "No space left on device", " ./songs/out.wav: 0() - can't write file: No space left on device"},
        {"/songs/out.wav", nullptr, " ./songs/out.wav: 0() - can't write file"},
        {"/songs/out.wav", "", " ./songs/out.wav: 0() - can't write file"},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        EXPECT_TRUE(REPORT_FILE_ERROR(Recoverable, "can't write file", c.file, c.reason));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.expected);
        EXPECT_EQ(host.boxes[0].caption, "error");
        EXPECT_EQ(lastReport().file, c.file);
        EXPECT_EQ(lastReport().message, "can't write file");
        EXPECT_EQ(lastReport().reason, c.reason ? c.reason : "");
    }
    // The WAV path stays for the reports that name no file.
    EXPECT_EQ(errorContext().wavePath(), "/samples/Kick1.wav");
    // A report without a file goes back to the WAV path and clears the file kept by the previous
    // report.
    REPORT_ERROR(Recoverable, "no timer set\n");
    EXPECT_EQ(host.boxes.back().text, " ./samples/Kick1.wav: 0() - no timer set\n");
    EXPECT_EQ(lastReport().file, "");
}

// A path too long for the report is cut at its start; the message and the reason stay whole.
TEST_F(ErrorReportTest, AFileReportTooLongKeepsTheEndOfThePathAndTheWholeReason)
{
    // The path has 310 bytes, more than the whole report may hold.
    const std::string path = "/" + std::string(300, 'd') + "/song.vlu";
    const std::string text = composeFileReport(errorContext(), Recoverable, "Can't write qvSong file", path.c_str(),
                                               "File name too long");
    EXPECT_LE(text.size(), 255u);
    // After the usual " ." come three dots that stand for the removed start of the path. rfind
    // with position 0 matches only at the beginning.
    EXPECT_EQ(text.rfind(" ....", 0), 0u) << text;
    const std::string end = "d/song.vlu: 0() - Can't write qvSong file: File name too long";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}
