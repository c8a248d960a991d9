#include "sound/wave_file_writer.h"

#include "core/error_report.h"
#include "sound/mix_kernels.h"
#include "sound/mix_plan.h"
#include "sound/write_behind.h"

#include <algorithm>
#include <cstring>

namespace {

void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

void makeHeader(unsigned char* h, std::uint32_t channels, std::uint32_t rate, std::uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, dataBytes + 38);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 18);
    put16(h + 20, 1);
    put16(h + 22, channels);
    put32(h + 24, rate);
    put32(h + 28, rate * channels * 16 / 8);
    put16(h + 32, channels * 16 / 8);
    put16(h + 34, 16);
    put16(h + 36, 0);
    std::memcpy(h + 38, "data", 4);
    put32(h + 42, dataBytes);
}

} // namespace

bool WaveFileWriter::startOutput()
{
    if (!format || !source || !source->getFormat())
        return false;
    platform::File file;
    if (!fileName || !file.create(fileName)) {
        REPORT_ERROR(Recoverable, "can't create file");
        return false;
    }
    const AudioFormat& f = *source->getFormat();
    const int channels = f.channels;
    const std::int32_t total = std::max(source->getLength(), 0);
    const std::uint64_t dataBytes = std::uint64_t(total) * channels * 2;
    if (dataBytes + 38 > UINT32_MAX) {
        REPORT_ERROR(Recoverable, "Song too long for a WAV file");
        return false;
    }
    unsigned char header[headerBytes];
    makeHeader(header, channels, static_cast<std::uint32_t>(f.rate), static_cast<std::uint32_t>(dataBytes));
    if (!file.write(header, sizeof header) || !writeSamples(file, channels, total) || !file.commit()) {
        REPORT_ERROR(Recoverable, "can't write file");
        return false;
    }
    return true;
}

std::int32_t WaveFileWriter::chunkFrames(std::int32_t rate)
{
    return std::max<std::int32_t>(static_cast<std::int32_t>(std::int64_t(rate) * 200 / 1000 / 32 * 32), 32);
}

// Renders total frames from the source's start, converts and writes them. False when the file
// could not take them all or the buffer could not be had (after the out-of-memory report).
bool WaveFileWriter::writeSamples(platform::File& file, int channels, std::int32_t total)
{
    const std::int32_t chunk = chunkFrames(format->rate);
    const std::uint32_t chunkBytes = static_cast<std::uint32_t>(chunk * channels) * sizeof(float);
    if (buffer.resize(chunkBytes) != chunkBytes)
        return false;
    float* values = buffer.as<float>();
    // The 16-bit values replace the floats in place: value j goes to bytes 2j and 2j + 1, which
    // belong to floats already converted.
    unsigned char* pcm = buffer.as<unsigned char>();

    source->setPosition(0);
    source->start();
    const std::int32_t fade = static_cast<std::int32_t>(std::int64_t(format->rate) * 30 / 1000);
    float gain = 1.0f;
    bool written = true;
    // The voices' mixing of each chunk is recorded, then shared between two threads; the file
    // is written on a third while the next chunk renders.
    MixPlan plan;
    WriteBehind out(file);
    for (std::int32_t remaining = total; remaining != 0 && written;) {
        const std::int32_t n = std::min(chunk, remaining);
        {
            const MixPlan::Recording recording(plan);
            source->render(values, n, channels);
        }
        const int count = n * channels;
        // Frames before the fade keep the gain 1.0, by which a value is unchanged: the
        // kernel converts them alike.
        const std::int32_t plain = std::clamp<std::int32_t>(remaining - fade + 1, 0, n);
        mixKernels().toPcm16(reinterpret_cast<std::int16_t*>(pcm), values, plain * channels);
        for (int j = plain * channels; j < count; ++j) {
            float s = values[j];
            if (s > 1.0)
                s = 1.0f;
            else if (s < -1.0)
                s = -1.0f;
            else if (s != s)
                s = 0.0f; // NaN from a broken sample: silence, not an undefined conversion
            // Frames left to the end of the song, counting this one.
            const std::int32_t r = remaining - j / channels;
            if (r < fade)
                gain = static_cast<float>(r) / static_cast<float>(fade);
            const auto v = static_cast<std::int16_t>(s * gain * 32767.0);
            put16(pcm + 2 * j, static_cast<std::uint16_t>(v));
        }
        written = out.write(pcm, std::size_t(count) * 2);
        remaining -= n;
    }
    written = out.finish() && written;
    source->stop();
    return written;
}
