// The ring MIDI messages cross threads in: one thread writes, another reads, without a lock;
// every message arrives once, in order, and a full ring loses the newest and counts it.
#include "platform/midi/message_ring.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::MidiMessage;
using platform::MidiMessageRing;

MidiMessage numbered(std::uint32_t n)
{
    return {static_cast<std::uint8_t>(0x90 | (n & 0x0F)), static_cast<std::uint8_t>((n >> 4) & 0x7F),
            static_cast<std::uint8_t>((n >> 11) & 0x7F)};
}

TEST(MidiMessageRing, EveryMessageCrossesOnceInOrderBetweenTwoThreads)
{
    MidiMessageRing ring;
    constexpr std::uint32_t count = 200000;
    std::thread writer([&] {
        for (std::uint32_t n = 0; n < count;)
            if (ring.push(numbered(n)))
                ++n;
    });
    std::uint32_t next = 0;
    while (next < count) {
        MidiMessage m;
        if (!ring.pop(m))
            continue;
        const MidiMessage expected = numbered(next);
        ASSERT_TRUE(m.status == expected.status && m.data1 == expected.data1 && m.data2 == expected.data2) << next;
        ++next;
    }
    writer.join();
    MidiMessage m;
    EXPECT_FALSE(ring.pop(m));
    // pushed() counts the messages put in (the writer tried again when the ring was full).
    EXPECT_EQ(ring.pushed(), count);
}

TEST(MidiMessageRing, AFullRingLosesTheNewestAndCountsIt)
{
    MidiMessageRing ring;
    for (std::uint32_t n = 0; n < MidiMessageRing::capacity; ++n)
        ASSERT_TRUE(ring.push(numbered(n)));
    EXPECT_FALSE(ring.push(numbered(9999)));
    EXPECT_EQ(ring.lost(), 1u);
    MidiMessage m;
    ASSERT_TRUE(ring.pop(m));
    EXPECT_EQ(m.status, numbered(0).status);
    // Room for one again.
    EXPECT_TRUE(ring.push(numbered(1)));
}

} // namespace
