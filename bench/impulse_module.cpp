#include "bench/impulse_module.h"

#include <cstring>

namespace {

// The byte layout of an IT file: a 192-byte header, the order list, the offset tables, then
// 80-byte sample headers, packed patterns and the sample data, all little-endian.
constexpr std::size_t headerSize = 0xC0;
constexpr std::size_t sampleHeaderSize = 0x50;
constexpr int itChannels = 64;
constexpr int middleC = 60; // C-5
constexpr int speed = 6;    // ticks per row; a tick lasts 2.5 / tempo s

void set16(std::string& s, std::size_t at, std::uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void set32(std::string& s, std::size_t at, std::uint32_t v)
{
    set16(s, at, v);
    set16(s, at + 2, v >> 16);
}

void setText(std::string& s, std::size_t at, const char* text)
{
    std::memcpy(&s[at], text, std::strlen(text));
}

std::string header(const DenseSong& song)
{
    std::string h(headerSize, '\0');
    setText(h, 0x00, "IMPM");
    setText(h, 0x04, "Velotune dense benchmark");
    set16(h, 0x1E, 0x1004);                      // row highlights
    set16(h, 0x20, static_cast<std::uint32_t>(song.positions + 1)); // orders, with the end mark
    set16(h, 0x22, 0);                           // instruments
    set16(h, 0x24, DenseSong::tracks);           // samples
    set16(h, 0x26, DenseSong::patterns);
    set16(h, 0x28, 0x0214);                      // made with / compatible with 2.14
    set16(h, 0x2A, 0x0214);
    set16(h, 0x2C, 0x0001 | 0x0008);             // stereo, linear slides
    h[0x30] = static_cast<char>(128);            // global volume
    h[0x31] = 48;                                // mixing volume
    h[0x32] = speed;
    h[0x33] = static_cast<char>(DenseSong::tempo);
    h[0x34] = static_cast<char>(128);            // full stereo separation
    for (int c = 0; c < itChannels; ++c) {
        // Centre; channels beyond the tracks are switched off.
        h[0x40 + c] = static_cast<char>(c < DenseSong::tracks ? 32 : 32 + 128);
        h[0x80 + c] = 64;
    }
    return h;
}

std::string sampleHeader(const DenseSong& song, int track, std::uint32_t dataOffset)
{
    std::string h(sampleHeaderSize, '\0');
    setText(h, 0x00, "IMPS");
    h[0x11] = 64;        // global volume
    h[0x12] = 0x01 | 0x02; // data present, 16-bit
    h[0x13] = 64;        // default volume
    const std::string name = "track " + std::to_string(track);
    setText(h, 0x14, name.c_str());
    h[0x2E] = 0x01;      // signed values
    h[0x2F] = 32;        // default pan (not used: bit 7 clear)
    set32(h, 0x30, static_cast<std::uint32_t>(song.samples[std::size_t(track)].size()));
    set32(h, 0x3C, song.baseRate[std::size_t(track)]);
    set32(h, 0x48, dataOffset);
    return h;
}

// Every row sets note and sample on every track's channel.
std::string packedPattern(const DenseSong& song, int pattern)
{
    std::string data;
    for (int s = 0; s < DenseSong::steps; ++s) {
        for (int t = 0; t < DenseSong::tracks; ++t) {
            data += static_cast<char>((t + 1) | 0x80); // channel, a mask follows
            data += static_cast<char>(0x01 | 0x02);     // note and instrument (sample) follow
            data += static_cast<char>(middleC + song.semitone(pattern, t, s));
            data += static_cast<char>(t + 1);
        }
        data += '\0';
    }
    std::string p(8, '\0');
    set16(p, 0, static_cast<std::uint32_t>(data.size()));
    set16(p, 2, DenseSong::steps);
    return p + data;
}

} // namespace

std::string impulseTrackerModule(const DenseSong& song)
{
    std::string file = header(song);
    for (int position = 0; position < song.positions; ++position)
        file += static_cast<char>(DenseSong::patternAt(position));
    file += static_cast<char>(255); // end of song

    const std::size_t tables = file.size();
    file.append(std::size_t(DenseSong::tracks + DenseSong::patterns) * 4, '\0');
    std::string samples;
    std::string patterns;
    std::string data;
    const std::size_t samplesAt = file.size();
    const std::size_t patternsAt = samplesAt + DenseSong::tracks * sampleHeaderSize;
    std::vector<std::string> packed;
    std::size_t patternBytes = 0;
    for (int p = 0; p < DenseSong::patterns; ++p) {
        packed.push_back(packedPattern(song, p));
        patternBytes += packed.back().size();
    }
    std::size_t dataAt = patternsAt + patternBytes;
    for (int t = 0; t < DenseSong::tracks; ++t) {
        set32(file, tables + std::size_t(t) * 4, static_cast<std::uint32_t>(samplesAt + t * sampleHeaderSize));
        samples += sampleHeader(song, t, static_cast<std::uint32_t>(dataAt + data.size()));
        for (std::int16_t v : song.samples[std::size_t(t)]) {
            data += static_cast<char>(static_cast<std::uint16_t>(v) & 0xFF);
            data += static_cast<char>(static_cast<std::uint16_t>(v) >> 8);
        }
    }
    std::size_t at = patternsAt;
    for (int p = 0; p < DenseSong::patterns; ++p) {
        set32(file, tables + std::size_t(DenseSong::tracks + p) * 4, static_cast<std::uint32_t>(at));
        patterns += packed[std::size_t(p)];
        at += packed[std::size_t(p)].size();
    }
    return file + samples + patterns + data;
}
