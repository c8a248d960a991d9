/*
 * Decodes a WAV file by hand: readWav loads the whole file into a string, and parseWav walks its
 * chunks, copies the format fields and stops at the data chunk. The raw sample bytes stay in the
 * WavFile, and integers() and floats() unpack them afterwards, so those two have nothing to give
 * before a parse has reached the data.
 */
#include "tests/cli/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::uint32_t u16(const std::string& b, std::size_t at)
{
    // The cast to uint8_t stops a byte above 127 from being sign-extended: bytes 0x80 0xFF give
    // 0xFF80. The index is not checked here, so callers must know that both bytes exist.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

} // namespace

bool parseWav(const std::string& bytes, WavFile& wav, std::string& why)
{
    wav = WavFile{};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    wav.riffSize = u32(bytes, 4);
    bool format = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, so a shorter tail ends the walk.
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = u32(bytes, at + 4);
        const std::size_t body = at + 8;
        wav.chunks.push_back(id);
        if (id == "fmt ") {
            // The last field read for every format, bits, ends at byte 16.
            format = size >= 16 && body + size <= bytes.size();
            if (!format)
                break;
            wav.formatSize = size;
            wav.tag = static_cast<int>(u16(bytes, body));
            wav.channels = static_cast<int>(u16(bytes, body + 2));
            wav.rate = u32(bytes, body + 4);
            wav.byteRate = u32(bytes, body + 8);
            wav.blockAlign = static_cast<int>(u16(bytes, body + 12));
            wav.bits = static_cast<int>(u16(bytes, body + 14));
            if (size >= 40) {
                wav.validBits = static_cast<int>(u16(bytes, body + 18));
                wav.channelMask = u32(bytes, body + 20);
                wav.subFormat = bytes.substr(body + 24, 16);
            }
        } else if (id == "fact" && size >= 4) {
            wav.factFrames = u32(bytes, body);
        } else if (id == "data") {
            wav.headerBytes = body;
            // substr stops at the end of the string, so a result shorter than size shows a
            // truncated file.
            wav.data = bytes.substr(body, size);
            if (wav.data.size() != size) {
                why = "the data chunk is cut short";
                return false;
            }
            if (!format)
                why = "no format chunk before the data";
            return format;
        }
        // Chunks start on even offsets: a body at 20 with size 5 puts the next chunk at 26, not
        // 25.
        at = body + size + (size & 1);
    }
    why = format ? "no data chunk" : "no format chunk";
    return false;
}

bool readWav(const std::string& path, WavFile& wav, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = path + ": cannot be opened";
        return false;
    }
    return parseWav(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), wav, why);
}

std::vector<std::int32_t> WavFile::integers() const
{
    std::vector<std::int32_t> values;
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    for (std::size_t at = 0; width && at + width <= data.size(); at += width) {
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < width; ++b)
            v |= std::uint32_t(std::uint8_t(data[at + b])) << (8 * b);
        // Flipping the sign bit and subtracting it extends the sign. In 24 bits 0xFFFFFE becomes
        // 0x7FFFFE, and minus 0x800000 that is -2.
        const std::uint32_t sign = 1u << (8 * width - 1);
        values.push_back(static_cast<std::int32_t>((v ^ sign) - sign));
    }
    return values;
}

std::vector<float> WavFile::floats() const
{
    std::vector<float> values(data.size() / 4);
    std::memcpy(values.data(), data.data(), values.size() * 4);
    return values;
}
