/*
 * Turns a Sound into the bytes of a WAV file and back. The writer builds the whole file in one
 * string and hands it to the stream in a single call; the reader loads the whole file into a
 * string, then steps from chunk to chunk until it meets the samples. Both go through the small
 * byte helpers, which fix the byte order by shifting, so the result does not depend on the
 * machine's own order. The helpers do no bounds checks: the reader has to prove that an offset
 * lies inside the string before it asks for a number there.
 */
#include "tools/demo/pcm_wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace pcm_wav {

namespace {

// Low byte first, as WAV wants it: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped,
// which put32 avoids by splitting its value first.
void put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

// Low half first, so 44100 (0x0000AC44) is stored as 44 AC 00 00.
void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The caller must make sure that at + 1 is still inside the string. The casts to an unsigned byte
// matter where char is signed: without them a byte of 0x80 or more would become negative and set
// all the higher bits of the result.
std::uint32_t get16(const std::string& in, std::size_t at)
{
    return static_cast<std::uint8_t>(in[at]) | static_cast<std::uint8_t>(in[at + 1]) << 8;
}

// get16 returns an unsigned 32-bit number, so moving the upper half up by 16 cannot run into a
// sign bit.
std::uint32_t get32(const std::string& in, std::size_t at) { return get16(in, at) | get16(in, at + 2) << 16; }

} // namespace

bool write(const std::string& path, const Sound& sound)
{
    // The values of all channels lie in one vector, so its size already counts every channel; each
    // value takes two bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.values.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own tag and itself, 8 bytes: of the 44 header bytes 36 remain,
    // plus the samples. Two values give 36 + 4 = 40 in a file of 48 bytes, the relation that read
    // insists on.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    // The length of the format chunk's body: the six fields from here to the bits per sample add
    // up to 16 bytes. A field added to them must be counted here too.
    put32(bytes, 16);
    put16(bytes, 1);
    put16(bytes, static_cast<unsigned>(sound.channels));
    put32(bytes, static_cast<std::uint32_t>(sound.rate));
    // Bytes per second, then bytes per frame (one value for each channel): 22050 Hz in stereo
    // gives 88200 and 4.
    put32(bytes, static_cast<std::uint32_t>(sound.rate * sound.channels * 2));
    put16(bytes, static_cast<unsigned>(sound.channels * 2));
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (std::int16_t v : sound.values)
        put16(bytes, static_cast<std::uint16_t>(v));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a disk that fills up at this point is seen
    // by the test below. A file that could not be opened ends there too, because writing to it
    // marks the stream as failed.
    file.close();
    return static_cast<bool>(file);
}

// Rate and channels are stored as soon as the format chunk is met, so sound may be partly changed
// when a later chunk makes the call fail. The caller should use it only after true.
bool read(const std::string& path, Sound& sound, std::string& why)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        why = "cannot open " + path;
        return false;
    }
    const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The length is tested first: with 12 bytes present, both tags and the size between them can
    // be read.
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    // An exact match is required, so a file that was cut short is refused, and so is one with
    // extra bytes after the RIFF data.
    if (get32(in, 4) != in.size() - 8) {
        why = "RIFF size " + std::to_string(get32(in, 4)) + " but file size " + std::to_string(in.size());
        return false;
    }
    std::size_t at = 12;
    bool haveFormat = false;
    // A chunk needs 8 bytes for its tag and length. Fewer bytes left over at the end finish the
    // loop and lead to the "no data chunk" answer.
    while (at + 8 <= in.size()) {
        const std::string id = in.substr(at, 4);
        const std::uint32_t size = get32(in, at + 4);
        const std::size_t body = at + 8;
        // The sample loop below relies on this test for its bounds, and so do the format fields
        // together with their own minimum size.
        if (body + size > in.size()) {
            why = "chunk " + id + " runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            // The minimum of 16 comes first because the last field read ends at byte 15 of the
            // body. A longer format chunk passes, its extra bytes unread; the format tag must be 1
            // (PCM) and the bits per sample 16.
            if (size < 16 || get16(in, body) != 1 || get16(in, body + 14) != 16) {
                why = "not 16-bit PCM";
                return false;
            }
            sound.channels = static_cast<int>(get16(in, body + 2));
            sound.rate = static_cast<int>(get32(in, body + 4));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                why = "data before fmt";
                return false;
            }
            // An odd last byte is ignored: 5 bytes give 2 values.
            sound.values.resize(size / 2);
            for (std::size_t i = 0; i < sound.values.size(); ++i)
                sound.values[i] = static_cast<std::int16_t>(get16(in, body + 2 * i));
            // The first data chunk ends the reading; chunks after it are not looked at.
            return true;
        }
        // Chunk bodies are padded to an even length, and the pad byte is not part of the stored
        // size: a body of 5 bytes moves on by 6. Without this the next tag would be read one byte
        // too early.
        at = body + size + (size & 1);
    }
    why = "no data chunk";
    return false;
}

} // namespace pcm_wav
