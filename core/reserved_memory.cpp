/*
 * Maps the address space once and hands pages back from the front, with released marking how far
 * that has gone.
 */
#include "core/reserved_memory.h"

#include <sys/mman.h>
#include <unistd.h>

ReservedMemory::ReservedMemory(std::size_t bytes) : size(bytes)
{
    if (bytes == 0)
        return;
    // Not committed: only the pages written count against memory.
    void* reserved = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    memory = reserved == MAP_FAILED ? nullptr : reserved;
}

ReservedMemory::~ReservedMemory()
{
    if (memory)
        ::munmap(memory, size);
}

void ReservedMemory::releaseBelow(std::size_t end)
{
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Only whole pages can go: with 4096-byte pages an end of 10000 becomes 8192. An end at or
    // past size still keeps a partly used last page.
    end = end < size ? end - end % page : size - size % page;
    if (!memory || end <= released)
        return;
    ::madvise(static_cast<char*>(memory) + released, end - released, MADV_DONTNEED);
    released = end;
}
