/*
 * Checks how row names go through the UTF-16 limit of a song file: PatternPlayer takes UTF-8,
 * keeps what fits in 31 code units and hands UTF-8 back. The last test feeds UTF-16 straight to
 * appendUtf16.
 */
#include "song/pattern_player.h"
#include "song/utf16.h"
#include "song_test.h"

#include "core/text_buffer.h"

TEST(RowNames, KeepTheFirst31Utf16CodeUnits)
{
    PatternPlayer player;
    player.setRowCount(3);
    player.setName(0, "0123456789012345678901234567890123456789");
    EXPECT_STREQ(player.getName(0), "0123456789012345678901234567890");
    EXPECT_EQ(player.getName(1), nullptr);
    player.setName(2, "kick");
    player.setName(2, nullptr);
    EXPECT_EQ(player.getName(2), nullptr);
    // Row 3 is one past the last of three rows and reads as unnamed.
    EXPECT_EQ(player.getName(3), nullptr);
}

TEST(RowNames, CountCodeUnitsAsTheSongFileDoes)
{
    PatternPlayer player;
    player.setRowCount(1);
    // 30 ASCII characters leave one unit: not enough for a character outside the basic plane.
    const std::string ascii30(30, 'a');
    // This character needs a surrogate pair, 30 + 2 = 32 units, so it is dropped whole. The name
    // ends there: the b after it is lost too, though one unit is still free.
    player.setName(0, (ascii30 + "\xF0\x9F\x8E\xB5" + "b").c_str());
    EXPECT_EQ(std::string(player.getName(0)), ascii30);
    // Characters of the basic plane count one unit each, whatever their UTF-8 length.
    std::string euros;
    for (int i = 0; i < 40; ++i)
        euros += "\xE2\x82\xAC";
    player.setName(0, euros.c_str());
    EXPECT_EQ(std::string(player.getName(0)).size(), 31u * 3);
}

TEST(RowNames, MalformedUtf8BecomesReplacementCharacters)
{
    PatternPlayer player;
    player.setRowCount(1);
    // The literal is split because \xFF would otherwise take the b as another hex digit.
    player.setName(0, "a\xFF" "b\xC3");
    EXPECT_STREQ(player.getName(0), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(RowNames, ChangingTheRowCountClearsThem)
{
    PatternPlayer player;
    player.setRowCount(2);
    player.setName(1, "snare");
    // Setting the same count again still clears the names.
    player.setRowCount(2);
    EXPECT_EQ(player.getName(1), nullptr);
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::uint16_t units[] = {'x', 0xD83C, 0xDFB5, 0xD800, 'y', 0xDC00};
    TextBuilder text;
    appendUtf16(units, 6, text);
    EXPECT_STREQ(text.str(), "x\xF0\x9F\x8E\xB5\xEF\xBF\xBDy\xEF\xBF\xBD");
}
