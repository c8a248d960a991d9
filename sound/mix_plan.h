#pragma once
// A voice's mixing into a block, as jobs: a note's run, a cut note's faded tail added after the
// cut, and the part of a tail that continues into the next block. Played live, a voice does
// each job at once, and a cut renders its continuation into the voice's tail buffer for the
// next block to add (the sample may change in between). The WAV export records each block's
// jobs in a MixPlan instead and has a MixPipeline thread do them later, in order; there a
// continuation is rendered again in the next block from the cut's run, so that no block needs
// another block's results and two blocks can be mixed at once. Either way every output value
// receives the same operations in the same order.
#include "core/mem_block.h"
#include "sound/resampling_mixer.h"

#include <cstdint>
#include <vector>

struct MixJob {
    enum Kind : std::uint8_t {
        // run added from block frame `at`.
        Note,
        // A cut note's tail of `frames` frames: run, faded by the fade's gains unless fade is
        // null, added from block frame `at` as far as the block reaches.
        Tail,
        // `frames` frames of the voice's tail buffer, from `tail` on, added from block frame 0.
        TailCarry,
        // Tail frames from ≤ frame < from + frames of a cut's run, rendered again, faded like
        // the cut's tail and added from block frame 0.
        TailRender,
    };

    Kind kind = Note;
    std::int32_t channels = 1;
    // The block: its frame 0 and its length.
    float* block = nullptr;
    std::int32_t blockFrames = 0;
    std::int32_t at = 0;
    std::int32_t frames = 0;
    std::int32_t from = 0;
    const float* fade = nullptr;
    // The voice's tail buffer (TailCarry: where the frames to add begin).
    float* tail = nullptr;
    MixRun run;

    // Done later by a plan's thread, with scratch (room for the longest tail) for rendering
    // tails; the voice's tail buffer is not touched.
    void execute(float* scratch) const;
    // Done at once, live: a cut also renders what continues into the next block into the
    // voice's tail buffer.
    void execute() const;
};

// A block's jobs, recorded while the song renders the block and done later in order.
class MixPlan {
public:
    MixPlan() = default;
    MixPlan(const MixPlan&) = delete;
    MixPlan& operator=(const MixPlan&) = delete;

    // While it lives, the voices rendering on this thread record their jobs in the plan.
    class Recording {
    public:
        explicit Recording(MixPlan& plan);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        MixPlan* outer;
    };

    // The plan recording on this thread; null when jobs are to be done at once.
    static MixPlan* recording();
    // Takes the memory for capacity jobs and for tails of up to longestTail frames. False
    // (after the out-of-memory report) when it could not be had.
    bool reserve(int longestTail, int channels);
    // Records a job; a full plan first does the jobs it holds (they all come before). Needs
    // reserve: without its room the job is done at once.
    void submit(const MixJob& job);
    // Does the recorded jobs, in order, and forgets them.
    void run();
    // Forgets the recorded jobs without doing them.
    void clear() { count = 0; }

    // Jobs held before the plan does them (enough for the busiest 200 ms block).
    static constexpr std::uint32_t capacity = 4096;

private:
    // Sizes jobs to capacity once; false, after the out-of-memory report, when it cannot.
    bool reserveJobs();

    std::vector<MixJob> jobs;
    std::uint32_t count = 0;
    // Audio: a tail's values.
    MemBlock scratch{64};
};
