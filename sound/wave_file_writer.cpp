#include "sound/wave_file_writer.h"

#include "core/error_report.h"
#include "sound/encoded_output.h"
#include "sound/mix_pipeline.h"
#include "sound/voice.h"
#include "sound/write_behind.h"

#include <algorithm>

bool WaveFileWriter::startOutput()
{
    if (!ready())
        return false;
    platform::File file;
    if (!fileName || !file.create(fileName)) {
        REPORT_FILE_ERROR(Recoverable, "can't create file", fileName, file.reason());
        return false;
    }
    WaveHeader made;
    if (!header(made, fileName))
        return false;
    if (fileType != FileType::Wav) {
        const AudioFormat& f = *source->getFormat();
        EncodedOutput encoder(file, fileType, encoderQuality, f.channels, f.rate);
        if (!encoder.ready()) {
            REPORT_FILE_ERROR(Recoverable, "can't create file", fileName, encoder.problem().c_str());
            return false;
        }
        if (!encoder.write(made.bytes, made.size) || !writeSamples(encoder) || !encoder.finish() || !file.commit()) {
            REPORT_FILE_ERROR(Recoverable, "can't write file", fileName,
                              file.error() || encoder.problem().empty() ? file.reason() : encoder.problem().c_str());
            return false;
        }
        return true;
    }
    FileBytes out(file);
    if (!out.write(made.bytes, made.size) || !writeSamples(out) || !file.commit()) {
        // Without a reason from the file, the memory for the render could not be had (that
        // was reported first).
        REPORT_FILE_ERROR(Recoverable, "can't write file", fileName, file.reason());
        return false;
    }
    return true;
}

bool WaveFileWriter::writeTo(ByteOutput& out)
{
    WaveHeader made;
    return ready() && header(made, nullptr) && out.write(made.bytes, made.size) && writeSamples(out);
}

bool WaveFileWriter::measure()
{
    NoBytes nowhere;
    return ready() && writeSamples(nowhere);
}

bool WaveFileWriter::header(WaveHeader& made, const char* file)
{
    const AudioFormat& f = *source->getFormat();
    const auto total = static_cast<std::uint64_t>(std::max(source->getLength(), 0));
    if (makeWaveHeader(made, valuesFormat(), f.channels, static_cast<std::uint32_t>(f.rate), total))
        return true;
    REPORT_FILE_ERROR(Recoverable, "Song too long for a WAV file", file, nullptr);
    return false;
}

std::int32_t WaveFileWriter::chunkFrames(std::int32_t rate)
{
    return std::max<std::int32_t>(static_cast<std::int32_t>(std::int64_t(rate) * 200 / 1000 / 32 * 32), 32);
}

std::int32_t WaveFileWriter::fadeFrames(std::int32_t rate)
{
    return static_cast<std::int32_t>(std::int64_t(rate) * 30 / 1000);
}

// Renders the source from its start, encodes and writes its samples. False when the output
// could not take them all or the memory could not be had (after the out-of-memory report).
bool WaveFileWriter::writeSamples(ByteOutput& output)
{
    const int channels = source->getFormat()->channels;
    const std::int32_t total = std::max(source->getLength(), 0);
    const std::int32_t chunk = chunkFrames(format->rate);
    const WaveEncoding encoding{valuesFormat(), valueGain, total, fadeFrames(format->rate)};
    const int longestTail = static_cast<int>(std::int64_t(format->rate) * Voice::tailMs / 1000);
    rendered = WaveLevels{};
    // The song records each chunk's mixing on this thread; two threads mix and encode whole
    // chunks, and the output is written on a third.
    MixPipeline pipeline(chunk, channels, longestTail);
    if (!pipeline.ready())
        return false;
    source->setPosition(0);
    source->start();
    WriteBehind out(output);
    // What each block in flight held and became, by its slot in the pipeline.
    WaveLevels levels[MixPipeline::slots];
    std::size_t bytes[MixPipeline::slots] = {};
    const auto record = [&](MixPipeline::Block& block) {
        block.frames = std::min(chunk, total - block.index * chunk);
        source->render(block.values, block.frames, channels);
    };
    const auto encode = [&](MixPipeline::Block& block) {
        const int slot = block.index % MixPipeline::slots;
        levels[slot] = WaveLevels{};
        bytes[slot] = encodeWaveBlock(encoding, block.values, block.frames, channels,
                                      std::int64_t(block.index) * chunk, levels[slot]);
    };
    const auto write = [&](const MixPipeline::Block& block) {
        const int slot = block.index % MixPipeline::slots;
        rendered.add(levels[slot]);
        return out.write(block.values, bytes[slot]);
    };
    const auto chunks = static_cast<std::int32_t>((std::int64_t(total) + chunk - 1) / chunk);
    bool written = pipeline.run(chunks, record, encode, write);
    written = out.finish() && written;
    source->stop();
    return written;
}
