#pragma once
// Writes a stream of bytes to an output (a file, standard output) on a thread of its own,
// gathered into large writes, so that the WAV export renders the next chunk while the last
// ones go out. The bytes reach the output in order; without a second thread (or its memory)
// they are written at once.
#include "core/mem_block.h"
#include "sound/byte_output.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <semaphore>
#include <thread>

class WriteBehind {
public:
    explicit WriteBehind(ByteOutput& target);
    // Waits for the writes in flight; what was never handed over is lost (finish hands it over).
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Queues n bytes. False once a write has failed: the output can no longer be complete.
    bool write(const void* data, std::size_t n);
    // Writes what is queued and waits for it; true when every byte reached the output.
    bool finish();

    // Bytes gathered before a write.
    static constexpr std::uint32_t batchBytes = 1u << 20;
    static constexpr int batches = 3;

private:
    void work();
    void handOver();

    ByteOutput& output;
    MemBlock buffers[batches] = {MemBlock{64}, MemBlock{64}, MemBlock{64}};
    std::uint32_t filled[batches] = {};
    // The batch being filled; the next one the thread writes.
    int current = 0;
    int next = 0;
    std::counting_semaphore<batches> freeBatches{batches - 1};
    std::counting_semaphore<batches> fullBatches{0};
    std::atomic<bool> ok{true};
    std::atomic<bool> quit{false};
    std::thread worker;
};
