#include "sound/wave_file_writer.h"

#include "core/error_report.h"
#include "sound/mix_kernels.h"
#include "sound/mix_pipeline.h"
#include "sound/voice.h"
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
        REPORT_FILE_ERROR(Recoverable, "can't create file", fileName, file.reason());
        return false;
    }
    const AudioFormat& f = *source->getFormat();
    const int channels = f.channels;
    const std::int32_t total = std::max(source->getLength(), 0);
    const std::uint64_t dataBytes = std::uint64_t(total) * channels * 2;
    if (dataBytes + 38 > UINT32_MAX) {
        REPORT_FILE_ERROR(Recoverable, "Song too long for a WAV file", fileName, nullptr);
        return false;
    }
    unsigned char header[headerBytes];
    makeHeader(header, channels, static_cast<std::uint32_t>(f.rate), static_cast<std::uint32_t>(dataBytes));
    if (!file.write(header, sizeof header) || !writeSamples(file, channels, total) || !file.commit()) {
        // Without a reason from the file, the memory for the render could not be had (that
        // was reported first).
        REPORT_FILE_ERROR(Recoverable, "can't write file", fileName, file.reason());
        return false;
    }
    return true;
}

std::int32_t WaveFileWriter::chunkFrames(std::int32_t rate)
{
    return std::max<std::int32_t>(static_cast<std::int32_t>(std::int64_t(rate) * 200 / 1000 / 32 * 32), 32);
}

// Renders total frames from the source's start, converts and writes them. False when the file
// could not take them all or the memory could not be had (after the out-of-memory report).
bool WaveFileWriter::writeSamples(platform::File& file, int channels, std::int32_t total)
{
    const std::int32_t chunk = chunkFrames(format->rate);
    const std::int32_t fade = static_cast<std::int32_t>(std::int64_t(format->rate) * 30 / 1000);
    const int longestTail = static_cast<int>(std::int64_t(format->rate) * Voice::tailMs / 1000);
    // The song records each chunk's mixing on this thread; two threads mix and convert whole
    // chunks, and the file is written on a third.
    MixPipeline pipeline(chunk, channels, longestTail);
    if (!pipeline.ready())
        return false;
    source->setPosition(0);
    source->start();
    WriteBehind out(file);
    const auto record = [&](MixPipeline::Block& block) {
        block.frames = std::min(chunk, total - block.index * chunk);
        source->render(block.values, block.frames, channels);
    };
    const auto convert = [&](MixPipeline::Block& block) {
        // The 16-bit values replace the floats in place: value j goes to bytes 2j and 2j + 1,
        // which belong to floats already converted.
        float* values = block.values;
        auto* pcm = reinterpret_cast<unsigned char*>(values);
        const std::int32_t remaining = total - block.index * chunk;
        const int count = block.frames * channels;
        // Frames before the fade keep the gain 1.0, by which a value is unchanged: the
        // kernel converts them alike.
        const std::int32_t plain = std::clamp<std::int32_t>(remaining - fade + 1, 0, block.frames);
        mixKernels().toPcm16(reinterpret_cast<std::int16_t*>(pcm), values, plain * channels);
        for (int j = plain * channels; j < count; ++j) {
            float s = values[j];
            if (s > 1.0)
                s = 1.0f;
            else if (s < -1.0)
                s = -1.0f;
            else if (s != s)
                s = 0.0f; // NaN from a broken sample: silence, not an undefined conversion
            // Frames left to the end of the song, counting this one (fewer than the fade's).
            const std::int32_t r = remaining - j / channels;
            const float gain = static_cast<float>(r) / static_cast<float>(fade);
            const auto v = static_cast<std::int16_t>(s * gain * 32767.0);
            put16(pcm + 2 * j, static_cast<std::uint16_t>(v));
        }
    };
    const auto write = [&](const MixPipeline::Block& block) {
        return out.write(block.values, std::size_t(block.frames) * channels * 2);
    };
    const auto chunks = static_cast<std::int32_t>((std::int64_t(total) + chunk - 1) / chunk);
    bool written = pipeline.run(chunks, record, convert, write);
    written = out.finish() && written;
    source->stop();
    return written;
}
