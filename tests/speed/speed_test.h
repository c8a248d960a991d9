/*
 * Each test gets its folder in SetUp, before path() or writeFile() can be used, and loses it with
 * all its files in TearDown. Tests write their samples there, hand the returned paths to the
 * engine and read exports back as raw bytes. pcmWaveFile() builds its file in memory, so the
 * caller decides where it goes.
 */
#pragma once
// Shared by the speed tests: a fresh headless platform and a private temporary folder, WAV
// sample files made by the test, and the fingerprint of what a render produced.
#include "support/headless_test.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class SpeedTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have '/' in their names, which would make nested folders here.
        for (char& c : name)
            if (c == '/')
                c = '-';
        // The process id keeps test programs running side by side apart; leftovers under the same
        // name are cleared first.
        dir = std::filesystem::temp_directory_path() / ("velotune-speed-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::string p = path(name);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string readFile(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
};

// A PCM WAV file: 8-bit values are unsigned (0 ... 255), 16-bit ones signed.
inline std::string pcmWaveFile(int channels, int rate, int bits, const std::vector<int>& values)
{
    // Lowest byte first, as WAV wants it: -2 in two bytes becomes FE FF.
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string data;
    for (int v : values)
        le(data, static_cast<std::uint32_t>(v), bits / 8);
    const auto align = static_cast<std::uint32_t>(channels * bits / 8);
    std::string s = "RIFF";
    // The RIFF size leaves out its own eight bytes: 44 header bytes less 8 is 36, plus the data.
    le(s, static_cast<std::uint32_t>(36 + data.size()), 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);
    le(s, static_cast<std::uint32_t>(channels), 2);
    le(s, static_cast<std::uint32_t>(rate), 4);
    le(s, static_cast<std::uint32_t>(rate) * align, 4);
    le(s, align, 2);
    le(s, static_cast<std::uint32_t>(bits), 2);
    s += "data";
    le(s, static_cast<std::uint32_t>(data.size()), 4);
    return s + data;
}
