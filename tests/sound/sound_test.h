#pragma once
// Shared by the sound tests: a fresh headless platform, a private temporary folder, and WAV
// files written byte by byte by the test itself.
#include "support/headless_test.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

// Little-endian byte strings for WAV fixtures.
inline std::string le16(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string le32(std::uint32_t v) { return le16(v) + le16(v >> 16); }
inline std::string chunk(const std::string& id, const std::string& body)
{
    std::string c = id + le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}
// A format chunk body of the given size (at least 16): the tag (PCM, or 3 for float), the
// fields, zero padding.
inline std::string fmtBody(std::uint32_t channels, std::uint32_t rate, std::uint32_t blockAlign,
                           std::uint32_t bits, std::size_t size = 16, std::uint32_t tag = 1)
{
    std::string b = le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) +
                    le16(blockAlign) + le16(bits);
    b.resize(size, '\0');
    return b;
}
inline std::string riff(const std::string& chunks)
{
    return "RIFF" + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}
// A complete file: format chunk, data chunk; PCM, or float for 32 bits.
inline std::string wavFile(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                           const std::string& data)
{
    const std::uint32_t align = channels * bits / 8;
    return riff(chunk("fmt ", fmtBody(channels, rate, align, bits, 16, bits == 32 ? 3 : 1)) + chunk("data", data));
}
inline std::string pcm16(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += le16(static_cast<std::uint32_t>(v) & 0xFFFF);
    return s;
}
inline std::string pcm8(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}
inline std::string float32(const std::vector<float>& values)
{
    std::string s(values.size() * 4, '\0');
    std::memcpy(s.data(), values.data(), s.size());
    return s;
}

class SoundTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("velotune-sound-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes bytes to a file of the temporary folder and returns its path.
    std::string writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string readFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Texts of the message boxes shown so far, without the context prefix.
    std::vector<std::string> reports() const
    {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes) {
            const auto dash = box.text.find(" - ");
            texts.push_back(dash == std::string::npos ? box.text : box.text.substr(dash + 3));
        }
        return texts;
    }

    std::filesystem::path dir;
};
