#pragma once
// The MIDI messages a port's thread hands to the GUI thread: a ring of fixed size for one
// producer and one consumer, without a lock (two atomic counters), so that neither side ever
// waits for the other and a real-time thread (JACK's) may write into it. A full ring drops the
// newest message and counts it.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

// One channel message: status byte and its two data bytes (0 where it has fewer).
struct MidiMessage {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

class MidiMessageRing {
public:
    static constexpr std::size_t capacity = 1024;

    // The producer's thread only; false when the ring is full (the message is lost).
    bool push(const MidiMessage& message)
    {
        const std::size_t tail = written.load(std::memory_order_relaxed);
        if (tail - read.load(std::memory_order_acquire) == capacity) {
            dropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        slots[tail % capacity] = message;
        written.store(tail + 1, std::memory_order_release);
        return true;
    }
    // The consumer's thread only; false when nothing is waiting.
    bool pop(MidiMessage& message)
    {
        const std::size_t head = read.load(std::memory_order_relaxed);
        if (head == written.load(std::memory_order_acquire))
            return false;
        message = slots[head % capacity];
        read.store(head + 1, std::memory_order_release);
        return true;
    }
    // Messages pushed so far (any thread).
    std::size_t pushed() const { return written.load(std::memory_order_acquire); }
    std::size_t lost() const { return dropped.load(std::memory_order_relaxed); }

private:
    std::array<MidiMessage, capacity> slots{};
    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> read{0};
    std::atomic<std::size_t> dropped{0};
};

} // namespace platform
