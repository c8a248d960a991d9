/*
 * Checks the fixed-size TextBuffer, whose template argument counts the terminating zero, and the
 * TextBuilder, which grows with its text. An overflow of the fixed buffer ends the process, so
 * those cases run as death tests that match the exit code and the text on stderr.
 */
#include "core/text_buffer.h"
#include "support/headless_test.h"

#include <string>

using TextBufferTest = HeadlessTest;
using TextBufferDeathTest = HeadlessTest;

TEST_F(TextBufferTest, SixtyFourByteBufferHoldsSixtyThreeCharacters)
{
    TextBuffer<64> text;
    const std::string full(63, 'x');
    text.assign(full.c_str());
    EXPECT_EQ(text.str(), full);
    EXPECT_EQ(text.length(), 63u);
}

TEST_F(TextBufferDeathTest, OneCharacterMoreIsTheFatalOverflow)
{
    // A death test matches what the child process writes to stderr, so the message box has to be
    // sent there.
    host.boxesToStderr = true;
    TextBuffer<64> text;
    text.assign(std::string(63, 'x').c_str());
    // The 63 characters and the terminator already fill the 64 bytes, so 'y' is the first that
    // does not fit.
    EXPECT_EXIT(text.appendChar('y'), ::testing::ExitedWithCode(255), "Buffer owerflow");
    TextBuffer<64> other;
    // The ^ and $ anchors demand that this single report is all the child prints.
    EXPECT_EXIT(other.assign(std::string(64, 'x').c_str()), ::testing::ExitedWithCode(255),
                "^ \\.: -1\\(\\) - Buffer owerflow\n$");
}

TEST_F(TextBufferTest, ChainedAppendsAndNumbers)
{
    TextBuffer<64> text;
    text << "Note: " << "C-4";
    EXPECT_STREQ(text.str(), "Note: C-4");
    TextBuffer<64> label;
    label << "smp ";
    label.appendNumber(12);
    EXPECT_STREQ(label.str(), "smp 12");
}

TEST_F(TextBufferTest, ReserveBelowTwoClears)
{
    for (std::uint32_t n : {0u, 1u}) {
        TextBuffer<64> text;
        text << "abc";
        text.reserve(n);
        EXPECT_STREQ(text.str(), "");
        EXPECT_TRUE(text.empty());
        text << "z";
        EXPECT_STREQ(text.str(), "z");
    }
}

TEST_F(TextBufferTest, CopyIsIndependentOfItsSource)
{
    TextBuffer<64> source;
    source << "patt ";
    TextBuffer<64> copy = source;
    // Both texts are changed after the copy, so a shared buffer would show in one or the other.
    copy << "7";
    source << "1";
    EXPECT_STREQ(copy.str(), "patt 7");
    EXPECT_STREQ(source.str(), "patt 1");
}

TEST_F(TextBufferTest, BuilderHoldsAnyLength)
{
    const std::string path = "/home/user/" + std::string(5000, 'p') + ".vlu";
    TextBuilder text;
    text << "Can't open qvSong file ";
    text.appendChar('"');
    text << path.c_str();
    text.appendChar('"');
    EXPECT_EQ(std::string(text.str()), "Can't open qvSong file \"" + path + "\"");
    // 23 characters of message, two quotation marks and the path.
    EXPECT_EQ(text.length(), 23u + 2u + path.size());
    text.clear();
    EXPECT_STREQ(text.str(), "");
}
