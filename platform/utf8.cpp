/*
 * Converts between UTF-8 bytes and code points, keeping no state between calls. Decoding takes the
 * length from the lead byte, adds six bits per following byte and checks the value before moving
 * the pointer past the sequence.
 */
#include "platform/utf8.h"

std::uint32_t decodeUtf8(const char*& p)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned lead = s[0];
    std::size_t need = 0;
    std::uint32_t cp = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        ++p;
        return lead;
    }
    // C0 and C1 could only begin overlong forms, and leads above F4 only values past 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        ++p;
        return replacementCharacter;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // A terminating zero fails this test too, so a sequence cut short by the end of the text
        // is not read past it.
        if ((s[i] & 0xC0) != 0x80) {
            ++p;
            return replacementCharacter;
        }
        // E2 82 AC: 2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // E0 80 80 gives 0, below 0x800, so it is refused as overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return replacementCharacter;
    }
    p += need + 1;
    return cp;
}

std::size_t encodeUtf8(std::uint32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    // cp is not checked: the caller must keep it within 0x10FFFF.
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}
