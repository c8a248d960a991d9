/*
 * Gathers bytes into large batches that a worker thread passes to the output. The buffers form a
 * ring: write fills the current one, handOver passes it on, and work empties them in the same
 * order. Two semaphores count the full and the free batches, so that a buffer belongs to one side
 * at a time.
 */
#include "sound/write_behind.h"

#include "core/worker_thread.h"

#include <algorithm>
#include <cstring>
#include <system_error>

WriteBehind::WriteBehind(ByteOutput& target) : output(target)
{
    for (MemBlock& buffer : buffers)
        if (buffer.resize(batchBytes) != batchBytes)
            return;
    try {
        worker = startWorkerThread([this] { work(); });
    } catch (const std::system_error&) {
        // Written at once, then.
    }
}

WriteBehind::~WriteBehind()
{
    if (worker.joinable()) {
        quit = true;
        fullBatches.release();
        worker.join();
    }
}

void WriteBehind::work()
{
    for (;;) {
        fullBatches.acquire();
        if (quit && filled[next] == 0)
            return;
        // After a failed write later batches are still taken and freed, unwritten, so that
        // handOver does not wait forever.
        if (ok && !output.write(buffers[next].data(), filled[next]))
            ok = false;
        filled[next] = 0;
        next = (next + 1) % batches;
        freeBatches.release();
    }
}

void WriteBehind::handOver()
{
    fullBatches.release();
    // Waits while both other batches are still to be written.
    freeBatches.acquire();
    current = (current + 1) % batches;
}

bool WriteBehind::write(const void* data, std::size_t n)
{
    if (!worker.joinable()) {
        if (ok && !output.write(data, n))
            ok = false;
        return ok;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // 3,000,000 bytes into an empty batch hand over two full ones and leave 902,848.
    while (n > 0 && ok) {
        const std::size_t room = batchBytes - filled[current];
        const std::size_t part = std::min(n, room);
        std::memcpy(buffers[current].as<unsigned char>() + filled[current], bytes, part);
        filled[current] += static_cast<std::uint32_t>(part);
        bytes += part;
        n -= part;
        if (filled[current] == batchBytes)
            handOver();
    }
    return ok;
}

bool WriteBehind::finish()
{
    if (worker.joinable()) {
        if (filled[current] > 0)
            fullBatches.release();
        quit = true;
        fullBatches.release();
        worker.join();
    }
    return ok;
}
