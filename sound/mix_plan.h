#pragma once
// A voice's mixing into a block, as jobs: a note's run, a cut note's faded tail (rendered into
// the voice's tail buffer and added after the cut, the rest carried into the next block), and
// the carried tail added at the start of the next block. Played live, a voice does each job at
// once. The WAV export records a block's jobs in a MixPlan instead and then does them with two
// threads, each doing every job in order for its part of the block's frames (the first part
// and the rest): every output value still receives the same additions in the same order, so
// the file is the same whatever the split. The split follows the threads' speeds.
//
// The first part's thread (the one that renders) owns the voices' tail buffers: it renders the
// frames of a tail that land in its part and the frames carried into the next block, whose
// start always lies in its part. The other thread renders the tail frames of its part into a
// scratch buffer of its own. A block is split only where its first part holds every carry.
#include "core/mem_block.h"
#include "sound/resampling_mixer.h"

#include <atomic>
#include <cstdint>
#include <thread>

struct MixJob {
    enum Kind : std::uint8_t {
        // run added from block frame `at`.
        Note,
        // A tail of `frames` frames: run rendered into a cleared tail buffer, scaled by the
        // fade's gains unless fade is null, added from block frame `at`; what lies beyond the
        // block stays in the buffer (faded), for the next block.
        Tail,
        // `frames` frames of a tail buffer, from `tail` on, added from block frame 0.
        TailCarry,
    };

    Kind kind = Note;
    std::int32_t channels = 1;
    // The block: its frame 0 and its length.
    float* block = nullptr;
    std::int32_t blockFrames = 0;
    std::int32_t at = 0;
    std::int32_t frames = 0;
    const float* fade = nullptr;
    float* tail = nullptr;
    MixRun run;

    // Does the part of the job that lands in block frames lo ≤ frame < hi. ownsTail: this
    // thread renders into the voice's tail buffer, carry included; otherwise into scratch,
    // which holds a tail.
    void execute(int lo, int hi, bool ownsTail, float* scratch) const;
    // All of it, at once.
    void execute() const { execute(0, blockFrames, true, nullptr); }
};

// A count that one thread advances and another waits for. Waiting spins a little before it
// sleeps: the other thread is usually only microseconds away, and waking a sleeping thread
// costs more than that.
class HandOver {
public:
    void raise();
    // Waits until the count differs from seen; returns it.
    std::uint32_t wait(std::uint32_t seen);

private:
    std::atomic<std::uint32_t> count{0};
};

class MixPlan {
public:
    MixPlan();
    ~MixPlan();
    MixPlan(const MixPlan&) = delete;
    MixPlan& operator=(const MixPlan&) = delete;

    // While it lives, the voices rendering on this thread record their jobs in the plan; at
    // its end the plan does them.
    class Recording {
    public:
        explicit Recording(MixPlan& plan);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        MixPlan& plan;
        MixPlan* outer;
    };

    // The plan recording on this thread; null when jobs are to be done at once.
    static MixPlan* recording();
    // Records a job; a full plan first does the jobs it holds (they all come before).
    void submit(const MixJob& job);
    // Does the recorded jobs, in order, and forgets them.
    void flush();

    // Jobs held before the plan does them (enough for the busiest 200 ms block).
    static constexpr std::uint32_t capacity = 4096;

private:
    void work();
    bool startWorker();
    // Whether a block can be shared: long enough, every carried tail within its first half,
    // scratch room for the longest tail, and a second thread.
    bool canSplit(int blockFrames, int longestTail, int channels);
    // Moves the first thread's share towards where both threads take as long.
    void balance(double firstTime, int split, int blockFrames);

    MemBlock jobs{64};
    std::uint32_t count = 0;
    // The second thread, its tail scratch buffer and where its part of the block begins.
    MemBlock scratch{64};
    std::thread worker;
    HandOver go;
    HandOver done;
    std::uint32_t goSeen = 0;
    std::uint32_t doneSeen = 0;
    bool quit = false;
    bool workerFailed = false;
    int splitAt = 0;
    double firstShare = 0.5;
    // How long the second thread took for its part of the last block, in seconds.
    double secondTime = 0.0;
};
