#pragma once
// Texts the program assembles (panel lines, row labels, titles, paths) are built in buffers of
// fixed capacity that live inside their owners. Text is UTF-8 and capacities count bytes,
// terminator included. A text that would not fit is the fatal "Buffer owerflow": nothing is cut.
// TextBuilder offers the same operations on growable storage, for texts of any length.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

class TextSink {
public:
    // Free area owners use for a formatted number before appending it.
    char scratch[128] = {};

    virtual TextSink& operator<<(const char* text)
    {
        append(text);
        return *this;
    }
    virtual void append(const char* text)
    {
        while (*text)
            appendChar(*text++);
    }
    virtual void appendChar(char c) = 0;

    // Formats n with "%d" into the scratch area and appends it.
    TextSink& appendNumber(int n);

protected:
    ~TextSink() = default;
};

// Reports the fatal overflow of a fixed-capacity buffer.
[[noreturn]] void textBufferOverflow();

template <std::uint32_t N>
class TextBuffer : public TextSink {
    static_assert(N >= 2);

public:
    TextBuffer() { clear(); }
    TextBuffer(const TextBuffer& other) { *this = other; }
    TextBuffer& operator=(const TextBuffer& other)
    {
        std::memcpy(scratch, other.scratch, sizeof scratch);
        used = other.used;
        std::memcpy(chars, other.chars, used);
        writePos = chars + (other.writePos - other.chars);
        return *this;
    }

    TextBuffer& operator<<(const char* text) override
    {
        append(text);
        return *this;
    }
    void append(const char* text) override
    {
        const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(text));
        reserve(used + n);
        std::memmove(writePos, text, n + 1);
        writePos += n;
    }
    void appendChar(char c) override
    {
        reserve(used + 1);
        *writePos++ = c;
        *writePos = '\0';
    }

    void clear()
    {
        used = 1;
        chars[0] = '\0';
        writePos = chars;
    }
    // Makes the text n bytes long including the terminator; n above the capacity is fatal.
    void reserve(std::uint32_t n)
    {
        if (n < 2) {
            clear();
            return;
        }
        if (n > N)
            textBufferOverflow();
        used = n;
    }
    void assign(const char* text)
    {
        const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(text));
        reserve(n + 1);
        std::memmove(chars, text, n + 1);
        writePos = chars + n;
    }

    const char* str() const { return chars; }
    // Bytes in use, without the terminator.
    std::uint32_t length() const { return used - 1; }
    bool empty() const { return used <= 1; }
    static constexpr std::uint32_t capacity = N;

private:
    std::uint32_t used = 1;
    char chars[N];
    char* writePos = chars;
};

// Every file and folder path; its capacity is the host's maximum path length.
using PathBuffer = TextBuffer<PATH_MAX>;

class TextBuilder : public TextSink {
public:
    TextBuilder() = default;
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    TextBuilder& operator<<(const char* text) override
    {
        append(text);
        return *this;
    }
    void append(const char* text) override { chars += text; }
    void appendChar(char c) override { chars += c; }

    void clear() { chars.clear(); }
    const char* str() const { return chars.c_str(); }
    std::uint32_t length() const { return static_cast<std::uint32_t>(chars.size()); }

private:
    std::string chars;
};
