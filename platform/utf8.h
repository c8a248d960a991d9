#pragma once
// UTF-8, the program's text: one code point at a time. Malformed input (stray bytes, overlong
// forms, surrogates) reads as U+FFFD, one byte at a time, so decoding never fails.
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t replacementCharacter = 0xFFFD;

// The code point at p; p moves past it (one byte for a malformed sequence).
std::uint32_t decodeUtf8(const char*& p);
// Writes the UTF-8 form of cp into out (at least 4 bytes); returns the byte count.
std::size_t encodeUtf8(std::uint32_t cp, char* out);
