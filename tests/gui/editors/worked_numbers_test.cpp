// The worked numbers of the editors, the note panel and the instrument dialog: layouts,
// sub-images, conversions and texts.
#include "gui/editors/grid_layout.h"
#include "gui/editors/instrument_dialog.h"
#include "gui/editors/note_values.h"
#include "tests/gui/editors/editor_screen_fixture.h"

#include <cmath>
#include <string>

namespace {

// The expected numbers follow one rule: the labels take what the step columns leave of the 240
// pixels, but no less than 48 and no more than 120, and the columns shown are the whole cells in
// the rest.
struct LayoutCase {
    std::int32_t steps;
    std::int32_t headerWidth;
    std::int32_t visibleColumns;
};
class HeaderWidth : public EditorScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HeaderWidth, A240PixelEditorWith12PixelCellsGivesTheColumnsWhatTheyNeed)
{
    const LayoutCase& c = GetParam();
    engine().setPatternLength(c.steps);
    // Of the 258 pixels in height the note panel takes 4 x 18 = 72. The 186 left hold 15 whole
    // cells, and the row count expected below is two fewer.
    patterns().setRect({0, 36, 240, 258});
    const GridLayout& g = patterns().layout();
    EXPECT_EQ(g.cellWidth, 12);
    EXPECT_EQ(g.cellHeight, 12);
    EXPECT_EQ(g.headerWidth, c.headerWidth);
    EXPECT_EQ(g.visibleColumns, c.visibleColumns);
    // The grid stops above the note panel (four 18-pixel rows): 186 pixels, 13 rows shown.
    EXPECT_EQ(g.visibleRows, 13);
}

// Twelve steps need 12 x 12 = 144 pixels, so the labels get 240 - 144 = 96. 64 steps would leave
// nothing, so the labels stay at 48 and 192 / 12 = 16 columns show. Four steps would leave 192,
// but the labels stop at 120, so ten columns are expected for only four steps.
INSTANTIATE_TEST_SUITE_P(Steps, HeaderWidth,
                         ::testing::Values(LayoutCase{10, 120, 10}, LayoutCase{12, 96, 12}, LayoutCase{64, 48, 16},
                                           LayoutCase{16, 48, 16}, LayoutCase{4, 120, 10}));

struct SmallCase {
    platform::Rect area;
    std::int32_t columns;
    std::int32_t rows;
    GridLayout expected;
};

TEST(GridLayout, SmallAndOddRectanglesKeepEveryCountAtZeroOrMore)
{
    // A height of 258 holds 21 whole cells and gives 19 rows, two fewer, as long as the grid has
    // that many. A height of 2 or a width of 30 would take the same sums below zero, so the counts
    // must stop at 0. At a width of 245 ten columns leave 125 pixels, and the labels take 120 of
    // them.
    const SmallCase cases[] = {
        {{0, 0, 240, 258}, 256, 40, {12, 12, 48, 16, 19}},
        {{0, 0, 240, 2}, 256, 40, {12, 12, 48, 16, 0}},    // a window 100 high with Liveact on
        {{0, 0, 30, 258}, 16, 40, {12, 12, 48, 0, 19}},    // narrower than the labels
        {{0, 0, 240, 600}, 16, 40, {12, 12, 48, 16, 40}},  // taller than every row
        {{0, 0, 245, 100}, 10, 3, {12, 12, 120, 10, 3}},   // the labels at most 120
    };
    for (const SmallCase& c : cases) {
        const GridLayout g = layoutGrid(c.area, c.columns, c.rows, 12, 12);
        EXPECT_EQ(g.headerWidth, c.expected.headerWidth) << c.area.w << " x " << c.area.h;
        EXPECT_EQ(g.visibleColumns, c.expected.visibleColumns) << c.area.w << " x " << c.area.h;
        EXPECT_EQ(g.visibleRows, c.expected.visibleRows) << c.area.w << " x " << c.area.h;
    }
}

TEST(GridCells, EachCellShowsItsSubImage)
{
    struct Case {
        std::int32_t column;
        std::int32_t group;
        bool filled;
        std::int32_t row;
        std::int32_t subImage;
    };
    // An empty cell is 2 or 3 and a filled one 4 + 2 * (row % 4), plus 1 when column / group is
    // odd. Column 12 in groups of 4 lies in group 3, so filled in row 4 it is 4 + 0 + 1 = 5.
    // Column 5 in groups of 2 lies in group 2, so in row 6 it is 4 + 2 * 2 = 8. The row makes no
    // difference to an empty cell.
    const Case cases[] = {
        {0, 4, false, 0, 2},  {3, 4, false, 7, 2},  {4, 4, false, 0, 3},  {7, 4, false, 2, 3},
        {8, 4, false, 0, 2},  {0, 4, true, 0, 4},   {4, 4, true, 0, 5},   {0, 4, true, 1, 6},
        {4, 4, true, 1, 7},   {0, 4, true, 2, 8},   {4, 4, true, 2, 9},   {0, 4, true, 3, 10},
        {4, 4, true, 3, 11},  {12, 4, true, 4, 5},  {5, 2, true, 6, 8},   {5, 1, false, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid_cell::index(c.column, c.group, c.filled, c.row), c.subImage)
            << "column " << c.column << " group " << c.group << " row " << c.row;
    EXPECT_EQ(grid_cell::ruler, 0);
    EXPECT_EQ(grid_cell::playingRuler, 1);
}

// Returning a std::string copies the text out of the local buffer, and lets EXPECT_EQ compare
// contents where two char pointers would compare addresses.
std::string line(const NoteValues& v, NoteLine which)
{
    TextBuffer<64> text;
    describeNote(v, which, text);
    return text.str();
}

TEST(NoteValues, PitchesShowAsNoteAndOctave)
{
    struct Case {
        float pitch;
        const char* note;
        std::int32_t octaveIndex;
        const char* octaveLine;
    };
    // Pitch is a frequency ratio with 1.0 at C of octave index 4, and the text shows the index
    // plus one. The nearest semitone counts: 12 * log2(7.5) is about 34.9, which must become 35,
    // the B two octaves up (2 * 12 + 11), where cutting would give the semitone below.
    const Case cases[] = {
        {1.0f, "Note: C", 4, "Octave: 5"},
        {static_cast<float>(std::pow(2.0, 9.0 / 12)), "Note: A", 4, "Octave: 5"},
        {0.5f, "Note: C", 3, "Octave: 4"},
        {static_cast<float>(std::sqrt(2.0)), "Note: F#", 4, "Octave: 5"},
        {1.0f / 16, "Note: C", 0, "Octave: 1"},
        {7.5f, "Note: B", 6, "Octave: 7"},
        {15.1f, "Note: B", 7, "Octave: 8"},
        // Only a file can hold these: the ends of the keyboard.
        {1.0f / 64, "Note: C", 0, "Octave: 1"},
        {0.0f, "Note: C", 0, "Octave: 1"},
        {100.0f, "Note: B", 7, "Octave: 8"},
    };
    for (const Case& c : cases) {
        const NoteValues v = noteValuesOf({1.0f, c.pitch, 0});
        EXPECT_EQ(line(v, NoteLine::Note), c.note) << c.pitch;
        EXPECT_EQ(v.octave, c.octaveIndex) << c.pitch;
        EXPECT_EQ(line(v, NoteLine::Octave), c.octaveLine) << c.pitch;
    }
}

TEST(NoteValues, VolumesAndLengthsShowInPercentAndSteps)
{
    struct Case {
        NoteCell cell;
        const char* volume;
        const char* length;
    };
    // Lengths are stored in 1/256 of a step and divided down: 700 / 256 gives 2. A length under
    // one step comes to 0 and so reads like the stored 0, as "inf".
    const Case cases[] = {
        {{1.2f, 1.0f, 0}, "Volume: 120%", "Lenght: inf"},
        {{1.0f, 1.0f, 4096}, "Volume: 100%", "Lenght: 16"},
        {{0.0f, 1.0f, 256}, "Volume: 0%", "Lenght: 1"},
        {{0.6f, 1.0f, 64 * 256}, "Volume: 60%", "Lenght: 64"},
        // A part of a step shows as the whole steps in it.
        {{0.9f, 1.0f, 700}, "Volume: 90%", "Lenght: 2"},
        {{0.9f, 1.0f, 255}, "Volume: 90%", "Lenght: inf"},
    };
    for (const Case& c : cases) {
        const NoteValues v = noteValuesOf(c.cell);
        EXPECT_EQ(line(v, NoteLine::Volume), c.volume) << c.cell.volume;
        EXPECT_EQ(line(v, NoteLine::Length), c.length) << c.cell.length;
    }
    EXPECT_FALSE(noteValuesOf(emptyNoteCell).holdsNote());
}

TEST(NoteValues, ThePanelsValuesMakeTheCell)
{
    struct Case {
        NoteValues values;
        NoteCell cell;
    };
    // The panel's volume of 0 to 1 stands for 0 to 1.2 in the cell, and its length of 0 to 1 for 0
    // to 64 steps of 256, so 0.02 * 64 = 1.28 is cut to one step. The pitch is 2 to the power of
    // (octave - 4 + note / 12): note 6 in octave 4 gives the square root of 2.
    const Case cases[] = {
        {{1.0f, 0.0f, 0, 4}, {1.2f, 1.0f, 0}},
        {{0.5f, 0.25f, 6, 4}, {0.6f, static_cast<float>(std::sqrt(2.0)), 16 * 256}},
        {{0.25f, 1.0f, 0, 3}, {0.3f, 0.5f, 64 * 256}},
        {{0.0f, 0.015625f, 9, 5}, {0.0f, static_cast<float>(std::pow(2.0, 5 + 9.0 / 12) / 16), 256}},
        // Lengths are cut to whole steps.
        {{1.0f, 0.02f, 0, 0}, {1.2f, 1.0f / 16, 256}},
    };
    for (const Case& c : cases) {
        const NoteCell cell = noteCellOf(c.values);
        EXPECT_EQ(cell.volume, c.cell.volume) << c.values.note << " " << c.values.octave;
        EXPECT_EQ(cell.pitch, c.cell.pitch) << c.values.note << " " << c.values.octave;
        EXPECT_EQ(cell.length, c.cell.length) << c.values.note << " " << c.values.octave;
    }
}

TEST(NoteValues, ACellShownAndWrittenBackIsTheSameNote)
{
    // A pitch stored as a float can lie slightly below its exact semitone, so reading it back has
    // to round; cutting could lose a semitone each time a note is shown and saved. The length of
    // 0.25 is exactly 16 steps, so cutting to whole steps costs it nothing.
    for (std::int32_t octave = 0; octave < NoteValues::octaves; ++octave) {
        for (std::int32_t note = 0; note < NoteValues::semitones; ++note) {
            const NoteCell cell = noteCellOf({0.5f, 0.25f, note, octave});
            const NoteValues back = noteValuesOf(cell);
            EXPECT_EQ(back.note, note);
            EXPECT_EQ(back.octave, octave);
            EXPECT_EQ(noteCellOf(back).pitch, cell.pitch);
            EXPECT_EQ(noteCellOf(back).length, cell.length);
        }
    }
}

TEST(InstrumentDialogText, TheVolumeShowsInWholePercent)
{
    // The percentage is rounded, not cut: 0.706 becomes 71 and 0.006 becomes 1. This also absorbs
    // the error of values such as 0.7 that a double can't hold exactly.
    const std::pair<double, const char*> cases[] = {
        {0.7, "70%"}, {0.0, "0%"}, {1.0, "100%"}, {0.706, "71%"}, {0.704, "70%"}, {0.71, "71%"}, {0.006, "1%"},
    };
    for (const auto& [value, text] : cases) {
        TextBuffer<16> shown;
        InstrumentDialog::describeVolume(value, shown);
        EXPECT_STREQ(shown.str(), text) << value;
    }
}

} // namespace
