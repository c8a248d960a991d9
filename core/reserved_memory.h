#pragma once
// A large buffer that is written front to back and read just behind: address space for all of
// it is reserved at once, but a page takes memory only once it is written, and the pages
// behind the reader can be given back. A whole WAV file's frames are converted through one
// this way, holding a few megabytes at a time instead of all of them (they read as 0.0 until
// written).
#include <cstddef>

class ReservedMemory {
public:
    // Reserves bytes; data() is null when the address space cannot be had.
    explicit ReservedMemory(std::size_t bytes);
    ~ReservedMemory();
    ReservedMemory(const ReservedMemory&) = delete;
    ReservedMemory& operator=(const ReservedMemory&) = delete;

    void* data() const { return memory; }
    template <class T> T* as() const { return static_cast<T*>(memory); }
    // Gives back the memory of the whole pages below byte offset end; they read as 0 again.
    void releaseBelow(std::size_t end);

private:
    void* memory = nullptr;
    std::size_t size = 0;
    // Pages below this offset have been given back.
    std::size_t released = 0;
};
