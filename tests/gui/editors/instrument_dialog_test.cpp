// The instrument dialog over the pattern editor: the volume, Open (its dialog previewing the
// file selected) and the Clear question.
#include "tests/gui/editors/editor_screen_fixture.h"
#include "tests/support/temp_folder.h"
#include "platform/shell/file_names.h"

#include <filesystem>

namespace {

// Each test starts with the dialog open on track 2, reached as a user reaches it, by a tap on the
// track's label. The tests then tap at computed points and read the results from the engine's
// instrument and from the counters of the editor host, which record modified marks, playback and
// output starts, and previews. Answers to dialogs are queued on the host before the tap that needs
// them.
class InstrumentDialogTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        // The sample is a copy in the test's own folder, so the paths expected later can be built
        // with folder.path().
        std::filesystem::copy_file(VELOTUNE_DATA_DIR "/demo/Kick1.wav", folder.path("Kick1.wav"));
        // Loaded straight through the engine, not with Open, so the tests begin with no modified
        // mark.
        engine().instrument(2).sample().load(folder.path("Kick1.wav").c_str());
        openPattern(0);
        tapAt(label(patterns(), 2));
        // A fatal failure in SetUp makes googletest skip the test body, so no test taps at a
        // dialog that did not open.
        ASSERT_EQ(editorHost().view(), EditorView::Instrument);
    }
    InstrumentDialog& dialog() { return patterns().instrumentDialog(); }
    // Read through the engine's pointer at each call, so it shows what the dialog wrote and not
    // the dialog's own value.
    float volume() { return *engine().instrument(2).volumeRef(); }
    // The volume panel's arrows, at the ends of its row.
    platform::Point increment() const
    {
        // The dialog is reached through screen because dialog() is not const and cannot be called
        // from here.
        const platform::Rect r = screen->patterns.instrumentDialog().getRect();
        // 14 pixels in from the right edge and 119 below the dialog's top; decrement() uses the
        // same height, so both points lie on one row.
        return {r.x + r.w - 8 - 6, r.y + 110 + 9};
    }
    platform::Point decrement() const
    {
        const platform::Rect r = screen->patterns.instrumentDialog().getRect();
        return {r.x + 64 + 6, r.y + 110 + 9};
    }
    platform::Point openButton() const
    {
        const platform::Rect r = screen->patterns.instrumentDialog().getRect();
        return {r.x + 64 + 30, r.y + 66 + 9};
    }
    platform::Point clearButton() const
    {
        const platform::Rect r = screen->patterns.instrumentDialog().getRect();
        // Same row as Open, 75 pixels down, but measured from the right edge: r.w - 38 from the
        // left.
        return {r.x + r.w - 68 + 30, r.y + 66 + 9};
    }

    TempFolder folder;
};

TEST_F(InstrumentDialogTest, TheVolumeStepsByOnePercentAndStaysWithinTheRange)
{
    // The expected value is the float 0.7f widened to double, about 0.69999999; the double 0.7
    // would be too far off for this comparison.
    EXPECT_DOUBLE_EQ(dialog().volumeValue(), 0.7f);
    tapAt(increment());
    EXPECT_FLOAT_EQ(volume(), 0.71f);
    EXPECT_EQ(editorHost().modifiedMarks, 1);
    EXPECT_EQ(editorHost().playbackStarts, 1) << "each step re-cues playback";
    // From 0.71, 29 steps reach 1.0, so the rest of the 40 taps push against the upper end.
    for (int i = 0; i < 40; ++i)
        tapAt(increment());
    EXPECT_EQ(volume(), 1.0f);
    // Taken only now, since the taps beyond the end add no marks and the total is not simply the
    // number of taps.
    const int marks = editorHost().modifiedMarks;
    tapAt(increment());
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(editorHost().modifiedMarks, marks) << "at the end a step changes nothing";
    // 100 steps lead from 1.0 down to 0, so 120 taps also push against the lower end.
    for (int i = 0; i < 120; ++i)
        tapAt(decrement());
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(InstrumentDialogTest, WithLiveactOnAVolumeChangeDoesNotReCuePlayback)
{
    editorHost().live = true;
    tapAt(increment());
    EXPECT_FLOAT_EQ(volume(), 0.71f);
    EXPECT_EQ(editorHost().playbackStarts, 0);
}

TEST_F(InstrumentDialogTest, OpenLoadsTheChosenSampleAndReCuesPlayback)
{
    // A subfolder, so that the start folder of the second dialog can be told from the one
    // Kick1.wav was loaded from.
    std::filesystem::create_directories(folder.path("more"));
    std::filesystem::copy_file(VELOTUNE_DATA_DIR "/demo/Snare1.wav", folder.path("more/Snare1.wav"));
    host.fileAnswers.push_back({folder.path("more/Snare1.wav")});
    tapAt(openButton());
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    const platform::FileRequest& asked = host.fileDialogs[0];
    EXPECT_EQ(asked.kind, platform::FileDialogKind::Open);
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "Sound files");
    // The one type lists every sound file the loader takes, whatever the case of its extension.
    for (const char* name : {"a.wav", "b.WAV", "c.aiff", "d.aif", "e.aifc", "f.flac", "g.ogg", "h.opus", "i.mp3"})
        EXPECT_TRUE(platform::matchesPattern(name, asked.filters[0].pattern)) << name;
    // The bare "wav" has no dot: the pattern must match an extension, not just the last letters.
    for (const char* name : {"song.vlu", "notes.txt", "wav"})
        EXPECT_FALSE(platform::matchesPattern(name, asked.filters[0].pattern)) << name;
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), folder.path("more/Snare1.wav").c_str());
    EXPECT_GT(engine().instrument(2).sample().frameCount(), 0);
    // With Liveact off, output is stopped and started once around the load. The counters check how
    // often, not in which order.
    EXPECT_EQ(editorHost().outputStops, 1);
    EXPECT_EQ(editorHost().playbackStarts, 1);
    EXPECT_EQ(editorHost().outputStarts, 1);
    EXPECT_EQ(editorHost().modifiedMarks, 1);
    EXPECT_EQ(editorHost().view(), EditorView::Instrument) << "the dialog stays open";

    // The next dialog starts in the folder of that choice; cancelled, it changes nothing.
    host.fileAnswers.push_back({""});
    tapAt(openButton());
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[1].path, folder.path("more") + "/");
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), folder.path("more/Snare1.wav").c_str());
    // The empty answer of the cancelled dialog must not overwrite the remembered file.
    EXPECT_EQ(dialog().sampleFile().str(), folder.path("more/Snare1.wav"));
    EXPECT_EQ(editorHost().modifiedMarks, 1);
    EXPECT_EQ(editorHost().playbackStarts, 1);
}

// While the open dialog is up, each file the user selects in its list is handed to the host to
// play, and the preview is stopped when the dialog ends, cancelled or with a file chosen.
TEST_F(InstrumentDialogTest, TheOpenDialogPreviewsEachFileSelectedUntilItEnds)
{
    std::filesystem::copy_file(VELOTUNE_DATA_DIR "/demo/Snare1.wav", folder.path("Snare1.wav"));
    // SetUp loaded the sample without Open, so the remembered file is set here to make the dialog
    // start in the test's folder.
    dialog().sampleFile().assign(folder.path("Kick1.wav").c_str());
    // Open's tap with the keys the user presses in its dialog (the list has the focus).
    const auto openWithKeys = [this](std::vector<std::uint32_t> keys) {
        const platform::Point open = openButton();
        down(open.x, open.y);
        // Queued between press and release: the release opens the dialog, and the queued keys are
        // what ends it. The code is captured by value because the lambda runs after its loop turn
        // is over.
        for (std::uint32_t code : keys)
            host.user.push_back([this, code] { host.screen.pressKey(code); });
        up(open.x, open.y);
    };
    // The folder holds two sound files, so the first Down selects Kick1.wav and the second
    // Snare1.wav.
    openWithKeys({platform::key::Down, platform::key::Down, platform::key::Escape});
    EXPECT_EQ(editorHost().previews, (std::vector<std::string>{folder.path("Kick1.wav"), folder.path("Snare1.wav")}));
    EXPECT_EQ(editorHost().previewStops, 1);
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), folder.path("Kick1.wav").c_str());

    openWithKeys({platform::key::Down, platform::key::Down, platform::key::Return});
    // The list of previews keeps growing over both dialogs: two from the cancelled one and two
    // from this one.
    EXPECT_EQ(editorHost().previews.size(), 4u);
    EXPECT_EQ(editorHost().previewStops, 2);
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), folder.path("Snare1.wav").c_str());
}

TEST_F(InstrumentDialogTest, AFileThatIsNotASampleLeavesTheInstrumentWithout)
{
    editorHost().live = true;
    // The name passes the filter for sound files, so the failure comes from the content when it is
    // loaded.
    host.fileAnswers.push_back({folder.write("notes.wav", "not a wave file")});
    host.answers.push_back(platform::Answer::Ok);
    tapAt(openButton());
    EXPECT_EQ(host.boxes.size(), 1u) << "the failed load is reported";
    // The former Kick1.wav is gone too: a failed load does not fall back to the sample that was
    // there.
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), "");
    EXPECT_EQ(editorHost().modifiedMarks, 1) << "the instrument lost its sample";
    EXPECT_EQ(editorHost().playbackStarts, 0) << "Liveact re-cues nothing";
    EXPECT_EQ(editorHost().outputStops, 0);
}

TEST_F(InstrumentDialogTest, ClearAnsweredNoLeavesTheInstrumentAndTheDialog)
{
    // The answer must be waiting before the tap, as the question is asked and answered within it.
    host.answers.push_back(platform::Answer::No);
    tapAt(clearButton());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Are you sure to clear this instrument?");
    EXPECT_EQ(host.boxes[0].caption, "Clear");
    EXPECT_EQ(host.boxes[0].buttons, platform::Buttons::YesNo);
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), folder.path("Kick1.wav").c_str());
    EXPECT_EQ(patterns().modalChild(), &dialog());
    EXPECT_EQ(editorHost().view(), EditorView::Instrument);
    EXPECT_EQ(editorHost().modifiedMarks, 0);
}

TEST_F(InstrumentDialogTest, ClearAnsweredYesEmptiesTheInstrumentAndClosesTheDialog)
{
    // Moves the volume to 0.71 first, so that the check for 0.7 below proves Clear resets the
    // volume as well as the sample.
    tapAt(increment());
    const int marks = editorHost().modifiedMarks;
    host.answers.push_back(platform::Answer::Yes);
    tapAt(clearButton());
    EXPECT_STREQ(engine().instrument(2).sample().getPath(), "");
    EXPECT_EQ(engine().instrument(2).sample().frameCount(), 0);
    EXPECT_EQ(volume(), 0.7f);
    EXPECT_EQ(patterns().modalChild(), nullptr);
    EXPECT_EQ(editorHost().view(), EditorView::Pattern);
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
    // With the sample gone the label falls back to the track's number, counted from 1, so row 2
    // reads "smp 3".
    EXPECT_STREQ(patterns().rowLabel(2), "smp 3");
    // Clearing an instrument that is already clear changes nothing.
    tapAt(label(patterns(), 2));
    host.answers.push_back(platform::Answer::Yes);
    tapAt(clearButton());
    // Still the one mark from the first Clear, although the question was answered Yes again.
    EXPECT_EQ(editorHost().modifiedMarks, marks + 1);
}

} // namespace
