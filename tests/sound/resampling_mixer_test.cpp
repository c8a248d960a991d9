/*
 * Checks the two ways the mixer reads a source at fractional positions: taking the nearest lower
 * frame, and blending two neighbours. Each call adds the scaled result to the output and moves the
 * caller's position on, so the tests compare both the samples and the exact position left behind.
 * The two differ in how they advance, which is why positions are compared without a tolerance. The
 * last test builds a linear run in pieces and holds it against a single call.
 */
#include "sound/resampling_mixer.h"
#include "core/reserved_memory.h"
#include "sound_test.h"

#include <vector>

namespace {

using ResamplingMixerTest = SoundTest;

// Source frame i holds the value i (and -i in the right channel), so every value read shows
// which frame it came from.
std::vector<float> indexSource(int frames, int channels)
{
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(static_cast<float>(i));
        if (channels == 2)
            s.push_back(-static_cast<float>(i));
    }
    return s;
}

} // namespace

TEST_F(ResamplingMixerTest, NoInterpolationDropsTheStartFractionAndReadsNearestLower)
{
    const std::vector<float> source = indexSource(20, 1);
    std::vector<float> out(5, 0.0f);
    double position = 10.7;
    // Frame k reads 10 + (int)(k * 0.5), giving 10, 10, 11, 11, 12. Counting the 0.7 would have
    // read 10, 11, 11, 12, 12. The position still keeps its fraction: 10.7 + 5 * 0.5 = 13.2.
    NoInterpolation({out.data(), 5, 1}, source.data(), &position, 5, 0.5f, 1.0f);
    EXPECT_EQ(out, (std::vector<float>{10, 10, 11, 11, 12}));
    EXPECT_EQ(position, 13.2);
}

TEST_F(ResamplingMixerTest, NoInterpolationStereoAddsBothChannelsScaled)
{
    const std::vector<float> source = indexSource(10, 2);
    // Starting from 1.0 instead of silence shows that the mixer adds to the buffer and does not
    // overwrite it.
    std::vector<float> out(6, 1.0f);
    double position = 2.0;
    NoInterpolation({out.data(), 3, 2}, source.data(), &position, 3, 1.5f, 0.5f);
    // Frames 2, 3 (2 + (int)1.5), 5 (2 + 3), halved and added to 1.0.
    EXPECT_EQ(out, (std::vector<float>{2.0f, 0.0f, 2.5f, -0.5f, 3.5f, -1.5f}));
}

TEST_F(ResamplingMixerTest, NoInterpolationAdvancesByTheSinglePrecisionProduct)
{
    const std::vector<float> source(8, 0.0f);
    std::vector<float> out(3, 0.0f);
    double position = 0.0;
    NoInterpolation({out.data(), 3, 1}, source.data(), &position, 3, 0.1f, 1.0f);
    EXPECT_EQ(position, static_cast<double>(3.0f * 0.1f));
    // Guards the test itself: 3 * 0.1f rounded to float is about 0.3000000119, while the product
    // in double is about 0.3000000045, so the two ways of advancing can be told apart.
    EXPECT_NE(position, 3.0 * static_cast<double>(0.1f));
}

TEST_F(ResamplingMixerTest, LinearInterpolationWithUnitStepReproducesTheSource)
{
    for (int channels : {1, 2}) {
        const std::vector<float> source = indexSource(12, channels);
        std::vector<float> out(10 * channels, 0.0f);
        double position = 1.0;
        LinearInterpolation({out.data(), 10, channels}, source.data(), &position, 10, 1.0f, 1.0f);
        // Reading starts at frame 1, so the expected samples are frames 1 to 10, the first frame
        // being skipped in each channel.
        EXPECT_EQ(out, std::vector<float>(source.begin() + channels, source.begin() + 11 * channels));
        EXPECT_EQ(position, 11.0);
    }
}

TEST_F(ResamplingMixerTest, LinearInterpolationBlendsNeighboursAndAddsScaled)
{
    // The gaps are uneven, so a blend of the wrong pair shows: 2.25 lies a quarter of the way from
    // 2 to 4, which is 2.5, and 2.5 * 2 + 1 = 6.
    const std::vector<float> source{0.0f, 1.0f, 2.0f, 4.0f, 8.0f};
    std::vector<float> out(5, 1.0f);
    double position = 0.25;
    LinearInterpolation({out.data(), 5, 1}, source.data(), &position, 5, 0.5f, 2.0f);
    // Read at 0.25, 0.75, 1.25, 1.75, 2.25.
    EXPECT_EQ(out, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 6.0f}));
    EXPECT_EQ(position, 2.75);
}

TEST_F(ResamplingMixerTest, LinearInterpolationOfOneFrameIsNoInterpolation)
{
    const std::vector<float> source = indexSource(8, 2);
    // A single frame is not blended: from 2.5 both functions read frame 2.
    for (double start : {0.0, 2.5, 3.999}) {
        std::vector<float> linear(2, 0.0f), nearest(2, 0.0f);
        double linearPosition = start, nearestPosition = start;
        LinearInterpolation({linear.data(), 1, 2}, source.data(), &linearPosition, 1, 0.7f, 0.5f);
        NoInterpolation({nearest.data(), 1, 2}, source.data(), &nearestPosition, 1, 0.7f, 0.5f);
        EXPECT_EQ(linear, nearest) << start;
        EXPECT_EQ(linearPosition, nearestPosition) << start;
    }
}

TEST_F(ResamplingMixerTest, LinearInterpolationPositionIsTheAccumulatedStep)
{
    const std::vector<float> source(64, 0.0f);
    std::vector<float> out(40, 0.0f);
    double position = 0.3;
    LinearInterpolation({out.data(), 40, 1}, source.data(), &position, 40, 0.7f, 1.0f);
    // The step is added once per frame in double, and the rounding of 40 additions is part of the
    // expected value; one multiplication need not give the same bits.
    double expected = 0.3;
    for (int k = 0; k < 40; ++k)
        expected += static_cast<double>(0.7f);
    EXPECT_EQ(position, expected);
}

TEST_F(ResamplingMixerTest, VolumeZeroStillAdvances)
{
    const std::vector<float> source = indexSource(10, 1);
    std::vector<float> out(4, 0.25f);
    double position = 0.0;
    LinearInterpolation({out.data(), 4, 1}, source.data(), &position, 4, 2.0f, 0.0f);
    EXPECT_EQ(out, std::vector<float>(4, 0.25f));
    // A silent voice must keep its place in the source, 4 * 2 = 8 frames on, or it would be late
    // once the volume rises.
    EXPECT_EQ(position, 8.0);
}

TEST_F(ResamplingMixerTest, MoreThanTwoChannelsIsFatal)
{
    // EXPECT_EXIT matches its pattern against the child process's stderr, so the message box text
    // has to be sent there.
    host.boxesToStderr = true;
    const std::vector<float> source(30, 0.0f);
    std::vector<float> out(30, 0.0f);
    double position = 0.0;
    EXPECT_EXIT(NoInterpolation({out.data(), 4, 3}, source.data(), &position, 4, 1.0f, 1.0f),
                ::testing::ExitedWithCode(255), "NoInterpolation: more than 2 channels");
    EXPECT_EXIT(LinearInterpolation({out.data(), 4, 3}, source.data(), &position, 4, 1.0f, 1.0f),
                ::testing::ExitedWithCode(255), "LinearInterpolation: more than 2 channels");
}

// A run learnt piece by piece, as a sound file's blocks are decoded (extendLinearRun), makes the
// frames one run of the whole length makes, also where it grows past the positions known to be
// exact doubles and goes on with the running position. At step 0.75 from 134217650 (near 2^27)
// the positions of 50 frames are known exact, those of 120 are not.
TEST_F(ResamplingMixerTest, ALinearRunExtendedPieceByPieceMakesTheFramesOfOneRun)
{
    const float step = 0.75f;
    const double p0 = 134217650.0;
    const int frames = 200;
    const std::size_t first = static_cast<std::size_t>(p0);
    // The extra frames leave room for the neighbour that a blend reads; the last position is only
    // 199 * 0.75 = 149.25 past the first.
    const std::size_t sourceFrames = first + frames + 4;
    // Only the pages written take memory.
    ReservedMemory memory(sourceFrames * sizeof(float));
    ASSERT_NE(memory.data(), nullptr);
    float* source = memory.as<float>();
    // Values repeat only after 97 frames, so a read from a nearby wrong frame changes the result.
    for (std::size_t i = first; i < sourceFrames; ++i)
        source[i] = static_cast<float>(i % 97) * 0.01f;

    std::vector<float> whole(frames, 0.0f);
    double position = p0;
    LinearInterpolation({whole.data(), frames, 1}, source, &position, frames, step, 1.0f);

    std::vector<float> pieces(frames, 0.0f);
    double start = p0;
    // Planned for 20 frames only; the loop below extends the run to 200.
    MixRun run = planLinearInterpolation(1, source, &start, 20, step, 1.0f);
    ASSERT_EQ(run.kind, MixRun::Linear);
    double running = run.start;
    int produced = 0;
    // Position 2^27 is reached at frame 104, since 104 * 0.75 = 78, so the piece from 50 to 120
    // crosses it. The piece up to 121 is a single frame.
    for (int to : {20, 50, 120, 121, 200}) {
        // The run must be extended before its new frames are produced, and both calls share the
        // running position, which carries over from piece to piece.
        extendLinearRun(run, running, produced, to);
        produceInOrder(run, running, pieces.data(), produced, to);
        produced = to;
    }
    // Confirms that the run really went over to the running position; otherwise the comparison
    // below would not cover the switch.
    EXPECT_EQ(run.kind, MixRun::LinearRunning);
    EXPECT_EQ(pieces, whole);
}
