// The pattern editor: track labels, the instrument dialog opened from a label, hand moves,
// shading by beat, and the note panel editing the cursor cell.
#include "tests/gui/editors/editor_screen_fixture.h"
#include "gui/editors/track_menu.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <filesystem>

namespace {

// Each test starts with pattern 0 open in the editor. The tests prepare notes in the player's grid
// or by taps, act on the screen through the cells' and panels' positions, then compare the notes,
// the cursor and the count of modified marks. The track menu's tests build on the same start.
class PatternEditorTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        openPattern(0);
    }
    // The grid the player holds. Notes set here bypass the editor, so they do not go through its
    // tools or its note entry.
    NoteGrid& working() { return engine().player().pattern(); }
};

TEST_F(PatternEditorTest, TracksAreLabelledByNameElseSampleElseNumber)
{
    TempFolder folder;
    // Two dots in the name: the label expected below is "drum", cut at the first dot, not
    // "drum.loop".
    const std::string drum = folder.path("drum.loop.wav");
    std::filesystem::copy_file(VELOTUNE_DATA_DIR "/demo/Kick1.wav", drum);
    engine().instrument(2).sample().load(drum.c_str());
    engine().instrument(5).sample().load(drum.c_str());
    // Track 5 now has both a sample and a name, which shows that the name wins.
    engine().player().setName(5, "Kick");
    EXPECT_STREQ(patterns().rowLabel(2), "drum");
    EXPECT_STREQ(patterns().rowLabel(3), "smp 4");
    EXPECT_STREQ(patterns().rowLabel(5), "Kick");
    EXPECT_STREQ(patterns().rowLabel(0), "smp 1");
    // A row outside the tracks gives a null pointer and not an empty string, so callers must check
    // before using the label.
    EXPECT_EQ(patterns().rowLabel(40), nullptr);
    EXPECT_EQ(patterns().rowLabel(-1), nullptr);
}

TEST_F(PatternEditorTest, TappingATracksLabelOpensItsInstrumentAndClosingReturnsToThePattern)
{
    // A baseline, because opening the pattern may already have invalidated the application.
    const int invalidations = editorHost().applicationInvalidations;
    tapAt(label(patterns(), 3));
    EXPECT_EQ(editorHost().view(), EditorView::Instrument);
    InstrumentDialog& dialog = patterns().instrumentDialog();
    EXPECT_EQ(patterns().modalChild(), &dialog);
    EXPECT_STREQ(dialog.caption, "smp 4");
    // The dialog works on the engine's own instrument, not on a copy, so its changes take effect
    // there directly.
    EXPECT_EQ(dialog.voice(), &engine().instrument(3));
    EXPECT_GT(editorHost().applicationInvalidations, invalidations);
    EXPECT_EQ(dialog.getRect(), patterns().getRect()) << "it covers the editor and its note panel";

    // Leaving through the playlist must also close the modal dialog, or it would go on covering
    // the pattern.
    playlist().switchView(EditorView::Pattern);
    EXPECT_EQ(editorHost().view(), EditorView::Pattern);
    EXPECT_EQ(patterns().modalChild(), nullptr);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
}

TEST_F(PatternEditorTest, AHandDragCarriesANoteOverOthersAndLeavesThemIntact)
{
    // A pitch is a frequency ratio with C5 at 1.0, so F#, six semitones up, is 2^(6/12) =
    // 1.4142135. All three fields differ from the default note, so losing one on the way would
    // show.
    const NoteCell fSharp{0.9f, 1.4142135f, 512};
    const NoteCell other{0.5f, 2.0f, 0};
    // The grid takes row then step, while at() and the cursor's Cell take step then row: this is
    // track 0, step 0.
    working().setNote(0, 0, fSharp);
    working().setNote(0, 2, other);
    working().setNote(0, 3, {1.0f, 1.0f, 0});
    patterns().setTool(EditTool::Hand);
    // The drag crosses empty steps 1 and 4 and the occupied steps 2 and 3 before it ends on step
    // 5.
    stroke({at(patterns(), 0, 0), at(patterns(), 1, 0), at(patterns(), 2, 0), at(patterns(), 3, 0),
            at(patterns(), 4, 0), at(patterns(), 5, 0)});
    // Exact comparison is right here, since a moved note is carried over and not recalculated.
    const auto same = [](const NoteCell& a, const NoteCell& b) {
        return a.volume == b.volume && a.pitch == b.pitch && a.length == b.length;
    };
    EXPECT_TRUE(same(noteAt(0, 5), fSharp));
    EXPECT_TRUE(same(noteAt(0, 2), other));
    EXPECT_TRUE(same(noteAt(0, 3), {1.0f, 1.0f, 0}));
    // Step 0 is where the note left; 1 and 4 were only crossed and must keep no trace of it.
    for (std::uint32_t step : {0u, 1u, 4u})
        EXPECT_FALSE(noteAt(0, step).holdsNote()) << step;
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{5, 0}));
    EXPECT_GT(editorHost().modifiedMarks, 0);
}

TEST_F(PatternEditorTest, AStrokeFillsWithTheDefaultNoteAndKeepsNotesThatAreThere)
{
    const NoteCell tuned{0.5f, 2.0f, 768};
    working().setNote(4, 2, tuned);
    // Only the two ends are given, yet step 1 between them must be filled too, and step 2 keeps
    // its tuned note.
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
    // Finds which of the 12 sub-images the screen shows at a cell of row 6, where this test puts
    // no note; -1 means none matched.
    const auto subImageAt = [&](std::int32_t step) {
        for (std::int32_t sub = 0; sub < 12; ++sub)
            if (showsCell(skin().patternCells, sub, patterns().cellRect(step, 6)))
                return sub;
        return -1;
    };
    // 16 steps in 4 beats make 4 steps a beat: steps 0 to 3 show sub-image 2, steps 4 to 7 show 3,
    // then it repeats. For step 5, 5 / 4 = 1 is odd, hence 3.
    for (std::int32_t step = 0; step < 16; ++step)
        EXPECT_EQ(subImageAt(step), (step / 4) % 2 == 0 ? 2 : 3) << step;
    // With 8 beats the shade changes every 2 steps. The engine is changed directly, so the window
    // is invalidated and pumped before its pixels are read again.
    engine().applyBeatsPerPattern(8);
    host.window().invalidate(nullptr);
    pump();
    for (std::int32_t step = 0; step < 16; ++step)
        EXPECT_EQ(subImageAt(step), (step / 2) % 2 == 0 ? 2 : 3) << step;
}

TEST_F(PatternEditorTest, TappingFSharpRewritesTheCursorCellAtOnce)
{
    // The tap both places a note and puts the cursor on it, which is what gives the note panel
    // something to edit.
    tapAt(at(patterns(), 2, 1));
    ASSERT_TRUE(noteAt(1, 2).holdsNote());
    const int marks = editorHost().modifiedMarks;
    // F# is the seventh of the twelve strips of the piano keys.
    const platform::Rect panel = patterns().notePanel().getRect();
    const platform::Rect piano{panel.x + panel.w - 140, panel.y, 140, 18};
    // Strips are 11 pixels wide, so strip 6 covers 66 to 76 and the tap at 71 hits its middle.
    tap(piano.x + 6 * 11 + 5, piano.y + 9);
    // Calculated in double and then narrowed, so the float can be compared exactly.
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
    // The panel works on a scale where 1.0 stands for a volume of 1.2, so 100 % sits at 1 / 1.2 =
    // 0.8333333.
    const float volume = 1.0f * 0.8333333f;
    // One arrow step is 0.012 on that scale, and 0.012 * 1.2 gives the 1.44 %. The sum is made in
    // double, then cut to float before multiplying; another order could round differently and fail
    // the exact comparison.
    EXPECT_EQ(noteAt(0, 0).volume, static_cast<float>(static_cast<float>(volume + 0.012) * 1.2f));
    EXPECT_NEAR(noteAt(0, 0).volume * 100, 100 + 1.44, 1e-3);
}

TEST_F(PatternEditorTest, WithoutANoteThePanelShowsNoControlsAndChangesNothing)
{
    // Moves the cursor without a tap, as a tap would place a note there.
    patterns().setCursor(7, 3);
    pump();
    ASSERT_FALSE(patterns().notePanel().values().holdsNote());
    const platform::Rect panel = patterns().notePanel().getRect();
    // Aims at the middle of the piano keys, and the next tap at the volume's increment arrow: with
    // no note, both must do nothing.
    tap(panel.x + panel.w - 70, panel.y + 9);
    tap(panel.x + panel.w - 4, panel.y + 2 * (panel.h / 4) + 9);
    EXPECT_FALSE(noteAt(3, 7).holdsNote());
    // An empty cell is marked by a volume of -1, so a volume of 0 is still a note's value.
    EXPECT_EQ(noteAt(3, 7).volume, -1.0f);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
    // Drawn: the background and the one line, nothing of the controls.
    platform::Surface expected;
    // The expected picture is drawn from its own origin, so the comparison below shifts the
    // screen's pixels by the panel's corner.
    expected.create(panel.w, panel.h);
    platform::DeviceContext dc(&expected);
    platform::Font font;
    font.create("Arial", -11, 400);
    dc.selectFont(font);
    // The background has to come first, since the text is drawn over it.
    skin().background.drawAt(dc, 0, 0, panel.w, panel.h);
    dc.drawText("No note selected", {4, 0, panel.w - 2, panel.h / 3}, platform::DeviceContext::Align::Left);
    // Each pixel of the panel is compared, so a leftover control anywhere shows. ASSERT ends the
    // test at the first difference instead of reporting thousands.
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
    // The cursor's position is kept from pattern to pattern; only the note shown for it is read
    // anew.
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{3, 2}));
}

} // namespace

namespace {

// A right-click on a track's label opens its menu just right of the label; the item's middle.
class TrackMenuTest : public PatternEditorTest {
protected:
    platform::Point item(std::int32_t row, int index)
    {
        // The menu's corner is taken as the top left of the row's cell in the first column, which
        // borders the label.
        const platform::Rect cell = patterns().cellRect(patterns().firstColumn(), row);
        return menuItem(patterns().trackMenu(), {cell.x, cell.y}, index);
    }
    // Right-clicks the row's label and taps the menu's item.
    void choose(std::int32_t row, int index)
    {
        const platform::Point at = label(patterns(), row);
        // Worked out before the press, because the menu is already open and waiting when the
        // queued tap runs.
        const platform::Point chosen = item(row, index);
        down(at.x, at.y, 1);
        // Queued before the release, which opens the menu and lets the queued tap choose from it.
        host.user.push_back([this, chosen] { host.screen.tap(chosen.x, chosen.y); });
        up(at.x, at.y, 1);
        // A tap still in the queue would mean that no menu opened, and it would otherwise go off
        // in a later step.
        EXPECT_TRUE(host.user.empty()) << "the menu was there to choose from";
    }
};

} // namespace

TEST_F(TrackMenuTest, TheMenuHoldsRenameFirstThenMuteSoloAndPan)
{
    const platform::Menu& menu = patterns().trackMenu();
    // The tests below choose by position, so this order is what makes 0 Rename, 1 Mute and 2 Solo.
    ASSERT_EQ(menu.count(), 4u);
    EXPECT_EQ(menu.text(0), "Rename");
    EXPECT_EQ(menu.text(1), "Mute");
    EXPECT_EQ(menu.text(2), "Solo");
    EXPECT_EQ(menu.text(3), "Pan");
    ASSERT_NE(menu.submenu(3), nullptr);
    EXPECT_EQ(menu.submenu(3)->count(), 5u);
    EXPECT_EQ(menu.submenu(3)->text(2), "Centre");
}

TEST_F(TrackMenuTest, RenameRenamesAsARightClickDidBefore)
{
    // Choosing Rename only starts the edit; the name reaches the player once it is typed and
    // Return is pressed.
    choose(2, 0);
    EXPECT_EQ(patterns().renamedRow(), 2);
    host.screen.type("Bass");
    host.screen.pressKey(platform::key::Return);
    pump();
    EXPECT_STREQ(engine().player().getName(2), "Bass");
    EXPECT_EQ(editorHost().modifiedMarks, 1);
}

TEST_F(TrackMenuTest, MuteAndSoloSwitchEachTimeAndMarkTheSongOnce)
{
    // One choice from the menu and the state expected after it for tracks 0 to 2. The states build
    // up from step to step, so the order of the table matters.
    struct Step {
        std::int32_t row;
        int item;
        bool muted[3];
        bool soloed[3];
    };
    // Mute and solo are independent, and several tracks can be soloed together: after the third
    // step track 1 is both muted and soloed, and soloing it has left track 2 soloed.
    const Step steps[] = {
        {1, 1, {false, true, false}, {false, false, false}},
        {2, 2, {false, true, false}, {false, false, true}},
        {1, 2, {false, true, false}, {false, true, true}},
        {1, 1, {false, false, false}, {false, true, true}},
        {2, 2, {false, false, false}, {false, true, false}},
    };
    int marks = 0;
    for (const Step& s : steps) {
        choose(s.row, s.item);
        ++marks;
        for (std::uint32_t t = 0; t < 3; ++t) {
            EXPECT_EQ(engine().player().isMuted(t), s.muted[t]) << "track " << t;
            EXPECT_EQ(engine().player().isSoloed(t), s.soloed[t]) << "track " << t;
        }
        EXPECT_EQ(editorHost().modifiedMarks, marks);
    }
    // The menu shows the state of the row it was opened on.
    EXPECT_TRUE(patterns().trackMenu().isChecked(static_cast<std::uint32_t>(track_menu::Item::Solo)));
    // The last choice opened the menu on track 2 while it was soloed and then switched that off.
    // Solo still shows checked, so the marks are set when the menu opens and not updated by the
    // choice.
    EXPECT_FALSE(patterns().trackMenu().isChecked(static_cast<std::uint32_t>(track_menu::Item::Mute)));
}

TEST_F(TrackMenuTest, EachLookIsDrawnForTheTracksThatDoNotSound)
{
    using Look = GridEditor::RowLook;
    patterns().setTrackMuted(0, true);
    EXPECT_EQ(patterns().rowLook(0), Look::Muted);
    EXPECT_EQ(patterns().rowLook(1), Look::Plain);
    // Soloing track 1 changes how track 2 looks although nothing was set on it, while track 0
    // stays Muted rather than Silenced.
    patterns().setTrackSoloed(1, true);
    EXPECT_EQ(patterns().rowLook(1), Look::Soloed);
    EXPECT_EQ(patterns().rowLook(2), Look::Silenced);
    EXPECT_EQ(patterns().rowLook(0), Look::Muted);
    patterns().setTrackSoloed(0, true);
    EXPECT_EQ(patterns().rowLook(0), Look::Muted) << "mute wins over solo";
}

TEST_F(TrackMenuTest, PanPlacesSetThePanAndOnlyAChangeMarksTheSong)
{
    struct Case {
        std::uint32_t place;
        float pan;
        int marks;
    };
    // The places run from left to right with pan = place / 2 - 1, so place 1 gives -0.5. The third
    // case repeats the second, and its count of marks stays at 2.
    const Case cases[] = {{0, -1.0f, 1}, {1, -0.5f, 2}, {1, -0.5f, 2}, {4, 1.0f, 3}, {2, 0.0f, 4}, {3, 0.5f, 5}};
    for (const Case& c : cases) {
        // The command is sent directly, without opening the menu, so places can be tried that no
        // item offers.
        patterns().trackMenuCommand(3, track_menu::panFirst + c.place);
        EXPECT_EQ(engine().instrument(3).getPan(), c.pan);
        EXPECT_EQ(editorHost().modifiedMarks, c.marks);
    }
    // One beyond the last place: the pan keeps the 0.5 of the last case.
    patterns().trackMenuCommand(3, track_menu::panFirst + 5);
    EXPECT_EQ(engine().instrument(3).getPan(), 0.5f) << "no such place";
}

TEST_F(TrackMenuTest, TheInstrumentDialogsPanSliderSetsThePan)
{
    tapAt(label(patterns(), 4));
    ASSERT_EQ(editorHost().view(), EditorView::Instrument);
    InstrumentDialog& dialog = patterns().instrumentDialog();
    // The slider runs from 0 to 1 while the pan runs from -1 to 1, so the middle of the slider is
    // the centre.
    EXPECT_DOUBLE_EQ(dialog.panValue(), 0.5);
    struct Case {
        double value;
        float pan;
    };
    // What shows as "C" is the centre itself.
    const Case cases[] = {{0.0, -1.0f}, {0.25, -0.5f}, {0.502, 0.0f}, {1.0, 1.0f}};
    // The pan is value * 2 - 1, so 0.25 gives -0.5. For 0.502 that would be 0.004, which shows as
    // "C" and is therefore set to exactly 0.
    for (const Case& c : cases) {
        dialog.panSlider().slider.setValue(c.value);
        dialog.panSlider().onValueChanged(c.value);
        EXPECT_EQ(engine().instrument(4).getPan(), c.pan) << c.value;
    }
    TextBuffer<16> text;
    // The text is the pan in whole percent, rounded to the nearest: 0.126 is 12.6 and shows R13,
    // while 0.004 is 0.4 and becomes "C" without a side.
    for (const auto& [pan, shown] : {std::pair{0.0, "C"}, {-0.5, "L50"}, {1.0, "R100"}, {0.004, "C"}, {0.126, "R13"}}) {
        text.clear();
        InstrumentDialog::describePan(pan, text);
        EXPECT_STREQ(text.str(), shown) << pan;
    }
}

TEST_F(PatternEditorTest, NewNotesCopyThePitchVolumeAndLengthOfTheNoteLastEdited)
{
    EXPECT_EQ(patterns().newNote().pitch, 1.0f) << "C5, 100 %, the whole sample at first";
    EXPECT_EQ(patterns().newNote().volume, 1.0f);
    EXPECT_EQ(patterns().newNote().length, 0);
    tapAt(at(patterns(), 2, 1));
    // F# on the piano keys, then the volume's decrement arrow once.
    const platform::Rect panel = patterns().notePanel().getRect();
    tap(panel.x + panel.w - 140 + 6 * 11 + 5, panel.y + 9);
    // The decrement arrow is at the left end of the 140-pixel control column, in the same third
    // row as the increment arrow.
    tap(panel.x + panel.w - 140 + 4, panel.y + 2 * (panel.h / 4) + 9);
    const NoteCell edited = noteAt(1, 2);
    // The edit must have moved pitch and volume off the defaults, or the new notes would match
    // even if nothing were remembered.
    ASSERT_EQ(edited.pitch, static_cast<float>(std::pow(2.0, 0.5)));
    ASSERT_LT(edited.volume, 1.0f);
    // A different track, so the remembered note is seen to serve the whole editor and not just the
    // track it was edited on.
    stroke({at(patterns(), 0, 5), at(patterns(), 1, 5)});
    for (std::uint32_t step : {0u, 1u}) {
        EXPECT_EQ(noteAt(5, step).pitch, edited.pitch) << step;
        EXPECT_EQ(noteAt(5, step).volume, edited.volume) << step;
        EXPECT_EQ(noteAt(5, step).length, edited.length) << step;
    }
}

TEST_F(PatternEditorTest, ANoteEnteredFromOutsideTheGridMovesTheCursorAndIsRemembered)
{
    // G is seven semitones above C, and 2^(7/12) = 1.4983071; the panel must turn this back into
    // note 7.
    const NoteCell g{0.6f, 1.4983071f, 1024};
    const int marks = editorHost().modifiedMarks;
    // Takes the step first, then the row, the other way round from noteAt(). The result tells
    // whether the pattern was changed.
    EXPECT_TRUE(patterns().enterNote(6, 3, g));
    EXPECT_EQ(noteAt(3, 6).pitch, g.pitch);
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{6, 3}));
    EXPECT_EQ(patterns().notePanel().values().note, 7);
    EXPECT_EQ(patterns().newNote().length, 1024);
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    EXPECT_FALSE(patterns().enterNote(6, 3, g)) << "the same note again changes nothing";
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    // Steps run from 0 to 15, so 16 is the first one refused.
    EXPECT_FALSE(patterns().enterNote(16, 3, g)) << "outside the 16 steps";
    EXPECT_FALSE(patterns().enterNote(0, 40, g));
    // The refused calls must leave the cursor where the accepted note put it.
    EXPECT_EQ(patterns().cursor(), (GridEditor::Cell{6, 3}));
}
