// The editors' pictures with the golden images' song: the playlist scrolled, with notes, the
// cursor, the loop brackets and the playing position; pattern 1 with its note panel; the
// instrument dialog of a track with a sample. The window test shows the same in a real window.
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/temp_folder.h"

namespace {

class EditorGoldenTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        screen->showSample(EditorScreen::placeSample(VELOTUNE_DATA_DIR, folder.folder()));
        host.window().invalidate(nullptr);
        pump();
    }
    // The whole window painted anew, as after being uncovered.
    void repaint()
    {
        host.window().invalidate(nullptr);
        pump();
    }

    TempFolder folder;
};

TEST_F(EditorGoldenTest, ThePlaylistIsTheGoldenImage)
{
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_DIR "/playlist.png"));
}

TEST_F(EditorGoldenTest, APatternWithItsNotePanelIsTheGoldenImage)
{
    tap(EditorScreen::labelX, EditorScreen::patternLabelY);
    ASSERT_EQ(editorHost().view(), EditorView::Pattern);
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_DIR "/pattern.png"));
}

TEST_F(EditorGoldenTest, TheInstrumentDialogIsTheGoldenImage)
{
    tap(EditorScreen::labelX, EditorScreen::patternLabelY);
    tap(EditorScreen::labelX, EditorScreen::trackLabelY);
    ASSERT_EQ(editorHost().view(), EditorView::Instrument);
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_DIR "/instrument.png"));
    // Whatever alignment the path took, the headings keep theirs on the next paint.
    repaint();
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_DIR "/instrument.png"));
}

} // namespace

namespace {

TEST_F(EditorGoldenTest, MutedSoloedAndSilencedTracksAreTheGoldenImage)
{
    tap(EditorScreen::labelX, EditorScreen::patternLabelY);
    ASSERT_EQ(editorHost().view(), EditorView::Pattern);
    patterns().setTrackMuted(0, true);
    patterns().setTrackSoloed(2, true);
    pump();
    EXPECT_TRUE(matchesGolden(shown(), VELOTUNE_GOLDEN_DIR "/pattern_mix.png"));
}

} // namespace
