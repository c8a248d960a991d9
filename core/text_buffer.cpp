#include "core/text_buffer.h"

#include "core/error_report.h"

#include <cstdio>

TextSink& TextSink::appendNumber(int n)
{
    std::snprintf(scratch, sizeof scratch, "%d", n);
    return *this << scratch;
}

void textBufferOverflow()
{
    REPORT_ERROR(Fatal, "Buffer owerflow");
    TerminateApp(Fatal);
}

std::uint32_t TextBuilder::ensure(std::uint32_t n)
{
    if (storage.resize(n) == 0) {
        cursor = 0;
        return 0;
    }
    if (cursor > n - 1)
        cursor = n - 1;
    storage.as<char>()[n - 1] = '\0';
    return n;
}

void TextBuilder::clear()
{
    cursor = 0;
    ensure(1);
}

void TextBuilder::append(const char* text)
{
    const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(text));
    if (ensure(cursor + n + 1) == 0)
        return;
    std::memcpy(storage.as<char>() + cursor, text, n + 1);
    cursor += n;
}

void TextBuilder::appendChar(char c)
{
    if (ensure(cursor + 2) == 0)
        return;
    storage.as<char>()[cursor++] = c;
}
