#pragma once
// Song files carry UTF-16 text; the program works in UTF-8. These convert at the file boundary
// and count text the way the file does, in UTF-16 code units. Malformed input (stray UTF-8
// bytes, unpaired surrogates) becomes U+FFFD, so a conversion never fails.
#include "platform/utf8.h"

#include <cstddef>
#include <cstdint>

class TextSink;

// 2 for a code point outside the basic plane (a surrogate pair), else 1.
inline std::size_t utf16Units(std::uint32_t cp) { return cp > 0xFFFF ? 2 : 1; }
// Appends n UTF-16 code units as UTF-8.
void appendUtf16(const std::uint16_t* units, std::size_t n, TextSink& out);
// Copies text into out (capacity bytes), keeping whole characters and at most maxUnits UTF-16
// code units; out is always terminated.
void copyLimitedUtf16(const char* text, std::size_t maxUnits, char* out, std::size_t capacity);
