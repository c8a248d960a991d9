/*
 * Runs the setup program's logic, setup::runSetup, against a host that records its calls as text,
 * and compares that record with the expected sequence. The flow is the licence, the path of the
 * application manager, its start or a warning, then the registration of the file type. A refused
 * licence ends everything, a missing application manager does not stop the registration, and a
 * failed registration step stops the steps after it. Expected sequences are built from two shared
 * lists, the second cut where a failure ends it. Each test sets results or errors on its own host
 * before runSetup, since the record is made during that call.
 */
#include "setup/launcher.h"

#include "tests/setup/recording_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The path here is the one a RecordingHost gives when a test sets none.
const Calls agreedAndStarted = {
    "showLicence",
    "readAppManagerPath",
    "startProgram \"C:\\Program Files\\Microsoft ActiveSync\\CEAppMgr.exe\" .\\velotune.ini",
};

// The order matters, as tests cut this list by count: 1 ends at the extension key, 2 at the type's
// name, 3 at the query for the program's own path, 4 at the icon key.
const Calls registration = {
    "writeClassKey .vl = vlfile",
    "writeClassKey vlfile = Velotune file",
    "ownProgramPath",
    "writeClassKey vlfile\\DefaultIcon = C:\\Setup\\setup.exe,-101",
};

// head, then the first n calls of tail.
Calls followedBy(Calls head, const Calls& tail, std::size_t n)
{
    // n must not exceed tail.size(), or the range would run past the end of the list.
    head.insert(head.end(), tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(n));
    return head;
}

TEST(Launcher, AgreeingStartsTheApplicationManagerAndRegistersTheFileType)
{
    RecordingHost host;
    EXPECT_EQ(setup::runSetup(host), 0);
    EXPECT_EQ(host.calls, followedBy(agreedAndStarted, registration, 4));
}

// Anything but "I agree" (1) ends the program: "I don't agree", Escape and closing give 0, a
// dialog that could not be created gives -1.
class LicenceNotAccepted : public testing::TestWithParam<int> {};

TEST_P(LicenceNotAccepted, TouchesNothing)
{
    RecordingHost host;
    host.licenceResult = GetParam();
    // Declining is not an error: the exit code is 0 here as after a full setup.
    EXPECT_EQ(setup::runSetup(host), 0);
    EXPECT_EQ(host.calls, Calls{"showLicence"});
}

// 2 makes sure that the result is compared with 1, not merely tested for being positive.
INSTANTIATE_TEST_SUITE_P(DialogResults, LicenceNotAccepted, testing::Values(0, -1, 2));

struct CommandLineCase {
    std::string path;
    std::string commandLine;
};

class AppManagerCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(AppManagerCommandLine, QuotesThePathAndNamesTheInstallationDescription)
{
    RecordingHost host;
    host.appManagerPath = GetParam().path;
    setup::runSetup(host);
    // Stops the test before calls[2] would read past the end; the start comes third, after the
    // licence and the path query.
    ASSERT_GE(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[2], "startProgram " + GetParam().commandLine);
}

// 259 characters: the most that the 260-byte registry buffer holds.
const std::string longestPath = "C:\\" + std::string(242, 'x') + "\\CEAppMgr.exe";

INSTANTIATE_TEST_SUITE_P(
    Paths, AppManagerCommandLine,
    testing::Values(
        // With blanks the unquoted line would start "C:\Program" with the rest as arguments.
        CommandLineCase{"C:\\Program Files\\Microsoft ActiveSync\\CEAppMgr.exe",
                        "\"C:\\Program Files\\Microsoft ActiveSync\\CEAppMgr.exe\" .\\velotune.ini"},
        CommandLineCase{"C:\\Sync\\CEAppMgr.exe", "\"C:\\Sync\\CEAppMgr.exe\" .\\velotune.ini"},
        // Already quoted in the registry: not quoted twice.
        CommandLineCase{"\"C:\\Program Files\\Sync\\CEAppMgr.exe\"",
                        "\"C:\\Program Files\\Sync\\CEAppMgr.exe\" .\\velotune.ini"},
        CommandLineCase{longestPath, "\"" + longestPath + "\" .\\velotune.ini"}));

struct MissingCase {
    unsigned code;
    std::string message;
};

class AppManagerMissing : public testing::TestWithParam<MissingCase> {};

TEST_P(AppManagerMissing, IsReportedStartsNothingAndStillRegisters)
{
    RecordingHost host;
    host.appManagerError = GetParam().code;
    EXPECT_EQ(setup::runSetup(host), 0);
    // The warning takes the place of startProgram, and all four registration calls still follow.
    EXPECT_EQ(host.calls, followedBy({"showLicence", "readAppManagerPath",
                                      "showWarning [Velotune Install] " + GetParam().message},
                                     registration, 4));
}

// 2 reads the same in decimal and hexadecimal, so the other codes prove the base: 234 = 14 x 16 +
// 10 is ea.
INSTANTIATE_TEST_SUITE_P(
    Codes, AppManagerMissing,
    testing::Values(
        // The registry's answer for a missing key.
        MissingCase{2, "CEAppMgr.exe not found (Error #2)"},
        // ERROR_MORE_DATA: a path longer than the buffer; the code is shown in hexadecimal.
        MissingCase{234, "CEAppMgr.exe not found (Error #ea)"},
        MissingCase{0xdeadbeef, "CEAppMgr.exe not found (Error #deadbeef)"}));

TEST(Launcher, AppManagerPathTooLongForTheBufferIsReportedNotCut)
{
    RecordingHost host;
    // 3 + 260 + 13 = 276 characters. No appManagerError is set, so the code ea (234) comes from
    // the length alone.
    host.appManagerPath = "C:\\" + std::string(260, 'x') + "\\CEAppMgr.exe";
    setup::runSetup(host);
    ASSERT_GE(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[2], "showWarning [Velotune Install] CEAppMgr.exe not found (Error #ea)");
}

struct RegistrationFailure {
    const char* failingKey;
    unsigned code;
    // Counts the failing call itself, and the path query too: a failure at the icon key therefore
    // gives 4, although it is the third key.
    std::size_t callsMade;  // of the four registration calls
    std::string message;
};

class RegistrationFails : public testing::TestWithParam<RegistrationFailure> {};

TEST_P(RegistrationFails, StopsAtTheFirstFailureAndShowsItsCode)
{
    RecordingHost host;
    // The emplace below leaves an existing entry alone, so in the DefaultIcon case this code
    // stays.
    host.keyErrors[GetParam().failingKey] = GetParam().code;
    // A later key failing too must not change the code shown.
    host.keyErrors.emplace("vlfile\\DefaultIcon", 0x3f0);
    EXPECT_EQ(setup::runSetup(host), 0);

    // For .vl this gives three calls, then one registration call, and the warning as the fifth and
    // last. Nothing is expected to undo keys already written.
    Calls expected = followedBy(agreedAndStarted, registration, GetParam().callsMade);
    expected.push_back("showWarning [Velotune Install] " + GetParam().message);
    EXPECT_EQ(host.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RegistrationFails,
    testing::Values(
        RegistrationFailure{".vl", 5, 1, "Extension registration failed (Error #5)"},
        RegistrationFailure{"vlfile", 0x3f2, 2, "Extension registration failed (Error #3f2)"},
        RegistrationFailure{"vlfile\\DefaultIcon", 0x3f0, 4,
                            "Extension registration failed (Error #3f0)"}));

TEST(Launcher, OwnPathFailureStopsBeforeTheIconKey)
{
    RecordingHost host;
    host.programPathError = 0x1f;  // ERROR_GEN_FAILURE
    setup::runSetup(host);
    // The failed query is recorded as the third registration call; the icon value needs its
    // answer, so no fourth one follows.
    Calls expected = followedBy(agreedAndStarted, registration, 3);
    expected.push_back("showWarning [Velotune Install] Extension registration failed (Error #1f)");
    EXPECT_EQ(host.calls, expected);
}

// GetModuleFileName's answer: ERROR_INSUFFICIENT_BUFFER (not the registry's ERROR_MORE_DATA).
TEST(Launcher, OwnPathTooLongForTheBufferIsReportedNotCut)
{
    RecordingHost host;
    host.programPath = "C:\\" + std::string(257, 'y');  // 260 characters, no room for the end
    setup::runSetup(host);
    Calls expected = followedBy(agreedAndStarted, registration, 3);
    expected.push_back("showWarning [Velotune Install] Extension registration failed (Error #7a)");
    EXPECT_EQ(host.calls, expected);
}

TEST(Launcher, BothFailuresAreShownInOrder)
{
    RecordingHost host;
    host.appManagerError = 2;
    host.keyErrors[".vl"] = 5;
    EXPECT_EQ(setup::runSetup(host), 0);
    // Each failure has a warning of its own, at the point where it happens: the first does not
    // hold back the registration, the second ends it after one key.
    EXPECT_EQ(host.calls, (Calls{"showLicence", "readAppManagerPath",
                                 "showWarning [Velotune Install] CEAppMgr.exe not found (Error #2)",
                                 "writeClassKey .vl = vlfile",
                                 "showWarning [Velotune Install] Extension registration failed "
                                 "(Error #5)"}));
}

class IconValue : public testing::TestWithParam<std::string> {};

TEST_P(IconValue, IsTheProgramsOwnPathWithIconResource101)
{
    RecordingHost host;
    host.programPath = GetParam();
    setup::runSetup(host);
    // The icon key is written last, so back() finds it when nothing fails. The path goes in
    // without quotes even if it has blanks.
    EXPECT_EQ(host.calls.back(), "writeClassKey vlfile\\DefaultIcon = " + GetParam() + ",-101");
}

// The last path is one character shorter than the 260 refused in
// OwnPathTooLongForTheBufferIsReportedNotCut, so the two tests hold the limit from both sides.
INSTANTIATE_TEST_SUITE_P(Paths, IconValue,
                         testing::Values("C:\\Setup\\setup.exe",
                                         "D:\\Downloads\\Velotune 1.0\\setup.exe",
                                         "C:\\" + std::string(256, 'y')));  // 259 characters

}  // namespace
