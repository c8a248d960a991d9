/*
 * Builds a BMP image from a short description and saves byte vectors to disk. bmpBytes sizes the
 * vector first, fills in the header through putLe and then asks the layout's pixel function for
 * each colour. A test can patch the finished bytes with putLe to get odd or broken files before
 * writeBytes saves them.
 */
#pragma once
// BMP files made in memory for the tests: uncompressed 24- or 32-bit, rows padded to four
// bytes, bottom row first unless top-down.
#include "platform/draw/draw_types.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct BmpLayout {
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    bool topDown = false;
    // y counts from the top of the picture, whichever row order the file uses.
    std::function<platform::Colour(std::int32_t x, std::int32_t y)> pixel = [](std::int32_t, std::int32_t) {
        return platform::Colour{0};
    };
};

// Overwrites bytes in place, lowest first: a value of 66 in 4 bytes becomes 66, 0, 0, 0. The
// vector must already reach at + bytes, since nothing is appended.
inline void putLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::vector<std::uint8_t> bmpBytes(const BmpLayout& layout)
{
    // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 = 16 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(layout.width) * layout.bits + 31) / 32 * 4;
    // The 14-byte file header and the 40-byte info header.
    const std::size_t offset = 54;
    std::vector<std::uint8_t> out(offset + rowBytes * static_cast<std::size_t>(layout.height), 0);
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    putLe(out, 10, offset, 4);
    putLe(out, 14, 40, 4);
    putLe(out, 18, static_cast<std::uint32_t>(layout.width), 4);
    // A negative height is how the format marks rows stored from the top.
    putLe(out, 22, static_cast<std::uint32_t>(layout.topDown ? -layout.height : layout.height), 4);
    putLe(out, 26, 1, 2);
    putLe(out, 28, layout.bits, 2);
    for (std::int32_t r = 0; r < layout.height; ++r) {
        // r counts rows in the file and y rows in the picture: with height 4 and the bottom row
        // first, r = 0 is y = 3.
        const std::int32_t y = layout.topDown ? r : layout.height - 1 - r;
        std::uint8_t* row = &out[offset + rowBytes * static_cast<std::size_t>(r)];
        for (std::int32_t x = 0; x < layout.width; ++x) {
            const platform::Colour c = layout.pixel(x, y);
            std::uint8_t* p = row + static_cast<std::size_t>(x) * (layout.bits / 8);
            // The format stores blue first and red last.
            p[0] = platform::blueOf(c);
            p[1] = platform::greenOf(c);
            p[2] = platform::redOf(c);
            if (layout.bits == 32)
                p[3] = 0x7F; // an alpha byte, which drawing ignores
        }
    }
    return out;
}

inline bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also false when the file could not be opened, because the stream stays in its failed state.
    return static_cast<bool>(file);
}
