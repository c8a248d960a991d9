/*
 * Plays notes through an Instrument block by block and compares the output, frame by frame, with
 * values worked out from a ramp sample. A test loads the ramp, renders a first block without a
 * note, then puts its noteOn calls between beginBlock and endBlock and reads the buffer
 * afterwards. Most cases are about tails: a note cut by another note or by its length in steps
 * goes on for 1323 frames while fading, across block borders if need be. Comparisons are exact, so
 * the expected values have to be computed in matching float arithmetic.
 */
#include "sound/instrument.h"
#include "sound_test.h"

#include <vector>

namespace {

constexpr int tailFrames = 1323; // 30 ms at 44100 Hz

// An instrument whose sample frame i holds i + 1 (and -(i + 1) on the right), so every value
// in a block tells which sample frame it came from.
class VoiceTest : public SoundTest {
protected:
    // Writes the ramp as a 32-bit float file in the output's own rate and channel count, so the
    // loaded frames equal the file's values. A failed ASSERT in here returns from load but does
    // not stop the calling test.
    void load(int frames, int channels = 1)
    {
        format.channels = static_cast<std::uint8_t>(channels);
        instrument.setFormat(&format);
        std::vector<float> values;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
                values.push_back(frameValue(i, ch));
        instrument.sample().load(writeFile("v.wav", wavFile(channels, 44100, 32, float32(values))).c_str());
        ASSERT_EQ(instrument.sample().frameCount(), frames);
    }
    // Starting at 1 keeps frame 0 apart from silence, and the sign tells the channels apart. The
    // values are small whole numbers, which a float holds exactly.
    static float frameValue(int i, int ch) { return static_cast<float>(ch ? -(i + 1) : i + 1); }
    // Sample frame i as the i-th frame of a cut note's tail scales it.
    static float faded(float value, int i)
    {
        // Valid for i from 0 to 1322: the gain starts at 1 and ends at 1 / 1323. The division is
        // done before the multiplication; another order could round differently and break the
        // exact comparisons.
        return value * (static_cast<float>(tailFrames - i) / static_cast<float>(tailFrames));
    }

    // Zeroed, since frames without sound are expected to read 0 afterwards.
    std::vector<float> block(int frames) { return std::vector<float>(std::size_t(frames) * format.channels, 0.0f); }
    // The first block of a voice sizes its tail; it is rendered here with no note.
    void firstBlock()
    {
        std::vector<float> out = block(16);
        instrument.render(out.data(), 16, format.channels);
    }

    // The instrument is given this object's address, so it is declared first and destroyed last.
    AudioFormat format{44100, 32, 1};
    Instrument instrument;
};

} // namespace

TEST_F(VoiceTest, CutNoteFadesOutOverTheNextNote)
{
    load(10000);
    firstBlock();
    std::vector<float> out = block(4096);
    instrument.beginBlock(out.data(), 4096, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    // Cuts the first note at frame 1000. The cell's values are volume, pitch and length in steps;
    // a length of 0 lets the note run until something else ends it.
    instrument.noteOn(1000, {0.5f, 1.0f, 0});
    // In these tests -1 comes back for a block in which a note sounded, and 0 for one that stayed
    // silent.
    EXPECT_EQ(instrument.endBlock(), -1);
    for (int k = 0; k < 4096; ++k) {
        float expected;
        if (k < 1000) {
            expected = frameValue(k, 0);
        } else {
            // At k = 1000 the new note gives 1 × 0.5 and the tail 1001 × 1, together 1001.5. The
            // tail covers frames 1000 to 2322; from 2323 on the new note is alone.
            expected = frameValue(k - 1000, 0) * 0.5f;
            if (k < 1000 + tailFrames)
                expected = faded(frameValue(k, 0), k - 1000) + expected;
        }
        ASSERT_EQ(out[k], expected) << k;
    }
}

TEST_F(VoiceTest, TailCrossingTheBlockEndGoesOnInTheFollowingBlocks)
{
    // The stereo pass reuses the instrument, so load and firstBlock run again to set it up for two
    // channels.
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        load(10000, channels);
        firstBlock();
        std::vector<float> first = block(1024);
        instrument.beginBlock(first.data(), 1024, channels);
        instrument.noteOn(0, {1.0f, 1.0f, 0});
        instrument.noteOn(924, {0.0f, 1.0f, 0}); // a silent note: only the tail sounds
        instrument.endBlock();
        // The rest of the tail (1223 frames) fills the next block and part of the one after.
        std::vector<float> later;
        // 1223 frames are left: 1024 fill the first of these blocks and 199 go into the second,
        // which must then turn silent.
        for (int b = 0; b < 2; ++b) {
            std::vector<float> out = block(1024);
            instrument.beginBlock(out.data(), 1024, channels);
            instrument.endBlock();
            later.insert(later.end(), out.begin(), out.end());
        }

        for (int ch = 0; ch < channels; ++ch) {
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ(first[(924 + i) * channels + ch], faded(frameValue(924 + i, ch), i)) << i;
            for (int i = 100; i < tailFrames; ++i)
                ASSERT_EQ(later[(i - 100) * channels + ch], faded(frameValue(924 + i, ch), i)) << i;
            for (int k = tailFrames - 100; k < 2048; ++k)
                ASSERT_EQ(later[k * channels + ch], 0.0f) << k;
        }
    }
}

TEST_F(VoiceTest, TailGoesInBeforeTheNotesOfTheNextBlock)
{
    load(10000);
    firstBlock();
    std::vector<float> first = block(1024);
    instrument.beginBlock(first.data(), 1024, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    // 24 frames of the tail fit into this block, so 1299 are carried over.
    instrument.noteOn(1000, {0.0f, 1.0f, 0});
    instrument.endBlock();
    std::vector<float> second = block(2048);
    instrument.beginBlock(second.data(), 2048, 1);
    instrument.noteOn(0, {0.5f, 1.0f, 0});
    instrument.endBlock();
    // The rest of the first tail comes first; the new note's frames are added onto it.
    for (int k = 0; k < 2048; ++k) {
        // At k = 0 the tail is at its frame 24, giving 1025 × 1299 / 1323, plus 0.5 from the new
        // note. Its last frame, 1322, falls on k = 1298. The silent note cut at the start of this
        // block has volume 0 and adds nothing.
        const int i = 24 + k; // frame of the first tail
        const float tail = i < tailFrames ? faded(frameValue(1000 + i, 0), i) : 0.0f;
        ASSERT_EQ(second[k], tail + frameValue(k, 0) * 0.5f) << k;
    }
}

// At the cut 100 sample frames are left, fewer than the 1323 of a tail, and they are played at
// full gain. Frame 1099 is therefore still 1100, followed by silence.
TEST_F(VoiceTest, SampleEndingWithinTheTailIsAddedUnfaded)
{
    load(1100);
    firstBlock();
    std::vector<float> out = block(2048);
    instrument.beginBlock(out.data(), 2048, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    instrument.noteOn(1000, {0.0f, 1.0f, 0});
    instrument.endBlock();
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(out[k], k < 1100 ? frameValue(k, 0) : 0.0f) << k;
}

TEST_F(VoiceTest, NoteLengthInStepsIsCutWithATail)
{
    // One step (256) at 120 steps per minute and 44100 Hz: 22050 frames.
    load(30000);
    instrument.setStepRate(120.0f);
    firstBlock();
    std::vector<float> out = block(25000);
    instrument.beginBlock(out.data(), 25000, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 256});
    EXPECT_EQ(instrument.endBlock(), -1);
    for (int k = 0; k < 25000; ++k) {
        // The sample is longer than the block, so the length in steps is what ends the note. Its
        // tail runs from frame 22050 to 23372, within the 25000 rendered.
        const float expected = k < 22050                ? frameValue(k, 0)
                               : k < 22050 + tailFrames ? faded(frameValue(k, 0), k - 22050)
                                                        : 0.0f;
        ASSERT_EQ(out[k], expected) << k;
    }
}

TEST_F(VoiceTest, WholeSamplePlaysOutWithoutTail)
{
    load(100);
    firstBlock();
    std::vector<float> out = block(512);
    instrument.beginBlock(out.data(), 512, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    EXPECT_EQ(instrument.endBlock(), -1);
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(out[k], k < 100 ? frameValue(k, 0) : 0.0f) << k;

    // The next note cuts nothing: the sample had stopped by itself.
    std::vector<float> next = block(512);
    instrument.beginBlock(next.data(), 512, 1);
    instrument.noteOn(200, {0.5f, 1.0f, 0});
    EXPECT_EQ(instrument.endBlock(), -1);
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(next[k], k >= 200 && k < 300 ? frameValue(k - 200, 0) * 0.5f : 0.0f) << k;

    std::vector<float> silent = block(512);
    instrument.beginBlock(silent.data(), 512, 1);
    EXPECT_EQ(instrument.endBlock(), 0);
    EXPECT_EQ(silent, block(512));
}

TEST_F(VoiceTest, NoteGoesOnAcrossBlocksFromItsStartTime)
{
    load(5000);
    firstBlock();
    std::vector<float> all;
    for (int b = 0; b < 4; ++b) {
        std::vector<float> out = block(300);
        instrument.beginBlock(out.data(), 300, 1);
        // One noteOn has to serve for four blocks. Output frame 1199 is sample frame 1149, so the
        // sample does not run out.
        if (b == 0)
            instrument.noteOn(50, {1.0f, 1.0f, 0});
        EXPECT_EQ(instrument.endBlock(), -1);
        all.insert(all.end(), out.begin(), out.end());
    }
    for (int k = 0; k < 1200; ++k)
        ASSERT_EQ(all[k], k < 50 ? 0.0f : frameValue(k - 50, 0)) << k;
}

TEST_F(VoiceTest, NoteBeyondTheBlockStartsInTheNextOne)
{
    load(5000);
    firstBlock();
    std::vector<float> first = block(1000);
    instrument.beginBlock(first.data(), 1000, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    instrument.endBlock();

    // The sounding note is not played in this block at all, and leaves no tail.
    std::vector<float> second = block(1000);
    instrument.beginBlock(second.data(), 1000, 1);
    // Frame 1200 is 200 past the end of this block; the start is kept and becomes frame 200 of the
    // next one.
    instrument.noteOn(1200, {1.0f, 1.0f, 0});
    EXPECT_EQ(instrument.endBlock(), 0);
    EXPECT_EQ(second, block(1000));

    std::vector<float> third = block(1000);
    instrument.beginBlock(third.data(), 1000, 1);
    instrument.endBlock();
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(third[k], k < 200 ? 0.0f : frameValue(k - 200, 0)) << k;
}

TEST_F(VoiceTest, RateChangeDropsTheTailInProgress)
{
    load(10000);
    firstBlock();
    std::vector<float> first = block(1024);
    instrument.beginBlock(first.data(), 1024, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    instrument.noteOn(924, {0.0f, 1.0f, 0});
    instrument.endBlock();
    instrument.reset();

    // Changed in place, without another setFormat. 1223 frames of the tail were still to come when
    // the block ended, and none of them may be heard now.
    format.rate = 22050;
    std::vector<float> second = block(1024);
    instrument.beginBlock(second.data(), 1024, 1);
    EXPECT_EQ(instrument.endBlock(), 0);
    EXPECT_EQ(second, block(1024));
}

TEST_F(VoiceTest, ResetForgetsTheSoundingNote)
{
    load(5000);
    firstBlock();
    std::vector<float> out = block(256);
    instrument.beginBlock(out.data(), 256, 1);
    instrument.noteOn(0, {1.0f, 1.0f, 0});
    instrument.endBlock();
    // Without the reset the next block would go on at sample frame 256.
    instrument.reset();
    std::vector<float> next = block(256);
    instrument.beginBlock(next.data(), 256, 1);
    EXPECT_EQ(instrument.endBlock(), 0);
    EXPECT_EQ(next, block(256));
}

// Instrument volume 0.5 times note volume 0.5 gives 0.25. Pitch 2 reads every second frame, so the
// values 1, 3, 5 and so on up to 15 become 0.25, 0.75, 1.25 and at last 3.75.
TEST_F(VoiceTest, NoteVolumeAndPitchBecomeTheSamplesVolumeAndSpeed)
{
    load(1000);
    *instrument.volumeRef() = 0.5f;
    firstBlock();
    std::vector<float> out = block(8);
    instrument.beginBlock(out.data(), 8, 1);
    instrument.noteOn(0, {0.5f, 2.0f, 0});
    instrument.endBlock();
    EXPECT_EQ(instrument.sample().getVolume(), 0.25f);
    EXPECT_EQ(instrument.sample().getSpeed(), 2.0f);
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f, 3.25f, 3.75f}));
}

TEST_F(VoiceTest, EmptyNoteCellPlaysNothing)
{
    load(100);
    firstBlock();
    std::vector<float> out = block(64);
    instrument.beginBlock(out.data(), 64, 1);
    instrument.noteOn(0, emptyNoteCell);
    EXPECT_EQ(instrument.endBlock(), 0);
    EXPECT_EQ(out, block(64));
}
