#include "sound/mix_pipeline.h"

#include "core/worker_thread.h"

#include <system_error>

void HandOver::raise()
{
    count.fetch_add(1, std::memory_order_release);
    count.notify_all();
}

std::uint32_t HandOver::wait(std::uint32_t seen)
{
    // Some hundred microseconds of spinning, about what recording a block takes.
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

MixPipeline::MixPipeline(int blockFrames, int channels, int longestTail)
{
    const auto bytes = static_cast<std::uint32_t>(std::size_t(blockFrames) * channels * sizeof(float));
    for (Slot& s : slot)
        memoryHad = memoryHad && s.values.resize(bytes) == bytes && s.plan.reserve(longestTail, channels);
}

// Only left with the thread running when a callback threw.
MixPipeline::~MixPipeline()
{
    if (worker.joinable()) {
        quit = true;
        changed.raise();
        worker.join();
    }
}

bool MixPipeline::mixOne()
{
    std::int32_t n = claimed.load(std::memory_order_relaxed);
    while (n < recorded.load(std::memory_order_acquire)) {
        if (claimed.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) {
            Slot& s = slot[n % slots];
            s.plan.run();
            (*finishing)(s.block);
            s.mixed.store(true, std::memory_order_release);
            changed.raise();
            return true;
        }
    }
    return false;
}

void MixPipeline::work()
{
    for (;;) {
        const std::uint32_t seen = changed.now();
        if (quit.load(std::memory_order_acquire))
            return;
        if (!mixOne())
            changed.wait(seen);
    }
}

bool MixPipeline::run(std::int32_t count, const Record& record, const Finish& finish, const HandOn& handOn)
{
    if (!memoryHad)
        return false;
    finishing = &finish;
    recorded = 0;
    claimed = 0;
    quit = false;
    if (!worker.joinable() && std::thread::hardware_concurrency() >= 2) {
        try {
            worker = startWorkerThread([this] { work(); });
        } catch (const std::system_error&) {
            // One thread does it all.
        }
    }
    std::int32_t next = 0;
    std::int32_t handed = 0;
    bool ok = true;
    while (handed < count && ok) {
        const std::uint32_t seen = changed.now();
        Slot& oldest = slot[handed % slots];
        if (oldest.mixed.load(std::memory_order_acquire)) {
            ok = handOn(oldest.block);
            oldest.mixed.store(false, std::memory_order_relaxed);
            ++handed;
            continue;
        }
        // The next block's slot is free once the block `slots` places before it is handed on.
        if (next < count && next - handed < slots) {
            Slot& s = slot[next % slots];
            s.block = Block{s.values.as<float>(), next, 0};
            {
                const MixPlan::Recording recording(s.plan);
                record(s.block);
            }
            recorded.store(++next, std::memory_order_release);
            changed.raise();
            continue;
        }
        if (!mixOne())
            changed.wait(seen);
    }
    // The blocks in flight use the song's samples and this memory: the worker finishes its
    // block before it stops. Blocks recorded and not taken are dropped.
    if (worker.joinable()) {
        quit = true;
        changed.raise();
        worker.join();
    }
    for (Slot& s : slot) {
        s.plan.clear();
        s.mixed.store(false, std::memory_order_relaxed);
    }
    finishing = nullptr;
    return ok;
}
