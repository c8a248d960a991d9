/*
 * Checks how a sample is mixed into float buffers: what is added, where playback then stands and
 * when it stops. Apart from the empty sample, the tests load a ramp through a WAV file, choose
 * speed, volume or interpolation, call start() and compare the buffer after mix() or render(). A
 * frame's value gives away its index, so expected outputs can be worked out by hand. mix() is
 * expected to return 0 for a sample that was not playing and -1 for one that was, even when it
 * stops within that call.
 */
#include "sound/wave_sample.h"
#include "sound_test.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A sample whose frame i holds the value i + 1 (mono), loaded from a float WAV in the output
// format so the values are exact.
class WaveSampleTest : public SoundTest {
protected:
    // The second channel holds the negated ramp, so stereo frame 2 is 3, -3 and swapped channels
    // would show. A failed ASSERT_EQ leaves only load(); the calling test goes on.
    void load(int frames, int channels = 1)
    {
        format.channels = static_cast<std::uint8_t>(channels);
        sample.setFormat(&format);
        std::vector<float> values;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
                values.push_back(static_cast<float>((i + 1) * (ch ? -1 : 1)));
        sample.load(writeFile("s.wav", wavFile(channels, 44100, 32, float32(values))).c_str());
        ASSERT_EQ(sample.frameCount(), frames);
    }

    // Declared before the sample and so destroyed after it: the pointer given to setFormat() stays
    // valid for the sample's whole life.
    AudioFormat format{44100, 32, 1};
    WaveSample sample;
};

} // namespace

TEST_F(WaveSampleTest, NotPlayingMixesNothing)
{
    load(10);
    std::vector<float> out(4, 0.5f);
    EXPECT_EQ(sample.mix(out.data(), 4, 1), 0);
    EXPECT_EQ(out, std::vector<float>(4, 0.5f));
}

TEST_F(WaveSampleTest, UnitSpeedAddsScaledFramesAndKeepsPosition)
{
    load(10, 2);
    sample.setVolume(0.5f);
    sample.start();
    std::vector<float> out(6, 1.0f);
    EXPECT_EQ(sample.mix(out.data(), 3, 2), -1);
    EXPECT_EQ(out, (std::vector<float>{1.5f, 0.5f, 2.0f, 0.0f, 2.5f, -0.5f}));
    std::fill(out.begin(), out.end(), 0.0f);
    // Continues at frame 3, whose value 4 at volume 0.5 gives 2.
    sample.mix(out.data(), 3, 2);
    EXPECT_EQ(out, (std::vector<float>{2.0f, -2.0f, 2.5f, -2.5f, 3.0f, -3.0f}));
    EXPECT_EQ(sample.getPosition(), 6);
    EXPECT_EQ(sample.getState(), PlayState::Playing);
}

TEST_F(WaveSampleTest, EndInsideTheBlockAddsTheRestAndStops)
{
    for (float speed : {1.0f, 0.5f, 2.0f}) {
        for (Interpolation interpolation : {Interpolation::None, Interpolation::Linear}) {
            load(6);
            sample.setSpeed(speed);
            sample.setInterpolation(interpolation);
            sample.setPosition(0);
            sample.start();
            // 6, 12 or 3 output frames of sound at speeds 1, 0.5 and 2, then three more that must
            // keep the marker -7. Ramp values are positive, so whatever is added moves a frame off
            // the marker.
            const int frames = sample.getLength() + 3;
            std::vector<float> out(frames, -7.0f);
            EXPECT_EQ(sample.mix(out.data(), frames, 1), -1);
            for (int k = 0; k < frames; ++k)
                if (k < frames - 3)
                    EXPECT_NE(out[k], -7.0f) << speed << " " << k;
                else
                    EXPECT_EQ(out[k], -7.0f) << speed << " " << k;
            EXPECT_EQ(sample.getState(), PlayState::Stopped);
            std::vector<float> again(4, 0.0f);
            EXPECT_EQ(sample.mix(again.data(), 4, 1), 0);
            EXPECT_EQ(again, std::vector<float>(4, 0.0f));
        }
    }
}

TEST_F(WaveSampleTest, ExactFitKeepsPlaying)
{
    load(4);
    sample.start();
    std::vector<float> out(4, 0.0f);
    sample.mix(out.data(), 4, 1);
    EXPECT_EQ(sample.getState(), PlayState::Playing);
    // The end is noticed only when a frame beyond it is asked for, so a block that uses up the
    // data exactly leaves the state at Playing.
    sample.mix(out.data(), 1, 1);
    EXPECT_EQ(sample.getState(), PlayState::Stopped);
}

TEST_F(WaveSampleTest, HalfSpeedWithoutInterpolationRepeatsFrames)
{
    load(20);
    sample.setSpeed(0.5f);
    // setPosition() lands on a whole source frame, here 10, so the five outputs read positions 10,
    // 10.5, 11, 11.5 and 12, each cut to its frame.
    sample.setPosition(21); // source position 10.5
    sample.start();
    std::vector<float> out(5, 0.0f);
    sample.mix(out.data(), 5, 1);
    // Frames 10, 10, 11, 11, 12 hold 11, 11, 12, 12, 13.
    EXPECT_EQ(out, (std::vector<float>{11, 11, 12, 12, 13}));
}

TEST_F(WaveSampleTest, HalfSpeedWithInterpolationBlends)
{
    load(20);
    sample.setSpeed(0.5f);
    sample.setInterpolation(Interpolation::Linear);
    sample.start();
    std::vector<float> out(5, 0.0f);
    sample.mix(out.data(), 5, 1);
    EXPECT_EQ(out, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f, 3.0f}));
}

TEST_F(WaveSampleTest, InterpolatedLastFrameBlendsTowardsSilence)
{
    load(3);
    sample.setSpeed(0.5f);
    sample.setInterpolation(Interpolation::Linear);
    sample.start();
    std::vector<float> out(8, 0.0f);
    sample.mix(out.data(), 8, 1);
    // Output 5 lies at 2.5, halfway between the last value 3 and silence, hence 1.5. The sound
    // ends after 3 / 0.5 = 6 frames.
    EXPECT_EQ(out, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 1.5f, 0.0f, 0.0f}));
}

TEST_F(WaveSampleTest, VolumeZeroAdvancesAndStops)
{
    load(5);
    sample.setVolume(0.0f);
    sample.start();
    std::vector<float> out(8, 0.25f);
    sample.mix(out.data(), 8, 1);
    EXPECT_EQ(out, std::vector<float>(8, 0.25f));
    EXPECT_EQ(sample.getPosition(), 5);
    EXPECT_EQ(sample.getState(), PlayState::Stopped);
}

TEST_F(WaveSampleTest, LengthAndPositionsCountOutputFramesAtTheSpeed)
{
    load(100);
    struct Case {
        float speed;
        int length;
        int setTo, setResult, position;
    } cases[] = {
        {1.0f, 100, 40, 40, 40},
        {0.3f, 333, 40, 12, 39}, // 12 / 0.3f is a hair below 40
        {2.0f, 50, 50, 100, 50},
        {2.0f, 50, 51, -1, 0}, // beyond the end: rewound
        {0.5f, 200, 201, 100, 200},
    };
    // setPosition() takes output frames and returns the source frame; getPosition() converts back,
    // rounding down. At 0.5, 201 becomes source frame 100 and reads back as 200. The end itself is
    // a valid position, as 50 at speed 2 shows.
    for (const Case& c : cases) {
        sample.setSpeed(c.speed);
        EXPECT_EQ(sample.getLength(), c.length) << c.speed;
        EXPECT_EQ(sample.setPosition(c.setTo), c.setResult) << c.speed << " " << c.setTo;
        EXPECT_EQ(sample.getPosition(), c.position) << c.speed << " " << c.setTo;
    }
}

TEST_F(WaveSampleTest, SpeedsThatAreNoPositiveNumberNeverReadTheData)
{
    const float speeds[] = {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 1e-30f, 1e30f};
    for (float speed : speeds) {
        load(10);
        sample.setSpeed(speed);
        sample.setPosition(3);
        sample.getLength();
        sample.getPosition();
        sample.start();
        std::vector<float> out(16, 0.0f);
        sample.mix(out.data(), 16, 1);
        // A 1 can only be frame 0: 1e-30f does not get away from it in 16 outputs, and 1e30f is
        // past the end after one step.
        for (float v : out)
            EXPECT_TRUE(v == 0.0f || v == 1.0f) << speed;
    }
}

TEST_F(WaveSampleTest, DataOfAnotherChannelLayoutAreNotRead)
{
    load(10, 1);
    sample.start();
    std::vector<float> out(8, 0.0f);
    EXPECT_EQ(sample.mix(out.data(), 4, 2), -1);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
    EXPECT_EQ(sample.getState(), PlayState::Stopped);
}

TEST_F(WaveSampleTest, EmptySampleStopsAtOnce)
{
    sample.setFormat(&format);
    sample.start();
    std::vector<float> out(4, 0.0f);
    EXPECT_EQ(sample.mix(out.data(), 4, 1), -1);
    EXPECT_EQ(sample.getState(), PlayState::Stopped);
    EXPECT_EQ(sample.getLength(), 0);
}

TEST_F(WaveSampleTest, RenderClearsThenMixes)
{
    load(3);
    sample.start();
    // The fourth value must turn from 9 to 0, so clearing covers the block beyond the sample's end
    // too.
    std::vector<float> out(4, 9.0f);
    sample.render(out.data(), 4, 1);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 0}));
}
