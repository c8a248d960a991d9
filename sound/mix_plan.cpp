#include "sound/mix_plan.h"

#include "core/error_report.h"
#include "sound/mix_kernels.h"

#include <algorithm>
#include <new>

namespace {

thread_local MixPlan* recordingPlan = nullptr;

// The values of a tail job's frames, in scratch.
std::uint32_t tailValues(const MixJob& job)
{
    if (job.kind == MixJob::Tail || job.kind == MixJob::TailRender)
        return static_cast<std::uint32_t>(job.from + job.frames) * static_cast<std::uint32_t>(job.channels);
    return 0;
}

} // namespace

void MixJob::execute(float* scratch) const
{
    const int nc = channels;
    switch (kind) {
    case Note:
        produce(run, block + at * nc, 0, run.frames);
        break;
    case Tail: {
        // Faded tails are rendered, faded and added in one go (those values are not needed
        // again); others are rendered as into a cleared buffer, then added.
        const int inBlock = std::min(frames, blockFrames - at);
        float* into = block + at * nc;
        if (fade) {
            produce(run, into, 0, inBlock, AddFadedInto, fade);
        } else if (inBlock > 0) {
            produce(run, scratch, 0, inBlock, SetInto);
            mixKernels().add(into, scratch, inBlock * nc);
        }
        break;
    }
    case TailCarry:
        mixKernels().add(block, tail, frames * nc);
        break;
    case TailRender:
        produce(run, scratch, from, from + frames, SetInto);
        if (fade)
            mixKernels().scaleFrames(scratch, fade, from, from + frames, nc);
        mixKernels().add(block, scratch + from * nc, frames * nc);
        break;
    }
}

void MixJob::execute() const
{
    execute(tail);
    const int inBlock = std::min(frames, blockFrames - at);
    if (kind == Tail && inBlock < frames) {
        produce(run, tail, inBlock, frames, SetInto);
        if (fade)
            mixKernels().scaleFrames(tail, fade, inBlock, frames, channels);
    }
}

MixPlan::Recording::Recording(MixPlan& plan) : outer(recordingPlan) { recordingPlan = &plan; }

MixPlan::Recording::~Recording() { recordingPlan = outer; }

MixPlan* MixPlan::recording() { return recordingPlan; }

bool MixPlan::reserve(int longestTail, int channels)
{
    const auto tailBytes = static_cast<std::uint32_t>(std::max(longestTail, 0) * channels * sizeof(float));
    return reserveJobs() && (scratch.size() >= tailBytes || scratch.resize(tailBytes) == tailBytes);
}

bool MixPlan::reserveJobs()
{
    if (jobs.size() >= capacity)
        return true;
    try {
        jobs.resize(capacity);
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<MixJob>().swap(jobs);
        ReportOutOfMemory();
        return false;
    }
}

void MixPlan::submit(const MixJob& job)
{
    // Without the room reserve takes (no memory, or a tail longer than reserved) the job is done
    // at once, after the jobs held, which keeps the order.
    if (jobs.empty() || scratch.count<float>() < tailValues(job)) {
        run();
        job.execute();
        return;
    }
    if (count == jobs.size())
        run();
    jobs[count++] = job;
}

void MixPlan::run()
{
    for (std::uint32_t i = 0; i < count; ++i)
        jobs[i].execute(scratch.as<float>());
    count = 0;
}
