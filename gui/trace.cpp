#include "gui/trace.h"

#include "platform/services.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t characterLimit = 255;

// The length in bytes of the first `limit` UTF-8 characters of text.
std::size_t prefixOfCharacters(const char* text, std::size_t limit)
{
    std::size_t bytes = 0;
    std::size_t characters = 0;
    while (text[bytes]) {
        if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80 && characters++ == limit)
            break;
        ++bytes;
    }
    return bytes;
}
} // namespace

void trace(const char* format, ...)
{
    char text[characterLimit * 4 + 2];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::size_t length = std::min(prefixOfCharacters(text, characterLimit), sizeof text - 2);
    // One line, ended the way this platform ends lines, whether the format ended it or not.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    text[length] = '\n';
    text[length + 1] = '\0';
    platform::services().debugOutput(text);
}
