// The pattern editor: track labels, the instrument dialog opened from a label, hand moves,
// shading by beat, and the note panel editing the cursor cell.
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <filesystem>

namespace {

class PatternEditorTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        openPattern(0);
    }
    NoteGrid& working() { return engine().player().pattern(); }
};

TEST_F(PatternEditorTest, TracksAreLabelledByNameElseSampleElseNumber)
{
    TempFolder folder;
    const std::string drum = folder.path("drum.loop.wav");
    std::filesystem::copy_file(VELOTUNE_DATA_DIR "/demo/Kick1.wav", drum);
    engine().instrument(2).sample().load(drum.c_str());
    engine().instrument(5).sample().load(drum.c_str());
    engine().player().setName(5, "Kick");
    EXPECT_STREQ(patterns().rowLabel(2), "drum");
    EXPECT_STREQ(patterns().rowLabel(3), "smp 4");
    EXPECT_STREQ(patterns().rowLabel(5), "Kick");
    EXPECT_STREQ(patterns().rowLabel(0), "smp 1");
    EXPECT_EQ(patterns().rowLabel(40), nullptr);
    EXPECT_EQ(patterns().rowLabel(-1), nullptr);
}

TEST_F(PatternEditorTest, TappingATracksLabelOpensItsInstrumentAndClosingReturnsToThePattern)
{
    const int invalidations = editorHost().applicationInvalidations;
    tapAt(label(patterns(), 3));
    EXPECT_EQ(editorHost().view(), EditorView::Instrument);
    InstrumentDialog& dialog = patterns().instrumentDialog();
    EXPECT_EQ(patterns().modalChild(), &dialog);
    EXPECT_STREQ(dialog.caption, "smp 4");
    EXPECT_EQ(dialog.voice(), &engine().instrument(3));
    EXPECT_GT(editorHost().applicationInvalidations, invalidations);
    EXPECT_EQ(dialog.getRect(), patterns().getRect()) << "it covers the editor and its note panel";

    playlist().switchView(EditorView::Pattern);
    EXPECT_EQ(editorHost().view(), EditorView::Pattern);
    EXPECT_EQ(patterns().modalChild(), nullptr);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
}

TEST_F(PatternEditorTest, AHandDragCarriesANoteOverOthersAndLeavesThemIntact)
{
    const NoteCell fSharp{0.9f, 1.4142135f, 512};
    const NoteCell other{0.5f, 2.0f, 0};
    working().setNote(0, 0, fSharp);
    working().setNote(0, 2, other);
    working().setNote(0, 3, {1.0f, 1.0f, 0});
    patterns().setTool(EditTool::Hand);
    stroke({at(patterns(), 0, 0), at(patterns(), 1, 0), at(patterns(), 2, 0), at(patterns(), 3, 0),
            at(patterns(), 4, 0), at(patterns(), 5, 0)});
    const auto same = [](const NoteCell& a, const NoteCell& b) {
        return a.volume == b.volume && a.pitch == b.pitch && a.length == b.length;
    };
    EXPECT_TRUE(same(noteAt(0, 5), fSharp));
    EXPECT_TRUE(same(noteAt(0, 2), other));
    EXPECT_TRUE(same(noteAt(0, 3), {1.0f, 1.0f, 0}));
    for (std::uint32_t step : {0u, 1u, 4u})
        EXPECT_FALSE(noteAt(0, step).holdsNote()) << step;
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{5, 0}));
    EXPECT_GT(editorHost().modifiedMarks, 0);
}

TEST_F(PatternEditorTest, AStrokeFillsWithTheDefaultNoteAndKeepsNotesThatAreThere)
{
    const NoteCell tuned{0.5f, 2.0f, 768};
    working().setNote(4, 2, tuned);
    stroke({at(patterns(), 0, 4), at(patterns(), 3, 4)});
    for (std::uint32_t step : {0u, 1u, 3u}) {
        EXPECT_EQ(noteAt(4, step).volume, 1.0f) << step;
        EXPECT_EQ(noteAt(4, step).pitch, 1.0f) << step;
        EXPECT_EQ(noteAt(4, step).length, 0) << step;
    }
    EXPECT_EQ(noteAt(4, 2).pitch, 2.0f);
    EXPECT_EQ(noteAt(4, 2).length, 768);
}

TEST_F(PatternEditorTest, ASixteenStepPatternOfFourBeatsIsShadedByBeat)
{
    const auto subImageAt = [&](std::int32_t step) {
        for (std::int32_t sub = 0; sub < 12; ++sub)
            if (showsCell(skin().patternCells, sub, patterns().cellRect(step, 6)))
                return sub;
        return -1;
    };
    for (std::int32_t step = 0; step < 16; ++step)
        EXPECT_EQ(subImageAt(step), (step / 4) % 2 == 0 ? 2 : 3) << step;
    engine().applyBeatsPerPattern(8);
    host.window().invalidate(nullptr);
    pump();
    for (std::int32_t step = 0; step < 16; ++step)
        EXPECT_EQ(subImageAt(step), (step / 2) % 2 == 0 ? 2 : 3) << step;
}

TEST_F(PatternEditorTest, TappingFSharpRewritesTheCursorCellAtOnce)
{
    tapAt(at(patterns(), 2, 1));
    ASSERT_TRUE(noteAt(1, 2).holdsNote());
    const int marks = editorHost().modifiedMarks;
    // F# is the seventh of the twelve strips of the piano keys.
    const platform::Rect panel = patterns().notePanel().getRect();
    const platform::Rect piano{panel.x + panel.w - 140, panel.y, 140, 18};
    tap(piano.x + 6 * 11 + 5, piano.y + 9);
    EXPECT_EQ(noteAt(1, 2).pitch, static_cast<float>(std::pow(2.0, 0.5)));
    EXPECT_EQ(patterns().notePanel().values().note, 6);
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    // The same key again changes nothing.
    tap(piano.x + 6 * 11 + 5, piano.y + 9);
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
}

TEST_F(PatternEditorTest, TheVolumeArrowStepsTheNoteBy1Point44Percent)
{
    tapAt(at(patterns(), 0, 0));
    const platform::Rect panel = patterns().notePanel().getRect();
    // The volume panel is the third row of the control column; its increment arrow at the right.
    tap(panel.x + panel.w - 4, panel.y + 2 * (panel.h / 4) + 9);
    const float volume = 1.0f * 0.8333333f;
    EXPECT_EQ(noteAt(0, 0).volume, static_cast<float>(static_cast<float>(volume + 0.012) * 1.2f));
    EXPECT_NEAR(noteAt(0, 0).volume * 100, 100 + 1.44, 1e-3);
}

TEST_F(PatternEditorTest, WithoutANoteThePanelShowsNoControlsAndChangesNothing)
{
    patterns().setCursor(7, 3);
    pump();
    ASSERT_FALSE(patterns().notePanel().values().holdsNote());
    const platform::Rect panel = patterns().notePanel().getRect();
    tap(panel.x + panel.w - 70, panel.y + 9);
    tap(panel.x + panel.w - 4, panel.y + 2 * (panel.h / 4) + 9);
    EXPECT_FALSE(noteAt(3, 7).holdsNote());
    EXPECT_EQ(noteAt(3, 7).volume, -1.0f);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
    // Drawn: the background and the one line, nothing of the controls.
    platform::Surface expected;
    expected.create(panel.w, panel.h);
    platform::DeviceContext dc(&expected);
    platform::Font font;
    font.create("Arial", -11, 400);
    dc.selectFont(font);
    skin().background.drawAt(dc, 0, 0, panel.w, panel.h);
    dc.drawText("No note selected", {4, 0, panel.w - 2, panel.h / 3}, platform::DeviceContext::Align::Left);
    for (std::int32_t y = 0; y < panel.h; ++y)
        for (std::int32_t x = 0; x < panel.w; ++x)
            ASSERT_EQ(shown().pixel(panel.x + x, panel.y + y), expected.pixel(x, y)) << x << ", " << y;
}

TEST_F(PatternEditorTest, AnotherPatternOpenedShowsItsOwnCursorCell)
{
    tapAt(at(patterns(), 3, 2));
    ASSERT_TRUE(patterns().notePanel().values().holdsNote());
    playlist().switchView(EditorView::Song);
    openPattern(1);
    EXPECT_FALSE(patterns().notePanel().values().holdsNote()) << "pattern 1 has no note there";
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{3, 2}));
}

} // namespace

TEST_F(PatternEditorTest, NewNotesCopyThePitchVolumeAndLengthOfTheNoteLastEdited)
{
    EXPECT_EQ(patterns().newNote().pitch, 1.0f) << "C5, 100 %, the whole sample at first";
    EXPECT_EQ(patterns().newNote().volume, 1.0f);
    EXPECT_EQ(patterns().newNote().length, 0);
    tapAt(at(patterns(), 2, 1));
    // F# on the piano keys, then the volume's decrement arrow once.
    const platform::Rect panel = patterns().notePanel().getRect();
    tap(panel.x + panel.w - 140 + 6 * 11 + 5, panel.y + 9);
    tap(panel.x + panel.w - 140 + 4, panel.y + 2 * (panel.h / 4) + 9);
    const NoteCell edited = noteAt(1, 2);
    ASSERT_EQ(edited.pitch, static_cast<float>(std::pow(2.0, 0.5)));
    ASSERT_LT(edited.volume, 1.0f);
    stroke({at(patterns(), 0, 5), at(patterns(), 1, 5)});
    for (std::uint32_t step : {0u, 1u}) {
        EXPECT_EQ(noteAt(5, step).pitch, edited.pitch) << step;
        EXPECT_EQ(noteAt(5, step).volume, edited.volume) << step;
        EXPECT_EQ(noteAt(5, step).length, edited.length) << step;
    }
}

TEST_F(PatternEditorTest, ANoteEnteredFromOutsideTheGridMovesTheCursorAndIsRemembered)
{
    const NoteCell g{0.6f, 1.4983071f, 1024};
    const int marks = editorHost().modifiedMarks;
    EXPECT_TRUE(patterns().enterNote(6, 3, g));
    EXPECT_EQ(noteAt(3, 6).pitch, g.pitch);
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{6, 3}));
    EXPECT_EQ(patterns().notePanel().values().note, 7);
    EXPECT_EQ(patterns().newNote().length, 1024);
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    EXPECT_FALSE(patterns().enterNote(6, 3, g)) << "the same note again changes nothing";
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    EXPECT_FALSE(patterns().enterNote(16, 3, g)) << "outside the 16 steps";
    EXPECT_FALSE(patterns().enterNote(0, 40, g));
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{6, 3}));
}
