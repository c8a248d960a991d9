#include "sound/mix_plan.h"

#include "sound/mix_kernels.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

thread_local MixPlan* recordingPlan = nullptr;

// Below this many frames a block is not worth waking the second thread for.
constexpr int splitFrames = 2048;

// Tail frames i0 ≤ i < i1 into buffer (frame 0 of the tail), as the sample renders them into a
// cleared buffer; unfaded.
void renderTail(const MixJob& job, float* buffer, int i0, int i1)
{
    if (i0 < i1)
        produce(job.run, buffer, i0, i1, SetInto);
}

} // namespace

void HandOver::raise()
{
    count.fetch_add(1, std::memory_order_release);
    count.notify_one();
}

std::uint32_t HandOver::wait(std::uint32_t seen)
{
    // Some hundred microseconds of spinning, about what a block's serial part takes.
    for (int i = 0; i < 8000; ++i) {
        const std::uint32_t now = count.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        __builtin_ia32_pause();
    }
    for (;;) {
        count.wait(seen, std::memory_order_acquire);
        const std::uint32_t now = count.load(std::memory_order_acquire);
        if (now != seen)
            return now;
    }
}

void MixJob::execute(int lo, int hi, bool ownsTail, float* scratch) const
{
    const int nc = channels;
    switch (kind) {
    case Note:
        produce(run, block + at * nc, lo - at, hi - at);
        break;
    case Tail: {
        // The tail frames that land in this block, and of them those in [lo, hi).
        const int inBlock = std::min(frames, blockFrames - at);
        const int from = std::clamp(lo - at, 0, inBlock);
        const int to = std::clamp(hi - at, 0, inBlock);
        float* buffer = ownsTail ? tail : scratch;
        // Rendered, faded and added in one go where it fades (those values are not needed
        // again); else rendered into the buffer and added.
        float* into = block + at * nc;
        if (fade) {
            produce(run, into, from, to, AddFadedInto, fade);
        } else if (from < to) {
            renderTail(*this, buffer, from, to);
            mixKernels().add(into + from * nc, buffer + from * nc, (to - from) * nc);
        }
        if (ownsTail && inBlock < frames) {
            renderTail(*this, buffer, inBlock, frames);
            if (fade)
                mixKernels().scaleFrames(buffer, fade, inBlock, frames, nc);
        }
        break;
    }
    case TailCarry: {
        const int from = std::max(lo, 0);
        const int to = std::min(hi, frames);
        if (from < to)
            mixKernels().add(block + from * nc, tail + from * nc, (to - from) * nc);
        break;
    }
    }
}

MixPlan::MixPlan() { jobs.resize(capacity * sizeof(MixJob)); }

MixPlan::~MixPlan()
{
    if (worker.joinable()) {
        quit = true;
        go.raise();
        worker.join();
    }
}

MixPlan::Recording::Recording(MixPlan& recorder) : plan(recorder), outer(recordingPlan) { recordingPlan = &plan; }

MixPlan::Recording::~Recording()
{
    plan.flush();
    recordingPlan = outer;
}

MixPlan* MixPlan::recording() { return recordingPlan; }

void MixPlan::submit(const MixJob& job)
{
    const std::uint32_t room = jobs.count<MixJob>();
    if (count == room) {
        flush();
        if (room == 0) {
            // No memory for a plan: done at once, which keeps the order.
            job.execute();
            return;
        }
    }
    jobs.as<MixJob>()[count++] = job;
}

void MixPlan::work()
{
    for (;;) {
        goSeen = go.wait(goSeen);
        if (quit)
            return;
        const auto start = std::chrono::steady_clock::now();
        const MixJob* list = jobs.as<MixJob>();
        for (std::uint32_t i = 0; i < count; ++i)
            list[i].execute(splitAt, list[i].blockFrames, false, scratch.as<float>());
        secondTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        done.raise();
    }
}

void MixPlan::balance(double firstTime, int split, int blockFrames)
{
    if (!(firstTime > 0.0) || !(secondTime > 0.0))
        return;
    // Frames per second of each thread; the share at which both would finish together.
    const double firstRate = split / firstTime;
    const double secondRate = (blockFrames - split) / secondTime;
    const double even = firstRate / (firstRate + secondRate);
    firstShare = std::clamp(0.75 * firstShare + 0.25 * even, 0.1, 0.9);
}

bool MixPlan::startWorker()
{
    if (worker.joinable())
        return true;
    if (workerFailed || std::thread::hardware_concurrency() < 2)
        return false;
    try {
        worker = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        workerFailed = true;
    }
    return worker.joinable();
}

bool MixPlan::canSplit(int blockFrames, int longestTail, int channels)
{
    if (blockFrames < splitFrames || blockFrames / 2 < longestTail)
        return false;
    const auto bytes = static_cast<std::uint32_t>(std::size_t(longestTail) * channels * sizeof(float));
    if (scratch.size() < bytes && scratch.resize(bytes) != bytes)
        return false;
    return startWorker();
}

void MixPlan::flush()
{
    const MixJob* list = jobs.as<MixJob>();
    int blockFrames = 0;
    int longestTail = 0;
    int channels = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        blockFrames = list[i].blockFrames;
        channels = std::max(channels, list[i].channels);
        if (list[i].kind != MixJob::Note)
            longestTail = std::max(longestTail, list[i].frames);
    }
    if (count > 0 && canSplit(blockFrames, longestTail, channels)) {
        // The first thread's share follows the two threads' speeds, so that neither waits long
        // for the other; it never leaves a carried tail to the second.
        splitAt = std::clamp(static_cast<int>(firstShare * blockFrames), longestTail, blockFrames - 1);
        const auto start = std::chrono::steady_clock::now();
        go.raise();
        for (std::uint32_t i = 0; i < count; ++i)
            list[i].execute(0, splitAt, true, nullptr);
        const double firstTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        doneSeen = done.wait(doneSeen);
        balance(firstTime, splitAt, blockFrames);
    } else {
        for (std::uint32_t i = 0; i < count; ++i)
            list[i].execute();
    }
    count = 0;
}
