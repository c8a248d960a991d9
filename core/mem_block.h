#pragma once
// A growable block of bytes holding elements of one type. It grows in granules fixed by its
// owner, keeps its contents when resized, and after an allocation failure is empty (the
// out-of-memory report has been shown).
#include <cstddef>
#include <cstdint>

class MemBlock {
public:
    explicit MemBlock(std::uint32_t granularity) : granule(granularity ? granularity : 1) {}
    MemBlock(const MemBlock&) = delete;
    MemBlock& operator=(const MemBlock&) = delete;
    virtual ~MemBlock();

    // Size becomes n bytes, capacity one granule more than n rounded down to granules.
    // Returns n, or 0 on failure (then capacity and size are 0).
    std::uint32_t resize(std::uint32_t n);
    // Allocates exactly n bytes, keeping the contents up to the smaller capacity.
    std::uint32_t setCapacity(std::uint32_t n);
    void zero();
    void copyFrom(const MemBlock& other);

    void* data() const { return memory; }
    template <class T> T* as() const { return static_cast<T*>(memory); }
    template <class T> std::uint32_t count() const { return bytes / sizeof(T); }
    std::uint32_t size() const { return bytes; }
    std::uint32_t capacity() const { return allocated; }
    std::uint32_t granularity() const { return granule; }

    // The allocator; replaceable so that a failing allocation can be provoked.
    using Reallocate = void* (*)(void* memory, std::size_t bytes);
    static Reallocate reallocate;

protected:
    virtual void outOfMemory();

private:
    void* memory = nullptr;
    std::uint32_t allocated = 0;
    std::uint32_t bytes = 0;
    std::uint32_t granule;
};
