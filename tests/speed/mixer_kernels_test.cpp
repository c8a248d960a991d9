// Every kernel variant this processor runs, and the mixers built on them, against the plain
// loops kept in reference_mixer.cpp: the same bits for every value, over runs of every length
// around the vector widths, steps below, at and above 1, start positions whole and fractional,
// runs produced in one go and in pieces.
#include "reference_mixer.h"
#include "sound/mix_kernels.h"
#include "sound/resampling_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The values just beside 1 catch a shortcut for unit speed taken too widely: at 0.9999f output 1
// still lies before source frame 1, while at 1.0f it is exactly on it.
const float steps[] = {0.25f, 0.5f, 0.73f, 0.9999f, 1.0f, 1.0001f, 1.37f, 1.99f, 2.0f, 3.7f};
const float volumes[] = {1.0f, 0.49f, 0.0f, -0.3f};
// One below, at and one above 4, 8 and 16 values exercise full vectors as well as the leftover
// loop; 0 must touch nothing.
const int lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 1000, 4409};

// Values lie between -2 and 2, with exact zeros and ±1 mixed in. The zeros matter for the bitwise
// comparison, as a negative volume turns them into -0.0.
std::vector<float> randomValues(std::size_t n, std::uint32_t seed)
{
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v[i] = static_cast<float>(static_cast<std::int32_t>(seed) / 1073741824.0);
        if (seed % 17 == 0)
            v[i] = 0.0f;
        else if (seed % 19 == 0)
            v[i] = seed % 2 ? 1.0f : -1.0f;
    }
    return v;
}

// Compares the bit patterns, so a wrong sign of zero or a last-bit rounding difference fails.
// Copying with memcpy reads the bits without breaking the aliasing rules. The first difference
// ends only this function, not the test that called it.
void expectSameBits(const std::vector<float>& expected, const std::vector<float>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::uint32_t a, b;
        std::memcpy(&a, &expected[i], 4);
        std::memcpy(&b, &actual[i], 4);
        ASSERT_EQ(a, b) << "value " << i << ": expected " << expected[i] << ", got " << actual[i];
    }
}

class KernelTest : public ::testing::TestWithParam<KernelSet> {
protected:
    // A null set means the processor can't run this variant. Skipping here also keeps the test
    // body from running, so the tests use kernels without checking it.
    void SetUp() override
    {
        kernels = mixKernelsFor(GetParam());
        if (!kernels)
            GTEST_SKIP() << "the processor lacks these instructions";
    }
    const MixKernels* kernels = nullptr;
};

TEST_P(KernelTest, NearestFrameIsThePlainLoops)
{
    for (int channels = 1; channels <= 2; ++channels)
        for (float step : steps)
            for (int to : lengths)
                for (float volume : volumes) {
                    SCOPED_TRACE(testing::Message() << channels << " channels, step " << step << ", " << to
                                                    << " frames, volume " << volume);
                    const int base = 3;
                    // Room for the furthest read: 4409 frames at 3.7 from frame 3 reach frame 3 +
                    // 4408 × 3.7, about 16312, and the buffer holds 16320.
                    const std::vector<float> source =
                        randomValues(std::size_t(base + to * step + 4) * channels, to + channels);
                    std::vector<float> expected = randomValues(std::size_t(to) * channels, 7);
                    std::vector<float> actual = expected;
                    // The reference starts at 3.6, while the kernel gets the source moved to frame
                    // 3 and counts from zero. Equal results mean that the fraction of the start
                    // plays no part: at step 1.99 output 1 is frame 3 + 1 = 4, not 5.
                    double position = base + 0.6;
                    reference::noInterpolation({expected.data(), to, channels}, source.data(), &position, to, step, volume);
                    kernels->nearest[AddInto][channels - 1](actual.data(), source.data() + base * channels, 0, to, step, volume, nullptr);
                    expectSameBits(expected, actual);
                }
}

TEST_P(KernelTest, LinearFrameIsTheRunningPositionInOneGoOrInPieces)
{
    // The last start uses the double 0.73 rather than the float step 0.73f, so it need not lie on
    // a step's grid; exactPositions() decides which combinations are compared.
    const double starts[] = {0.0, 1.0, 17.0, 4409.0, 20000.0, 0.5, 3.0 + 0.73 * 5};
    for (int channels = 1; channels <= 2; ++channels)
        for (float step : steps)
            for (double p0 : starts)
                for (int to : lengths) {
                    // The kernel takes the start and a range of frame numbers, the reference moves
                    // a position on frame by frame. The two agree bit for bit only while no
                    // addition rounds, so other combinations are left to the mixers' test below.
                    // Runs of one frame are left out as well, since the mixers don't interpolate
                    // those.
                    if (to < 2 || !exactPositions(p0, to, step))
                        continue;
                    SCOPED_TRACE(testing::Message() << channels << " channels, step " << step << ", from " << p0
                                                    << ", " << to << " frames");
                    const std::vector<float> source =
                        randomValues(std::size_t(p0 + to * step + 4) * channels, to * 3 + channels);
                    std::vector<float> expected = randomValues(std::size_t(to) * channels, 11);
                    std::vector<float> whole = expected;
                    std::vector<float> pieces = expected;
                    double position = p0;
                    reference::linearInterpolation({expected.data(), to, channels}, source.data(), &position, to,
                                                   step, 0.49f);
                    kernels->linear[AddInto][channels - 1](whole.data(), source.data(), p0, 0, to, step, 0.49f, nullptr);
                    expectSameBits(expected, whole);
                    // Three pieces, split inside a vector and across one.
                    const int a = to / 3 + 1;
                    const int b = std::min(to, a + 5);
                    kernels->linear[AddInto][channels - 1](pieces.data(), source.data(), p0, 0, a, step, 0.49f, nullptr);
                    kernels->linear[AddInto][channels - 1](pieces.data(), source.data(), p0, a, b, step, 0.49f, nullptr);
                    kernels->linear[AddInto][channels - 1](pieces.data(), source.data(), p0, b, to, step, 0.49f, nullptr);
                    expectSameBits(expected, pieces);
                }
}

// The scaled kernel is called with one channel, so n counts values. AddInto needs no gains and
// gets null.
TEST_P(KernelTest, AddsAreThePlainLoops)
{
    for (int n : lengths)
        for (float volume : volumes) {
            SCOPED_TRACE(testing::Message() << n << " values, volume " << volume);
            const std::vector<float> in = randomValues(std::size_t(n), n + 1);
            std::vector<float> expected = randomValues(std::size_t(n), 5);
            std::vector<float> actual = expected;
            reference::addScaled(expected.data(), in.data(), n, volume);
            kernels->scaled[AddInto](actual.data(), in.data(), n, 1, volume, nullptr);
            expectSameBits(expected, actual);
            // Goes on from the buffers just compared, so the plain add also meets values that are
            // already sums.
            reference::add(expected.data(), in.data(), n);
            kernels->add(actual.data(), in.data(), n);
            expectSameBits(expected, actual);
        }
}

TEST_P(KernelTest, FadeOutIsThePlainLoopInOneGoOrInPieces)
{
    for (int channels = 1; channels <= 2; ++channels)
        for (int frames : {1, 2, 3, 4, 5, 7, 8, 9, 330, 661, 1323}) {
            SCOPED_TRACE(testing::Message() << channels << " channels, " << frames << " frames");
            std::vector<float> expected = randomValues(std::size_t(frames) * channels, frames);
            std::vector<float> whole = expected;
            std::vector<float> pieces = expected;
            std::vector<float> gains(static_cast<std::size_t>(frames));
            // One gain per frame, which both channels of a stereo frame share.
            fadeOutGains(gains.data(), frames);
            reference::fadeOut(expected.data(), frames, channels);
            kernels->scaleFrames(whole.data(), gains.data(), 0, frames, channels);
            expectSameBits(expected, whole);
            // For 9 frames the split is 4. The later piece goes first, so a frame's gain must
            // depend on its number alone and not on what was scaled before. For one frame the
            // split is 1 and the first piece is empty. The pieces must not overlap, or frames
            // would be faded twice.
            const int split = frames / 3 + 1;
            kernels->scaleFrames(pieces.data(), gains.data(), split, frames, channels);
            kernels->scaleFrames(pieces.data(), gains.data(), 0, split, channels);
            expectSameBits(expected, pieces);
        }
}

TEST_P(KernelTest, Pcm16IsTheExportsConversionInPlace)
{
    // Both zeros, the floats right beside ±1, values far out of range, infinities and NaNs: here a
    // vector conversion and the plain one are likeliest to part.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 1.0000001f, -1.0000001f, 0.99999994f, -0.99999994f,
                                 1e-30f, -1e-30f, 0.5f, -0.5f, 3.0f, -3.0f, 1.0f / 32767.0f, -1.5f / 32767.0f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
    const std::vector<float> more = randomValues(1001, 3);
    values.insert(values.end(), more.begin(), more.end());
    // Takes each length from 0 to 40 and then 540. The 20 special values come first, so the
    // growing length moves them between full vectors and the leftover loop.
    for (std::size_t n = 0; n <= values.size(); n += n < 40 ? 1 : 500) {
        SCOPED_TRACE(testing::Message() << n << " values");
        // A fresh copy each time, because the conversion overwrites its input; values keeps the
        // originals for the reference.
        std::vector<float> buffer(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
        // Output and input share the buffer. Result i takes bytes 2i and 2i + 1, at or before its
        // input at 4i, so going upwards works as long as a group is read before its results are
        // stored: results 8 and 9 land on input 4.
        kernels->toPcm16(reinterpret_cast<std::int16_t*>(buffer.data()), buffer.data(), static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            std::int16_t actual;
            std::memcpy(&actual, reinterpret_cast<const char*>(buffer.data()) + 2 * i, 2);
            ASSERT_EQ(reference::pcm16(values[i]), actual) << "value " << i << " (" << values[i] << ")";
        }
    }
}

// Set puts what adding into a cleared buffer gives, whatever the buffer held; AddFaded adds
// that, faded, as the voice's tail did (render, fade, add).
TEST_P(KernelTest, SetAndAddFadedAreTheTailsPlainSteps)
{
    for (int channels = 1; channels <= 2; ++channels)
        for (int frames : lengths) {
            SCOPED_TRACE(testing::Message() << channels << " channels, " << frames << " frames");
            // Enough for the linear run below, which starts at frame 2, moves 1.37 per frame and
            // also reads the following frame.
            const std::vector<float> source = randomValues(std::size_t(frames * 2 + 8) * channels, frames);
            std::vector<float> gains(static_cast<std::size_t>(frames));
            fadeOutGains(gains.data(), frames);
            const std::size_t values = std::size_t(frames) * channels;
            // Runs one kernel in its three modes. The tail from AddInto is first compared with
            // SetInto over a buffer of other values, then faded and added by the reference to be
            // compared with AddFadedInto. The gains are passed every time, so AddInto must ignore
            // them, or the tail would be faded twice.
            auto check = [&](auto&& run) {
                std::vector<float> tail(values, 0.0f);
                run(tail.data(), AddInto);
                std::vector<float> set = randomValues(values, 3);
                run(set.data(), SetInto);
                expectSameBits(tail, set);
                std::vector<float> expected = randomValues(values, 4);
                std::vector<float> actual = expected;
                reference::fadeOut(tail.data(), frames, channels);
                reference::add(expected.data(), tail.data(), static_cast<int>(values));
                run(actual.data(), AddFadedInto);
                expectSameBits(expected, actual);
            };
            const float* g = gains.data();
            // The negative volume makes -0.0 out of the source's zeros. Adding that to a cleared
            // buffer gives +0.0, so SetInto must give +0.0 too; storing the bare product would
            // differ in the sign bit.
            check([&](float* out, MixInto into) { kernels->scaled[into](out, source.data(), frames, channels, -0.7f, g); });
            check([&](float* out, MixInto into) {
                kernels->nearest[into][channels - 1](out, source.data(), 0, frames, 1.37f, 0.5f, g);
            });
            check([&](float* out, MixInto into) {
                kernels->linear[into][channels - 1](out, source.data(), 2.0, 0, frames, 1.37f, 0.5f, g);
            });
        }
}

// Each test above runs once per set, with the set's name at the end of its own, so a report shows
// which variant failed or was skipped.
INSTANTIATE_TEST_SUITE_P(Variants, KernelTest, ::testing::Values(KernelSet::Sse2, KernelSet::Avx2),
                         [](const auto& info) { return info.param == KernelSet::Sse2 ? "Sse2" : "Avx2"; });

// The mixers as the program calls them: the kernels where positions are exact, the running
// position where they are not; the same values and the same position afterwards.
TEST(ResamplingMixers, AreThePlainLoopsWhateverThePosition)
{
    struct Case {
        double p0;
        float step;
        int to;
    };
    const Case cases[] = {
        {0.0, 1.37f, 4409},        // a note's start
        {12.0, 0.5f, 1000},
        {100.0 + 1.37f * 4409.0, 1.37f, 1323}, // a tail, from where the note stopped
        {0.3, 1.0001f, 500},       // not on the step's grid: the running position
        {3.0e6, 1e-6f, 700},       // a tiny step far into a sample: the running position
        {7.0, 0.73f, 1},           // one frame: no interpolation
    };
    for (int channels = 1; channels <= 2; ++channels)
        for (const Case& c : cases)
            for (int interpolate = 0; interpolate < 2; ++interpolate) {
                SCOPED_TRACE(testing::Message() << channels << " channels, from " << c.p0 << " at " << c.step
                                                << (interpolate ? ", linear" : ", none"));
                const std::vector<float> source =
                    randomValues(std::size_t(c.p0 + c.to * c.step + 4) * channels, 99);
                std::vector<float> expected = randomValues(std::size_t(c.to) * channels, 5);
                std::vector<float> actual = expected;
                // The mixers take the position by pointer and move it on, so both sides need their
                // own copy of the start.
                double expectedPosition = c.p0;
                double actualPosition = c.p0;
                const SampleBlock e{expected.data(), c.to, channels};
                const SampleBlock a{actual.data(), c.to, channels};
                if (interpolate) {
                    reference::linearInterpolation(e, source.data(), &expectedPosition, c.to, c.step, 0.7f);
                    LinearInterpolation(a, source.data(), &actualPosition, c.to, c.step, 0.7f);
                } else {
                    reference::noInterpolation(e, source.data(), &expectedPosition, c.to, c.step, 0.7f);
                    NoInterpolation(a, source.data(), &actualPosition, c.to, c.step, 0.7f);
                }
                expectSameBits(expected, actual);
                // Compared exactly, not within a tolerance: the next block or a tail goes on from
                // this position, and a small difference would carry over into its values.
                EXPECT_EQ(expectedPosition, actualPosition);
            }
}

// This condition decides whether frame k may be computed directly as start plus k steps. A wrong
// true would let the kernels drift from the running position; a wrong false would only cost speed.
TEST(ExactPositions, HoldsOnlyWhereEveryPositionIsAnExactDouble)
{
    struct Case {
        double p0;
        int frames;
        float step;
        bool exact;
    };
    // At step 1.0f the unit is 2^-23, and 0.3 has bits below it. Near 3.0e6 doubles are 2^-31
    // apart, too coarse for 1e-6f, whose last bit is 2^-43. The two long runs at 1.5f put the
    // limit between 2^27 and 2^28 frames. Negative starts, NaNs and steps that are not positive
    // and finite must give false as well.
    const Case cases[] = {
        {0.0, 4409, 1.37f, true},
        {22050.0, 8800, 0.5f, true},
        {1000.0 + 1.37f * 4409.0, 1323, 1.37f, true}, // where a run at that step ended
        {0.3, 10, 1.0f, false},                       // between the step's units
        {0.0, 1 << 27, 1.5f, true},
        {0.0, 1 << 28, 1.5f, false},                  // reaches 2^28 × 1.5
        {3.0e6, 700, 1e-6f, false},
        {-1.0, 10, 1.0f, false},
        {std::nan(""), 10, 1.0f, false},
        {0.0, 10, 0.0f, false},
        {0.0, 10, -1.0f, false},
        {0.0, 10, std::numeric_limits<float>::infinity(), false},
        {0.0, 10, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exactPositions(c.p0, c.frames, c.step), c.exact) << c.p0 << ", " << c.frames << " frames at " << c.step;
}

} // namespace
