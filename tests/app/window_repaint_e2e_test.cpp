// The composer's window after a box: what a file dialog covered is painted again when a report
// follows it (the "ends early" warning after Open, an Open that fails, the instrument dialog
// refusing a sample), so that the window shows what a full repaint (after a resize) shows.
#include "tests/app/composer_session.h"
#include "platform/draw/surface.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The rows of a file dialog's list (its folders, then its files, sorted by name): a tap selects
// one, a second tap opens it.
std::string openRow(int row)
{
    const std::string tap = "tap 45 " + std::to_string(57 + 16 * row) + "\n";
    return tap + tap;
}

// The number of pixels that differ between two screens of the session.
int differingPixels(const std::string& a, const std::string& b)
{
    platform::Surface first;
    platform::Surface second;
    if (!first.readPng(a.c_str()) || !second.readPng(b.c_str()) || first.width() != second.width() ||
        first.height() != second.height())
        return -1;
    int differing = 0;
    for (std::int32_t y = 0; y < first.height(); ++y)
        for (std::int32_t x = 0; x < first.width(); ++x)
            differing += first.pixel(x, y) != second.pixel(x, y);
    return differing;
}

} // namespace

TEST_F(ComposerSession, AfterAReportThatFollowsAFileDialogTheWindowShowsAFullRepaint)
{
    struct Case {
        const char* what;
        // From the demo in the pattern view, stopped, to the report's box on the screen.
        std::string toTheReport;
        const char* report;
    } cases[] = {
        {"the warning of a song file that ends early", "key ctrl+o\n" + openRow(1), "the song file ends early"},
        {"an Open that fails", "key ctrl+o\n" + openRow(0), "Not a qvSong file"},
        // Snare's instrument (a tap on its selected row's label), its Open button, a text file.
        {"the instrument dialog refusing a sample", "tap 24 66\ntap 24 66\ntap 94 109\n" + openRow(5), "notes.wav: 0() - Missing RIFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startedBefore(demoSong());
        const std::string whole = fileContent(demoSong());
        std::ofstream(songs() + "/short.vlu", std::ios::binary) << whole.substr(0, whole.size() / 2);
        std::ofstream(songs() + "/notes.vlu") << "just some text\n";
        std::ofstream(songs() + "/notes.wav") << "just some text\n";
        const std::string after = folder.path("after.png");
        const std::string repainted = folder.path("repainted.png");
        const ProgramResult r =
            run("key space\n" + c.toTheReport + "key Return\npng " + after + "\nresize 300 400\nresize 240 320\npng " +
                repainted + "\nanswer no\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(inOrder(r.out, {"file dialog ...", "> key Return", "box error: ...", "painted", "> png " + after}));
        EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out;
        EXPECT_EQ(differingPixels(after, repainted), 0);
        fs::remove_all(home());
    }
}
