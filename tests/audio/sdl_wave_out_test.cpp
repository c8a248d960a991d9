/*
 * Runs the SDL wave output with real threads and checks its buffer protocol: open, prepare, write,
 * wait for the done notice, refill, then pause, reset, unprepare and close. With the disk driver
 * the sound lands in a file, which is read back and compared with the counting pattern that was
 * written. With the dummy driver a notice function refills directly from the callback. The
 * remaining tests cover refused opens and the device period. Each test picks its driver through
 * the environment before it opens, because that setting outlives a test within the process.
 */
#include "platform/audio/sdl_wave_out.h"
#include "platform/messages.h"
#include "support/headless_test.h"
#include "tests/audio/heard_in_order.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// SDL's audio thread against its disk and dummy drivers; the notices land in the headless
// message queue, which any thread may post to.
namespace {
using namespace std::chrono_literals;
using platform::Message;
using platform::WaveHeader;
namespace msg = platform::msg;

class SdlWaveOutTest : public HeadlessTest {
protected:
    void useDiskDriver()
    {
        // The process id keeps test programs running side by side from writing to the same
        // capture; a leftover file is removed so that old sound is not compared.
        capture = ::testing::TempDir() + "velotune_disk_audio_" + std::to_string(getpid()) + ".raw";
        std::remove(capture.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    }

    // The message loop's wait, with a deadline instead of the headless clock.
    bool nextMessage(Message& m)
    {
        // Real time is needed because the audio thread runs in real time. After 10 s the caller
        // gets false and fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (host.peekMessage(m))
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Whole 16-bit values only: an odd last byte is dropped by the division. A file that cannot be
    // opened gives an empty vector.
    std::vector<std::int16_t> captured() const
    {
        std::ifstream in(capture, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> values(bytes.size() / 2);
        std::memcpy(values.data(), bytes.data(), values.size() * 2);
        return values;
    }

    std::string capture;
};

// Buffer n holds the values n * size, n * size + 1, ...: a gap or a repeat shows in the capture.
void fillCounting(std::vector<std::int16_t>& pcm, int n)
{
    // Wrapping at 30000 keeps the values within 16 bits. With 8820 values a buffer, buffer 3
    // starts at 26460 and wraps after 3540 values.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>((n * pcm.size() + i) % 30000);
}
} // namespace

TEST_F(SdlWaveOutTest, TheDiskDriverReceivesExactlyTheBuffersInOrderDespiteSlowRefills)
{
    useDiskDriver();
    constexpr int Buffers = 10;
    constexpr std::size_t Values = 4410 * 2; // 200 ms of 22050 Hz stereo
    {
        // The inner block ends the output's life before the capture is read, so the file is
        // complete by then.
        platform::SdlWaveOut wave;
        const auto handle = wave.open(platform::pcm16Format(22050, 2), {});
        ASSERT_NE(handle, 0u);
        std::array<std::vector<std::int16_t>, 2> pcm{std::vector<std::int16_t>(Values), std::vector<std::int16_t>(Values)};
        std::array<WaveHeader, 2> headers{};
        int written = 0;
        for (int k = 0; k < 2; ++k) {
            // The header takes its length in bytes: 8820 values are 17640 bytes. It points into
            // pcm[k], so that vector must not be resized while the header is in use.
            headers[k] = {pcm[k].data(), static_cast<std::uint32_t>(Values * 2)};
            ASSERT_TRUE(wave.prepare(handle, headers[k]));
            fillCounting(pcm[k], written++);
            ASSERT_TRUE(wave.write(handle, headers[k]));
        }
        Message m;
        int done = 0;
        int k = 0;
        while (done < Buffers) {
            ASSERT_TRUE(nextMessage(m)) << "no done notice";
            if (m.id != msg::WaveDone)
                continue;
            EXPECT_EQ(m.wParam, handle);
            // The notice carries the header's address. Two buffers written alternately must return
            // alternately, which is why k flips after each one.
            ASSERT_EQ(m.lParam, reinterpret_cast<std::intptr_t>(&headers[k])) << "buffers come back in order";
            ++done;
            // Refilling ends once ten buffers are written, but the loop goes on until all ten have
            // come back, so nothing is queued at the reset below.
            if (written < Buffers) {
                // A GUI thread busy elsewhere for 150 ms: the other buffer is still playing.
                std::this_thread::sleep_for(done % 2 == 0 ? 150ms : 0ms);
                fillCounting(pcm[k], written++);
                ASSERT_TRUE(wave.write(handle, headers[k]));
            }
            k ^= 1;
        }
        ASSERT_TRUE(wave.pause(handle));
        ASSERT_TRUE(wave.reset(handle));
        for (auto& h : headers)
            ASSERT_TRUE(wave.unprepare(handle, h));
        ASSERT_TRUE(wave.close(handle));
    }
    const auto values = captured();
    std::remove(capture.c_str());
    std::vector<std::int16_t> expected(Buffers * Values);
    // Buffer n starts at n x 8820, so the whole capture is simply the running index modulo 30000.
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<std::int16_t>(i % 30000);
    // Leading silence does no harm although the pattern itself starts with 0: the first zero
    // matches it and further zeros are skipped until the 1 comes.
    const long end = heardInOrder(values, 0, expected, expected.size());
    ASSERT_GE(end, 0) << "every buffer, whole, once and in order";
    EXPECT_TRUE(std::all_of(values.begin() + end, values.end(), [](std::int16_t v) { return v == 0; }))
        << "silence after the last buffer";
}

TEST_F(SdlWaveOutTest, ResetHandsBackQueuedBuffersAndCloseThenSucceeds)
{
    useDiskDriver();
    platform::SdlWaveOut wave;
    const auto handle = wave.open(platform::pcm16Format(44100, 1), {});
    ASSERT_NE(handle, 0u);
    std::vector<std::int16_t> pcm(44100); // a second: still queued when reset comes
    WaveHeader header{pcm.data(), static_cast<std::uint32_t>(pcm.size() * 2)};
    ASSERT_TRUE(wave.prepare(handle, header));
    ASSERT_TRUE(wave.write(handle, header));
    // While the buffer is queued both calls must refuse, since the audio thread may still read its
    // memory. Only after the reset has marked it done do they succeed.
    EXPECT_FALSE(wave.unprepare(handle, header));
    EXPECT_FALSE(wave.close(handle));
    ASSERT_TRUE(wave.pause(handle));
    ASSERT_TRUE(wave.reset(handle));
    EXPECT_TRUE(header.flags & platform::waveflag::Done);
    EXPECT_TRUE(wave.unprepare(handle, header));
    EXPECT_TRUE(wave.close(handle));

    std::vector<std::uint32_t> notices;
    Message m;
    while (host.peekMessage(m))
        notices.push_back(m.id);
    // The reset posts exactly one done notice for the queued buffer, and it comes before the close
    // notice.
    EXPECT_EQ(notices, (std::vector<std::uint32_t>{msg::WaveOpen, msg::WaveDone, msg::WaveClose}));
}

TEST_F(SdlWaveOutTest, ANoticeFunctionOnTheAudioThreadMayWriteAgain)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlWaveOut wave;
    // Shared by the test and the audio thread, so the count is atomic. The notice function takes
    // the handle from the notice, as the field here is set only after open has returned.
    struct Refill {
        platform::SdlWaveOut* wave = nullptr;
        platform::WaveHandle handle = 0;
        WaveHeader header;
        std::atomic<int> done{0};
    };
    std::vector<std::int16_t> pcm(441 * 2);
    Refill refill;
    refill.wave = &wave;
    refill.header = {pcm.data(), static_cast<std::uint32_t>(pcm.size() * 2)};
    auto proc = [](void* instance, const platform::WaveNotice& notice) {
        auto* r = static_cast<Refill*>(instance);
        // The kind is tested first so that open and close notices are not counted. The test's one
        // write and four from here make five plays; the fifth notice writes nothing, which leaves
        // the header free to be unprepared.
        if (notice.kind == platform::WaveNotice::Kind::Done && ++r->done < 5)
            r->wave->write(notice.handle, *notice.header);
    };
    refill.handle = wave.open(platform::pcm16Format(44100, 2), {proc, &refill});
    ASSERT_NE(refill.handle, 0u);
    ASSERT_TRUE(wave.prepare(refill.handle, refill.header));
    ASSERT_TRUE(wave.write(refill.handle, refill.header));
    // The number of tries is bounded, so missing notices lead to the failed count below and not to
    // an endless loop.
    for (int tries = 0; refill.done < 5 && tries < 500; ++tries)
        wave.waitDone(refill.handle, 20);
    EXPECT_EQ(refill.done, 5);
    EXPECT_TRUE(wave.unprepare(refill.handle, refill.header));
    EXPECT_TRUE(wave.close(refill.handle));
    Message m;
    EXPECT_FALSE(host.peekMessage(m)) << "nothing goes to the queue";
}

TEST_F(SdlWaveOutTest, AnUnknownDriverIsRefusedWithoutHarm)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::SdlWaveOut wave;
    EXPECT_EQ(wave.open(platform::pcm16Format(44100, 2), {}), 0u);
    // Asked twice, because a failed open must leave the object able to refuse again in the same
    // way.
    EXPECT_EQ(wave.open(platform::pcm16Format(44100, 2), {}), 0u);
}

TEST_F(SdlWaveOutTest, WithoutAChosenDriverItOpensTheSoundCardOrSaysWhyNot)
{
    // Earlier tests in the same process may have left a driver name set.
    unsetenv("SDL_AUDIODRIVER");
    platform::SdlWaveOut wave;
    testing::internal::CaptureStderr();
    const auto handle = wave.open(platform::pcm16Format(22050, 1), {});
    const std::string said = testing::internal::GetCapturedStderr();
    // Either outcome passes, since the machine may have no sound card; what is checked is that a
    // refusal gives its reason on stderr.
    if (handle) {
        EXPECT_TRUE(wave.close(handle));
    } else {
        EXPECT_NE(said.find("velotune: no sound output ("), std::string::npos) << said;
        EXPECT_EQ(wave.open(platform::pcm16Format(22050, 1), {}), 0u) << "and carries on without";
    }
}

TEST(SdlWaveOutPeriodTest, IsAPowerOfTwoOfAtMost25Milliseconds)
{
    // 25 ms at 44100 Hz is 1102.5 frames, so 1024 is the largest power of two that fits; at 11025
    // Hz it is 275.6, giving 256.
    EXPECT_EQ(platform::SdlWaveOut::devicePeriod(44100), 1024);
    EXPECT_EQ(platform::SdlWaveOut::devicePeriod(22050), 512);
    EXPECT_EQ(platform::SdlWaveOut::devicePeriod(11025), 256);
}
