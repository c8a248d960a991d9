#pragma once
// What a sound device played, compared with what it was given, leaving out the silence it
// plays while it has no buffer: before the first one comes, and whenever one comes late (a
// program held up on a busy machine changes when the sound plays, never what it is).
#include <cstddef>
#include <cstdint>
#include <vector>

// Whether heard holds expected[0, count) in order from `from` on, with nothing between them
// but zeros: the index in heard just past the last of them, or -1.
inline long heardInOrder(const std::vector<std::int16_t>& heard, std::size_t from,
                         const std::vector<std::int16_t>& expected, std::size_t count)
{
    std::size_t i = from;
    for (std::size_t j = 0; j < count; ++j, ++i) {
        while (i < heard.size() && heard[i] != expected[j]) {
            if (heard[i] != 0)
                return -1;
            ++i;
        }
        if (i == heard.size())
            return -1;
    }
    return static_cast<long>(i);
}
