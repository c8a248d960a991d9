/*
 * Checks that a song played live is asked for the same render blocks as an export, and that the
 * play line and summary print their numbers correctly. A counting song stands behind the play
 * source, so a handed-out value names the frame it came from and a gap or a repeat shows at once.
 * The tests set a format, set the position, then take blocks of odd sizes and compare both the
 * values and the recorded render calls. The display tests need no sound at all.
 */
#include "app/cli/play_display.h"
#include "app/cli/play_output.h"
#include "sound/wave_file_writer.h"
#include "support/headless_test.h"

#include <vector>

namespace {

// A song whose frame n holds the value n (both channels), and which records the blocks it is
// asked to render.
class CountingSong : public SoundSource {
public:
    // Frame numbers stay exact as floats here: the largest length, 1000000, is far below 2^24,
    // where float stops holding each integer.
    explicit CountingSong(int frames) : length(frames) {}
    bool setFormat(AudioFormat* f) override
    {
        format = f;
        return true;
    }
    AudioFormat* getFormat() override { return format; }
    int render(float* out, int frames, int channels) override
    {
        blocks.push_back(frames);
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
                out[i * channels + ch] = static_cast<float>(next + i);
        next += frames;
        return frames;
    }
    int getLength() override { return length; }
    int setPosition(int frame) override
    {
        next = frame;
        return frame;
    }
    float getVolume() override { return 1.0f; }
    void setVolume(float) override {}

    AudioFormat* format = nullptr;
    int length;
    int next = 0;
    std::vector<int> blocks;
};

class PlaySourceTest : public HeadlessTest {
protected:
    // Hands out blocks of the given sizes and returns everything handed out (channel 0).
    std::vector<float> handOut(cli::PlaySource& heard, std::vector<int> sizes, int channels)
    {
        std::vector<float> all;
        for (int frames : sizes) {
            // Prefilled with -1, which is neither a frame number nor silence, so a frame left
            // unwritten fails the comparison.
            std::vector<float> block(static_cast<std::size_t>(frames * channels), -1.0f);
            heard.render(block.data(), frames, channels);
            for (int i = 0; i < frames; ++i)
                all.push_back(block[static_cast<std::size_t>(i * channels)]);
        }
        return all;
    }

    AudioFormat format{22050, 32, 2};
};

} // namespace

TEST_F(PlaySourceTest, TheSongIsRenderedInTheExportsChunksWhateverBlocksTheDeviceTakes)
{
    const int chunk = WaveFileWriter::chunkFrames(22050);
    ASSERT_EQ(chunk, 4384);
    CountingSong song(2 * chunk + 1000);
    song.setFormat(&format);
    cli::PlaySource heard(song, 100000);
    heard.setPosition(0);

    // 8 x 2200 = 17600 frames are taken. Chunks ending at 4384, 8768, 9768, 14152 and 18536 cover
    // them, hence five render calls.
    const std::vector<float> values = handOut(heard, std::vector<int>(8, 2200), 2);
    EXPECT_EQ(heard.blockFrames(), 2200);
    // Up to the song's length the export's chunks, the last one cut there; then on in chunks.
    EXPECT_EQ(song.blocks, (std::vector<int>{chunk, chunk, 1000, chunk, chunk}));
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<float>(i)) << "frame " << i;
}

TEST_F(PlaySourceTest, AfterTheLimitThereIsSilenceAndNothingIsRendered)
{
    CountingSong song(1000000);
    song.setFormat(&format);
    cli::PlaySource heard(song, 5000);
    heard.setPosition(0);

    const std::vector<float> values = handOut(heard, {3000, 3000, 3000}, 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], i < 5000 ? static_cast<float>(i) : 0.0f) << "frame " << i;
    // The second chunk ends at 8768, past the limit of 5000, so the remaining frames need no third
    // call.
    EXPECT_EQ(song.blocks, (std::vector<int>{4384, 4384}));
}

TEST_F(PlaySourceTest, PreparingDropsWhatWasRenderedAhead)
{
    CountingSong song(1000000);
    song.setFormat(&format);
    cli::PlaySource heard(song, 1000000);
    heard.setPosition(0);
    // Leaves 4284 frames of the first chunk waiting. If prepare kept them, the next value would be
    // 100, not 50000.
    handOut(heard, {100}, 2);
    heard.prepare(200);
    song.setPosition(50000);
    const std::vector<float> values = handOut(heard, {10}, 2);
    EXPECT_EQ(values.front(), 50000.0f);
}

TEST(PlayDisplayTest, TheLineShowsPositionMetersAndLoad)
{
    // Meters have 12 cells: 0.5 fills six, and 0.09 x 12 = 1.08 fills one.
    EXPECT_EQ(cli::PlayDisplay::line({3.25, 19.2, 0.5f, 1.0f, 0.013f, true}),
              "  0:03.2 / 0:19.2  L [######------]  R [############]  load   1.3 %  CLIP");
    EXPECT_EQ(cli::PlayDisplay::line({61.0, 125.0, 0.0f, 0.09f, 1.5f, false}),
              "  1:01.0 / 2:05.0  L [------------]  R [#-----------]  load 150.0 %");
}

TEST(PlayDisplayTest, TheSummaryKeepsTheHighestValues)
{
    cli::PlayDisplay display;
    display.update({1.0, 4.0, 0.9f, 0.2f, 0.05f, false});
    display.update({2.0, 4.0, 0.1f, 0.7f, 0.02f, false});
    // Each peak is kept on its own: L and the load come from the first update, R from the second,
    // the position from the last.
    EXPECT_EQ(display.summary(), "Played 0:02.0 of 0:04.0; highest peaks L 0.90 R 0.70; render load up to 5.0 %");
}
