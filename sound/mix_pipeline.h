#pragma once
// The WAV export's blocks in flight. This thread records each block's jobs (the song renders
// the block inside a MixPlan::Recording); this thread and a second one each take whole
// recorded blocks, do their jobs in order and finish them (the encoding), and this
// thread hands the finished blocks on in order. Every block is mixed by one thread exactly as
// it would be at once, so the output does not depend on which thread took which block.
#include "core/mem_block.h"
#include "sound/mix_plan.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// A count that one thread advances and another waits for. Waiting spins a little before it
// sleeps: the other thread is usually only microseconds away, and waking a sleeping thread
// costs more than that.
class HandOver {
public:
    void raise();
    // Waits until the count differs from seen; returns it.
    std::uint32_t wait(std::uint32_t seen);
    std::uint32_t now() const { return count.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint32_t> count{0};
};

class MixPipeline {
public:
    struct Block {
        // Room for the pipeline's block length × channels values.
        float* values = nullptr;
        // The block's number in the run, and the frames recorded into it.
        std::int32_t index = 0;
        std::int32_t frames = 0;
    };
    // Records block.index into block.values and sets block.frames (this thread).
    using Record = std::function<void(Block&)>;
    // Turns a mixed block into what is handed on (the thread that mixed it).
    using Finish = std::function<void(Block&)>;
    // Hands a finished block on, in order (this thread); false stops the run.
    using HandOn = std::function<bool(const Block&)>;

    // Blocks of up to blockFrames frames of channels values, with tails of up to longestTail
    // frames. The memory is taken here; ready() says whether it was had.
    MixPipeline(int blockFrames, int channels, int longestTail);
    ~MixPipeline();
    MixPipeline(const MixPipeline&) = delete;
    MixPipeline& operator=(const MixPipeline&) = delete;

    bool ready() const { return memoryHad; }
    // Blocks 0 ≤ index < count. False when a hand-on failed (the run stops there) or the
    // pipeline is not ready.
    bool run(std::int32_t count, const Record& record, const Finish& finish, const HandOn& handOn);

    // Blocks in flight: enough for both threads to mix while the next is recorded.
    static constexpr int slots = 4;

private:
    struct Slot {
        MixPlan plan;
        MemBlock values{64};
        Block block;
        // Set by the thread that mixed and finished the block.
        std::atomic<bool> mixed{false};
    };

    void work();
    // Takes the next recorded block nobody has taken, mixes and finishes it; false when
    // there is none.
    bool mixOne();

    Slot slot[slots];
    bool memoryHad = true;
    const Finish* finishing = nullptr;
    // Blocks recorded so far and blocks taken to mix (in order: a ticket each).
    std::atomic<std::int32_t> recorded{0};
    std::atomic<std::int32_t> claimed{0};
    HandOver changed;
    std::atomic<bool> quit{false};
    std::thread worker;
};
