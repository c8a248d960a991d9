/*
 * Plays buffers by hand on a headless wave output and checks what is heard, which notices are
 * raised and who receives them. Each successful playBuffer call takes one queued buffer, appends
 * its samples to played and raises its done notice, so no real time passes in the audio. The
 * fixture opens one output without a notice procedure, so its notices arrive as messages on the
 * host, and messages() drains them; two tests open another output with a procedure instead.
 * Opening already raises a notice, so tests that count later ones empty the queue first.
 */
#include "platform/audio/headless_wave_out.h"
#include "platform/message_hook.h"
#include "platform/messages.h"
#include "support/headless_test.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {
using platform::Message;
using platform::WaveHeader;
namespace msg = platform::msg;
namespace waveflag = platform::waveflag;
using Kind = platform::WaveNotice::Kind;

// Two small buffers of known values on the headless output, notices to the message queue.
class HeadlessWaveOutTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        handle = wave.open(platform::pcm16Format(22050, 1), {});
        ASSERT_NE(handle, 0u);
        for (int k = 0; k < 2; ++k) {
            // Buffer 0 holds 0 to 3 and buffer 1 holds 100 to 103, so the samples in played show
            // which buffer they came from and in what order.
            for (std::size_t i = 0; i < pcm[k].size(); ++i)
                pcm[k][i] = static_cast<std::int16_t>(100 * k + i);
            headers[k].data = pcm[k].data();
            headers[k].bytes = sizeof(pcm[k]);
            // A header must be prepared before write accepts it, so every test starts with both
            // ready to queue.
            ASSERT_TRUE(wave.prepare(handle, headers[k]));
        }
    }

    // Removes what it returns, so a second call gives only the messages that arrived after the
    // first.
    std::vector<Message> messages()
    {
        std::vector<Message> all;
        Message m;
        while (host.peekMessage(m))
            all.push_back(m);
        return all;
    }

    platform::HeadlessWaveOut wave;
    platform::WaveHandle handle = 0;
    // The headers point into these samples and notices carry the headers' addresses, so both
    // arrays are members that stay in place for the whole test.
    std::array<std::array<std::int16_t, 4>, 2> pcm{};
    std::array<WaveHeader, 2> headers{};
};
} // namespace

TEST_F(HeadlessWaveOutTest, BuffersPlayInTheOrderWrittenEachWithItsDoneNotice)
{
    ASSERT_EQ(messages().size(), 1u); // the open notice
    // Written against index order, so that playing by index instead of by time of writing would be
    // noticed.
    ASSERT_TRUE(wave.write(handle, headers[1]));
    ASSERT_TRUE(wave.write(handle, headers[0]));
    EXPECT_TRUE(wave.playBuffer());
    EXPECT_TRUE(wave.playBuffer());
    EXPECT_FALSE(wave.playBuffer());

    EXPECT_EQ(wave.played, (std::vector<std::int16_t>{100, 101, 102, 103, 0, 1, 2, 3}));
    auto done = messages();
    ASSERT_EQ(done.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(done[k].id, msg::WaveDone);
        EXPECT_EQ(done[k].wParam, handle);
    }
    // The window parameter is the same handle for both notices; only the header's address here
    // tells which buffer is finished.
    EXPECT_EQ(done[0].lParam, reinterpret_cast<std::intptr_t>(&headers[1]));
    EXPECT_EQ(done[1].lParam, reinterpret_cast<std::intptr_t>(&headers[0]));
    // Compared whole rather than masked: the buffer stays prepared after playing, and no other
    // flag may be left on it.
    EXPECT_EQ(headers[0].flags, waveflag::Prepared | waveflag::Done);
}

TEST_F(HeadlessWaveOutTest, AQueuedBufferCanBeNeitherWrittenAgainNorUnpreparedNorClosedOver)
{
    ASSERT_TRUE(wave.write(handle, headers[0]));
    EXPECT_FALSE(wave.write(handle, headers[0]));
    EXPECT_FALSE(wave.unprepare(handle, headers[0]));
    EXPECT_FALSE(wave.close(handle));

    // Has valid data and size but never went through prepare, which alone is enough for write to
    // refuse it.
    WaveHeader unprepared{pcm[1].data(), sizeof(pcm[1])};
    EXPECT_FALSE(wave.write(handle, unprepared));

    // Playing the one queued buffer releases it, so the same unprepare and close that failed above
    // now succeed. The second header is still prepared at that point, which does not hold up the
    // close.
    EXPECT_TRUE(wave.playBuffer());
    EXPECT_TRUE(wave.unprepare(handle, headers[0]));
    EXPECT_TRUE(wave.close(handle));
    EXPECT_FALSE(wave.write(handle, headers[1])) << "a closed handle is refused";
}

TEST_F(HeadlessWaveOutTest, ResetHandsBackEveryQueuedBufferAsDone)
{
    messages();
    ASSERT_TRUE(wave.write(handle, headers[0]));
    ASSERT_TRUE(wave.write(handle, headers[1]));
    // With the output paused nothing can be played, so both buffers are certainly still queued
    // when reset is called.
    ASSERT_TRUE(wave.pause(handle));
    EXPECT_FALSE(wave.playBuffer()) << "paused";
    ASSERT_TRUE(wave.reset(handle));

    EXPECT_EQ(wave.queued(), 0u);
    // Reset returns the buffers without playing them, yet marks them done and raises a notice for
    // each, in the order they were written.
    EXPECT_TRUE(wave.played.empty());
    auto done = messages();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].lParam, reinterpret_cast<std::intptr_t>(&headers[0]));
    EXPECT_EQ(done[1].lParam, reinterpret_cast<std::intptr_t>(&headers[1]));
    for (auto& h : headers) {
        EXPECT_EQ(h.flags & waveflag::Done, waveflag::Done);
        EXPECT_TRUE(wave.unprepare(handle, h));
    }
    EXPECT_TRUE(wave.close(handle));
    ASSERT_EQ(messages().back().id, msg::WaveClose);
}

TEST_F(HeadlessWaveOutTest, ANoticeFunctionGetsTheNoticesInsteadOfTheQueue)
{
    struct Seen {
        std::vector<Kind> notices;
        std::vector<WaveHeader*> headers;
    } seen;
    // Captures nothing; its state reaches it through the instance pointer given to open beside it.
    auto proc = [](void* instance, const platform::WaveNotice& notice) {
        auto* s = static_cast<Seen*>(instance);
        s->notices.push_back(notice.kind);
        s->headers.push_back(notice.header);
    };
    // Clears the open notice of the fixture's own output, so the empty queue checked at the end
    // speaks for the second output alone.
    messages();
    const auto second = wave.open(platform::pcm16Format(44100, 2), {proc, &seen});
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, handle);
    // The header was prepared with the fixture's handle, and the second output accepts it all the
    // same.
    ASSERT_TRUE(wave.write(second, headers[0]));
    ASSERT_TRUE(wave.playBuffer());
    ASSERT_TRUE(wave.close(second));

    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(seen.notices, (std::vector<Kind>{Kind::Open, Kind::Done, Kind::Close}));
    // Index 1 is the done notice, between open and close.
    EXPECT_EQ(seen.headers[1], &headers[0]);
}

TEST_F(HeadlessWaveOutTest, OnTheGuiThreadTheLoopsHookHandsTheNoticesOverWhileTheOutputIsOpen)
{
    struct Seen {
        std::vector<Kind> notices;
        std::vector<std::uint32_t> times;
    } seen;
    auto proc = [](void* instance, const platform::WaveNotice& notice) {
        auto* s = static_cast<Seen*>(instance);
        s->notices.push_back(notice.kind);
        s->times.push_back(notice.time);
    };
    messages();
    const auto gui = wave.open(platform::pcm16Format(22050, 1), {proc, &seen, platform::NoticeThread::Gui});
    ASSERT_NE(gui, 0u);
    EXPECT_TRUE(seen.notices.empty()) << "nothing before the loop takes it";
    ASSERT_TRUE(wave.write(gui, headers[0]));
    // Only one of the two buffers is played below; this one stays queued so that the reset has
    // something to hand back.
    ASSERT_TRUE(wave.write(gui, headers[1]));
    host.advance(30);
    ASSERT_TRUE(wave.playBuffer()); // raised at 30 ms
    host.advance(20);               // taken by the loop 20 ms later
    EXPECT_TRUE(host.settle());
    EXPECT_EQ(seen.notices, (std::vector<Kind>{Kind::Open, Kind::Done}));
    // The clock reads 50 ms by the time the notice is delivered, so a stamp taken on delivery
    // would give 50 instead of 30.
    EXPECT_EQ(seen.times.back(), 30u) << "the tick the notice was raised at";

    // What the reset hands back and the close notice are taken, but reach no one: the owner of
    // the procedure may be gone once the output is closed.
    ASSERT_TRUE(wave.reset(gui));
    // Comes after the reset because an output with a buffer still queued refuses to close.
    ASSERT_TRUE(wave.close(gui));
    Message m;
    int taken = 0;
    // Takes the messages by hand and offers each to the hook, to count those it claims; the
    // procedure's own record must stay at the two notices from before.
    while (host.peekMessage(m))
        taken += platform::hookConsumes(m) ? 1 : 0;
    EXPECT_EQ(taken, 2) << "the returned buffer and the close";
    EXPECT_EQ(seen.notices.size(), 2u);
}

TEST_F(HeadlessWaveOutTest, HandlesAreNeverReused)
{
    // Closed first, so that the old number would be free if handles were handed out again.
    wave.close(handle);
    const auto again = wave.open(platform::pcm16Format(22050, 1), {});
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, handle);
}

TEST(WaveFormatTest, Pcm16DescriptionFollowsRateAndChannels)
{
    const auto f = platform::pcm16Format(44100, 2);
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.rate, 44100u);
    // Two channels of 16 bits make 4 bytes a frame, and 44100 frames of 4 bytes make 176400 bytes
    // a second.
    EXPECT_EQ(f.bytesPerSecond, 176400u);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.bitsPerSample, 16);
}
