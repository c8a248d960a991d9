/*
 * Tracks the capacity and the used size of a heap block apart. Resizing picks a capacity in whole
 * granules and passes it to setCapacity, which does the reallocating and, on failure, brings
 * pointer, capacity and size back to empty together.
 */
#include "core/mem_block.h"

#include "core/error_report.h"

#include <cstdlib>
#include <cstring>

MemBlock::Reallocate MemBlock::reallocate = [](void* memory, std::size_t bytes) {
    return std::realloc(memory, bytes);
};

MemBlock::~MemBlock() { std::free(memory); }

std::uint32_t MemBlock::resize(std::uint32_t n)
{
    // Freeing first drops the old contents, so the granule allocated below starts out zeroed.
    if (n == 0)
        setCapacity(0);
    // At least one byte more than n: with granule 16, n = 15 gives 16 and n = 16 gives 32. The
    // product is 64 bits wide so that a result past 32 bits is noticed, not wrapped.
    const std::uint64_t c = std::uint64_t(granule) * (n / granule + 1);
    if (c > UINT32_MAX) {
        setCapacity(0);
        outOfMemory();
        bytes = 0;
        return 0;
    }
    if (c != allocated && setCapacity(static_cast<std::uint32_t>(c)) == 0) {
        bytes = 0;
        return 0;
    }
    bytes = n;
    return n;
}

std::uint32_t MemBlock::setCapacity(std::uint32_t n)
{
    if (n == allocated)
        return n;
    if (n == 0) {
        std::free(memory);
        memory = nullptr;
        allocated = 0;
        bytes = 0;
        return 0;
    }
    void* grown = reallocate(memory, n);
    if (!grown) {
        // A failed realloc leaves the old block allocated, so it has to be freed here.
        std::free(memory);
        memory = nullptr;
        allocated = 0;
        bytes = 0;
        outOfMemory();
        return 0;
    }
    // New bytes start as zero, so nothing ever reads uninitialised memory.
    if (n > allocated)
        std::memset(static_cast<char*>(grown) + allocated, 0, n - allocated);
    memory = grown;
    allocated = n;
    if (bytes > n)
        bytes = n;
    return n;
}

void MemBlock::zero()
{
    if (memory)
        std::memset(memory, 0, allocated);
}

void MemBlock::copyFrom(const MemBlock& other)
{
    if (memory && allocated && other.memory)
        std::memcpy(memory, other.memory, allocated < other.allocated ? allocated : other.allocated);
}

void MemBlock::outOfMemory() { ReportOutOfMemory(); }
