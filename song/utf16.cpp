/*
 * Converts one code point at a time, through encodeUtf8 in both directions, so that a character is
 * never split at a limit.
 */
#include "song/utf16.h"

#include "core/text_buffer.h"

void appendUtf16(const std::uint16_t* units, std::size_t n, TextSink& out)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of i skips the
            // low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = replacementCharacter;
        }
        char bytes[4];
        const std::size_t k = encodeUtf8(cp, bytes);
        for (std::size_t b = 0; b < k; ++b)
            out.appendChar(bytes[b]);
    }
}

void copyLimitedUtf16(const char* text, std::size_t maxUnits, char* out, std::size_t capacity)
{
    std::size_t used = 0;
    std::size_t units = 0;
    while (text && *text) {
        const std::uint32_t cp = decodeUtf8(text);
        char bytes[4];
        const std::size_t k = encodeUtf8(cp, bytes);
        units += utf16Units(cp);
        // The + 1 keeps room for the terminator, which is written even for null text, so capacity
        // must be at least 1.
        if (units > maxUnits || used + k + 1 > capacity)
            break;
        for (std::size_t b = 0; b < k; ++b)
            out[used++] = bytes[b];
    }
    out[used] = '\0';
}
