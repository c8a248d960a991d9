/*
 * Drives the double-buffered output device against a headless wave output, where a buffer plays
 * only when a test says so. Starting renders two blocks from the scripted source and queues them.
 * Playing one posts a done notice, and pumping the queue passes it through the message hook to the
 * device, which renders the next block into the freed buffer. Tests read back the played values,
 * the block sizes and the meter calls to check order, clipping, load, draining, reopening and
 * failures. Time is the headless clock, moved by hand, so loads come out exact.
 */
#include "platform/audio/headless_wave_out.h"
#include "platform/message_hook.h"
#include "sound/output/wave_out_device.h"
#include "support/headless_test.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {
using platform::Message;
namespace msg = platform::msg;

// A source that writes what a test gives it: by default block n holds the values n, n, n, ...
// (as n / 1000), so the order in which blocks reach the speaker can be read back.
class ScriptedSource : public SoundSource {
public:
    bool setFormat(AudioFormat* f) override
    {
        format = f;
        return true;
    }
    AudioFormat* getFormat() override { return format; }
    int render(float* out, int frames, int channels) override
    {
        blockFrames.push_back(frames);
        // Counted after the push, so the first block is 1 and no scripted block can be mistaken
        // for silence.
        const int n = static_cast<int>(blockFrames.size());
        // The given values repeat over the interleaved output, not per frame: in stereo {0.25,
        // -0.75} puts 0.25 on the left and -0.75 on the right, in mono they alternate in one
        // channel.
        for (int i = 0; i < frames * channels; ++i)
            out[i] = values.empty() ? static_cast<float>(n) / 1000.0f : values[i % values.size()];
        // Lets a test make rendering take time on the headless clock.
        if (whileRendering)
            whileRendering();
        return frames;
    }
    void prepare(int ms) override { prepared.push_back(ms); }
    float getVolume() override { return 1.0f; }
    void setVolume(float) override {}

    AudioFormat* format = nullptr;
    std::vector<float> values;
    std::vector<int> blockFrames;
    std::vector<int> prepared;
    std::function<void()> whileRendering;
};

// The application's device: its meters.
class MeteredDevice : public WaveOutDevice {
public:
    void showLevels(float left, float right) override { levels.push_back({left, right}); }
    void showLoad(float load) override { loads.push_back(load); }

    struct Levels {
        float left, right;
    };
    std::vector<Levels> levels;
    std::vector<float> loads;
};

class WaveOutDeviceTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The output must be installed before a test starts the device, and the base SetUp runs
        // first because it readies the headless host.
        platform::installWaveOut(wave);
        device.source = &source;
        device.setFormat(&format);
        device.setBufferLength(100);
        // Setting the buffer length prepares the source, so that call is forgotten here and tests
        // see only their own.
        source.prepared.clear();
        // Notices go through the message queue in most tests, so nothing is refilled until
        // pumpMessages runs.
        device.notices = platform::NoticeThread::Gui;
    }

    // The message loop: every queued message is offered to the message hook, which hands the
    // device its notices; returns how many it consumed.
    int pumpMessages()
    {
        int consumed = 0;
        Message m;
        // Messages the hook does not want are taken off the queue too, but not counted.
        while (host.peekMessage(m))
            consumed += platform::hookConsumes(m) ? 1 : 0;
        return consumed;
    }

    // One buffer plays to its end and the loop takes its notice.
    void playOne()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(wave.playBuffer());
        pumpMessages();
    }

    // The values of the buffer played n-th, each block being one constant value.
    std::int16_t playedBlockValue(std::size_t n) const
    {
        // Takes the first block's size for all of them, so it holds only while the format and
        // buffer length stay unchanged.
        const std::size_t perBuffer = source.blockFrames.at(0) * format.channels;
        return wave.played.at(n * perBuffer);
    }

    // The device is declared last and so destroyed first, while the output, format and source it
    // uses still exist.
    platform::HeadlessWaveOut wave;
    AudioFormat format{22050, 32, 1};
    ScriptedSource source;
    MeteredDevice device;
};

// Repeats the device's conversion, float first and then truncated: block 3 gives 0.003 x 32767 =
// 98.3, so 98.
std::int16_t pcmOf(int block) { return static_cast<std::int16_t>(static_cast<float>(block) / 1000.0f * 32767.0); }
} // namespace

TEST_F(WaveOutDeviceTest, BufferLengthIsRoundedDownToMultiplesOf32Values)
{
    struct Case {
        int rate, channels, ms;
        std::size_t values;
    };
    // 22050 Hz mono for 100 ms is 2205 values, and 68 x 32 = 2176. Stereo is rounded after
    // counting both channels: 44100 Hz for 200 ms is 17640 values, cut to 17632, or 8816 frames.
    for (const Case c : {Case{22050, 1, 100, 2176}, Case{44100, 2, 200, 17632}, Case{44100, 1, 200, 8800},
                         Case{11025, 2, 50, 1088}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.ms << " ms");
        // The device was given this object's address, so the new rate and channels reach it
        // without another setFormat.
        format = {c.rate, 32, static_cast<std::uint8_t>(c.channels)};
        device.setBufferLength(c.ms);
        source.blockFrames.clear();
        wave.played.clear();
        ASSERT_TRUE(device.startOutput());
        EXPECT_EQ(wave.lastFormat.rate, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(wave.lastFormat.channels, c.channels);
        EXPECT_EQ(wave.lastFormat.blockAlign, 2 * c.channels);
        ASSERT_TRUE(wave.playBuffer());
        EXPECT_EQ(wave.played.size(), c.values);
        // Two blocks and not three: the buffer has played, but its notice still waits in the
        // queue.
        EXPECT_EQ(source.blockFrames, (std::vector<int>(2, static_cast<int>(c.values) / c.channels)));
        device.stopOutput();
    }
}

TEST_F(WaveOutDeviceTest, ValuesBeyondFullScaleAreClippedAndFlagged)
{
    struct Case {
        std::vector<float> block;
        std::vector<std::int16_t> pcm;
        bool clipped;
    };
    // Full scale is 32767 both ways, so -2.0 becomes -32767, never -32768. Fractions are cut
    // towards zero: 0.5 gives 16383.5, stored as 16383. Exactly 1.0 already counts as clipped,
    // while a NaN becomes 0 without raising the flag.
    for (const Case& c : {Case{{1.5f, -2.0f, 0.5f, -0.25f}, {32767, -32767, 16383, -8191}, true},
                          Case{{0.999f, -0.5f}, {32734, -16383}, false},
                          Case{{1.0f, 0.0f}, {32767, 0}, true},
                          Case{{0.25f, std::nanf("")}, {8191, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << "first value " << c.block[0]);
        source.values = c.block;
        wave.played.clear();
        ASSERT_TRUE(device.startOutput());
        EXPECT_EQ(device.isClipped(), c.clipped);
        ASSERT_TRUE(wave.playBuffer());
        EXPECT_EQ(std::vector<std::int16_t>(wave.played.begin(), wave.played.begin() + c.pcm.size()), c.pcm);
        device.stopOutput();
        EXPECT_FALSE(device.isClipped());
    }
}

TEST_F(WaveOutDeviceTest, MonoShowsItsPeakOnBothMetersStereoOnEach)
{
    source.values = {0.25f, -0.75f};
    ASSERT_TRUE(device.startOutput());
    ASSERT_FALSE(device.levels.empty());
    // Peaks are magnitudes, so -0.75 outweighs 0.25.
    EXPECT_EQ(device.levels.back().left, 0.75f);
    EXPECT_EQ(device.levels.back().right, 0.75f);
    device.stopOutput();

    format.channels = 2;
    device.levels.clear();
    ASSERT_TRUE(device.startOutput());
    ASSERT_FALSE(device.levels.empty());
    EXPECT_EQ(device.levels.back().left, 0.25f);
    EXPECT_EQ(device.levels.back().right, 0.75f);
}

TEST_F(WaveOutDeviceTest, EachDoneNoticeRefillsTheBufferThatPlayedKeepingTheOrder)
{
    ASSERT_TRUE(device.startOutput());
    EXPECT_EQ(device.getState(), WaveOutDevice::Streaming);
    EXPECT_EQ(wave.queued(), 2u);
    EXPECT_EQ(source.blockFrames.size(), 2u);
    EXPECT_EQ(pumpMessages(), 1) << "the open notice is consumed";

    for (int n = 0; n < 5; ++n)
        playOne();
    // Two blocks from the start and one for each of the five buffers played.
    EXPECT_EQ(source.blockFrames.size(), 7u);
    EXPECT_EQ(wave.queued(), 2u);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(playedBlockValue(n), pcmOf(n + 1)) << "buffer " << n;

    // Messages that are not wave notices must be left to the rest of the program.
    EXPECT_FALSE(platform::hookConsumes(Message{msg::User, 0, 0, 0}));
    EXPECT_FALSE(platform::hookConsumes(Message{msg::Timer, 1, 0, 0}));
}

TEST_F(WaveOutDeviceTest, LoadIsTheRenderTimeSinceTheNoticeAgainstTheBufferLength)
{
    ASSERT_TRUE(device.startOutput());
    pumpMessages();
    host.advance(1000);
    ASSERT_TRUE(wave.playBuffer()); // the notice is stamped now, at 1000 ms
    host.advance(10);               // the loop takes it 10 ms later
    // Waiting counts as load as well: 10 ms until the loop took the notice and 15 ms of rendering
    // make 25 of the buffer's 100 ms.
    source.whileRendering = [this] { host.spend(15); };
    pumpMessages();
    ASSERT_FALSE(device.loads.empty());
    EXPECT_FLOAT_EQ(device.loads.back(), 25.0f / 100.0f);
}

TEST_F(WaveOutDeviceTest, TheFirstTwoBuffersLoadIsMeasuredFromTheStart)
{
    // If the start were measured from the last message's time, these 5 s would swamp both loads.
    host.advance(5000); // long after the last message
    source.whileRendering = [this] { host.spend(20); };
    ASSERT_TRUE(device.startOutput());
    ASSERT_EQ(device.loads.size(), 2u);
    EXPECT_FLOAT_EQ(device.loads[0], 20.0f / 100.0f);
    // The second block is ready 40 ms after the start, since it had to wait for the first one's 20
    // ms.
    EXPECT_FLOAT_EQ(device.loads[1], 40.0f / 100.0f);
}

TEST_F(WaveOutDeviceTest, DrainingLetsThePlayingBufferEndThenCloses)
{
    ASSERT_TRUE(device.startOutput());
    pumpMessages();
    ASSERT_TRUE(device.drain());
    // With notices on the message loop, drain cannot wait here: it only marks the state, and the
    // next done notice closes the output.
    EXPECT_EQ(device.getState(), WaveOutDevice::Draining);
    EXPECT_TRUE(wave.isOpen());

    playOne();
    EXPECT_EQ(device.getState(), WaveOutDevice::Closed);
    EXPECT_FALSE(wave.isOpen());
    EXPECT_EQ(source.blockFrames.size(), 2u) << "nothing rendered while draining";
    EXPECT_EQ(wave.played.size(), 2176u) << "the buffer playing was heard to its end, the other was cut";
    EXPECT_EQ(device.levels.back().left, 0.0f);
    EXPECT_EQ(device.loads.back(), 0.0f);
    EXPECT_TRUE(device.drain()) << "nothing to drain";
}

TEST_F(WaveOutDeviceTest, StartingWhileDrainingCancelsTheStopWithoutReopening)
{
    ASSERT_TRUE(device.startOutput());
    ASSERT_TRUE(device.drain());
    ASSERT_TRUE(device.startOutput());
    EXPECT_EQ(device.getState(), WaveOutDevice::Streaming);
    // Still the first open: both queued buffers stay valid, and the next notice refills as if
    // drain had not been called.
    EXPECT_EQ(wave.opened, 1);
    pumpMessages();
    playOne();
    EXPECT_EQ(source.blockFrames.size(), 3u);
    EXPECT_EQ(wave.queued(), 2u);
}

TEST_F(WaveOutDeviceTest, WithoutAWindowDrainWaitsUntilTheOutputIsFree)
{
    device.notices = platform::NoticeThread::Raising;
    ASSERT_TRUE(device.startOutput());
    // The notice function refills as buffers play, without the message loop.
    ASSERT_TRUE(wave.playBuffer());
    // The third block is rendered inside playBuffer, because the notice function runs on the
    // raising thread.
    EXPECT_EQ(source.blockFrames.size(), 3u);
    Message m;
    EXPECT_FALSE(host.peekMessage(m)) << "nothing is posted";

    ASSERT_TRUE(device.drain());
    EXPECT_EQ(device.getState(), WaveOutDevice::Closed);
    EXPECT_FALSE(wave.isOpen());
    EXPECT_EQ(source.blockFrames.size(), 3u);
    // Here drain blocks and lets both remaining buffers play: one before it and two during it make
    // three. With the message loop the second one is cut instead.
    EXPECT_EQ(wave.played.size(), 3u * 2176u) << "both queued buffers were played to their end";
}

TEST_F(WaveOutDeviceTest, SetBufferLengthWhileStreamingReopensWithTheNewLength)
{
    ASSERT_TRUE(device.startOutput());
    ASSERT_TRUE(device.setBufferLength(200));
    EXPECT_EQ(source.prepared, (std::vector<int>{200}));
    EXPECT_EQ(device.getState(), WaveOutDevice::Streaming);
    EXPECT_EQ(wave.opened, 2);
    EXPECT_EQ(wave.queued(), 2u);
    EXPECT_EQ(source.blockFrames.back(), 4384) << "22050 Hz mono 200 ms: 4410 rounded down to 4384";

    // The notices of the first output, handed back by its reset, refill nothing now.
    EXPECT_EQ(pumpMessages(), 5) << "open, two returned buffers, close, open";
    // Two blocks for the old output and two for the new. A stale done notice that still refilled
    // would make this five or more and upset the order.
    EXPECT_EQ(source.blockFrames.size(), 4u);
    EXPECT_EQ(wave.queued(), 2u);

    playOne();
    EXPECT_EQ(source.blockFrames.size(), 5u);
    EXPECT_EQ(device.getBufferLength(), 200);
}

TEST_F(WaveOutDeviceTest, SetBufferLengthWhileClosedOnlyStoresItAndPreparesTheSource)
{
    ASSERT_TRUE(device.setBufferLength(300));
    EXPECT_EQ(source.prepared, (std::vector<int>{300}));
    EXPECT_EQ(wave.opened, 0);
    EXPECT_EQ(device.getState(), WaveOutDevice::Closed);
    ASSERT_TRUE(device.startOutput());
    EXPECT_EQ(source.blockFrames.back(), 6592) << "22050 Hz mono 300 ms: 6615 rounded down";
}

TEST_F(WaveOutDeviceTest, StopDropsWhatIsQueuedAndZeroesTheMeters)
{
    source.values = {1.5f};
    ASSERT_TRUE(device.startOutput());
    ASSERT_TRUE(device.isClipped());
    device.stopOutput();
    EXPECT_EQ(device.getState(), WaveOutDevice::Closed);
    EXPECT_FALSE(wave.isOpen());
    // The reset hands the buffers back unplayed, unlike drain, which lets the current one finish.
    EXPECT_TRUE(wave.played.empty());
    EXPECT_FALSE(device.isClipped());
    EXPECT_EQ(device.levels.back().left, 0.0f);
    EXPECT_EQ(device.levels.back().right, 0.0f);
    EXPECT_EQ(device.loads.back(), 0.0f);
    // The notices left by the reset arrive when the device is already closed and must render
    // nothing.
    pumpMessages();
    EXPECT_EQ(source.blockFrames.size(), 2u);
    device.stopOutput(); // closed already: nothing happens
}

TEST_F(WaveOutDeviceTest, AnOutputThatCannotBeOpenedOrPreparedLeavesTheDeviceClosed)
{
    wave.refuseOpen = true;
    EXPECT_FALSE(device.startOutput());
    EXPECT_EQ(device.getState(), WaveOutDevice::Closed);

    wave.refuseOpen = false;
    wave.refusePrepare = true;
    EXPECT_FALSE(device.startOutput());
    EXPECT_EQ(device.getState(), WaveOutDevice::Closed);
    EXPECT_FALSE(wave.isOpen()) << "the output is not left open behind a closed device";
    // Preparing comes before rendering, so a refused start does not move the source forward.
    EXPECT_TRUE(source.blockFrames.empty());

    wave.refusePrepare = false;
    // A failed start leaves nothing behind that would block a later one, and neither failure shows
    // a message box.
    EXPECT_TRUE(device.startOutput());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WaveOutDeviceTest, WithoutASourceItPlaysSilence)
{
    device.source = nullptr;
    ASSERT_TRUE(device.startOutput());
    ASSERT_TRUE(wave.playBuffer());
    // The output still runs at full buffer length, 2176 values, so timing is the same with or
    // without a source.
    EXPECT_EQ(wave.played, std::vector<std::int16_t>(2176, 0));
}

TEST_F(WaveOutDeviceTest, TheFormatIsPassedOnToTheSource)
{
    AudioFormat other{44100, 32, 2};
    device.setFormat(&other);
    // Addresses are compared, as the device and the source must share the caller's object and not
    // hold copies.
    EXPECT_EQ(device.getFormat(), &other);
    EXPECT_EQ(source.format, &other);
}

TEST_F(WaveOutDeviceTest, AnOutputThatWillNotCloseIsFatal)
{
    // The fatal error is reported in a message box; sent to stderr, its text can be matched
    // against "Close". The block runs in a child process, so the exit and the refused close do not
    // touch this one.
    host.boxesToStderr = true;
    EXPECT_EXIT(
        {
            device.startOutput();
            wave.refuseClose = true;
            device.stopOutput();
        },
        testing::ExitedWithCode(255), "Close");
}
