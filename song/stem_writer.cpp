/*
 * Renders the span once from its start, block by block, giving each stem's track a buffer slice of
 * its own. MixPipeline::run drives three steps for a block: record mixes the tracks into the
 * block's slices, encode turns each stem's slice into bytes, and write hands those bytes to the
 * outputs. The steps share per-slot storage (levels, byte counts, encoded bytes), found from the
 * block's index modulo the number of slots.
 */
#include "song/stem_writer.h"

#include "core/error_report.h"
#include "core/mem_block.h"
#include "sound/mix_pipeline.h"
#include "sound/voice.h"
#include "sound/wave_file_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool writeStems(SongSpan& span, const AudioFormat& format, std::span<Stem> stems, SampleFormat samples, float gain,
                const RenderProgress& progress)
{
    // The span's own format gives the header's rate and the channel count; the format parameter
    // sets only the chunk, fade and tail lengths.
    const AudioFormat& f = *span.getFormat();
    const int channels = f.channels;
    const std::int32_t total = std::max(span.getLength(), 0);
    WaveHeader header;
    if (!makeWaveHeader(header, samples, channels, static_cast<std::uint32_t>(f.rate), static_cast<std::uint32_t>(total))) {
        REPORT_ERROR(Recoverable, "Song too long for a WAV file");
        return false;
    }
    for (Stem& stem : stems)
        stem.written = stem.out->write(header.bytes, header.size);

    const std::int32_t chunk = WaveFileWriter::chunkFrames(format.rate);
    const WaveEncoding encoding{samples, gain, total, WaveFileWriter::fadeFrames(format.rate)};
    // A block holds one slice of chunk frames per stem and, last, one into which the tracks
    // without a stem mix (nothing, when every track that sounds has one).
    const std::size_t slice = std::size_t(chunk) * channels;
    const std::size_t slices = stems.size() + 1;
    const auto tracks = static_cast<std::uint32_t>(span.trackCount());
    // Tracks without a stem keep index stems.size(), the shared last slice: with 3 stems that is
    // slice 3. If two stems name the same track, the later one gets its sound.
    std::vector<std::size_t> sliceOf(tracks, stems.size());
    for (std::size_t k = 0; k < stems.size(); ++k)
        if (stems[k].track < tracks)
            sliceOf[stems[k].track] = k;
    std::vector<float*> outs(tracks);
    const int longestTail = static_cast<int>(std::int64_t(format.rate) * Voice::tailMs / 1000);
    MixPipeline pipeline(static_cast<int>(chunk * slices), channels, longestTail);
    if (!pipeline.ready())
        return false;
    // What each stem of each block in flight held and became, by the block's slot: its bytes
    // are encoded apart from the values, which are cleared as they are encoded.
    std::vector<WaveLevels> levels(MixPipeline::slots * stems.size());
    std::vector<std::size_t> bytes(MixPipeline::slots * stems.size());
    const std::size_t sliceBytes = slice * static_cast<std::size_t>(bytesPerValue(samples));
    MemBlock encoded(64);
    const auto encodedBytes = static_cast<std::uint32_t>(sliceBytes * MixPipeline::slots * stems.size());
    if (encoded.resize(encodedBytes) != encodedBytes)
        return false;
    unsigned char* const encodedAt = encoded.as<unsigned char>();
    // A slot's memory is cleared whole on its first use. Afterwards encode has already cleared the
    // stems' slices, so only the shared slice, which is never encoded, needs clearing.
    std::vector<bool> cleared(MixPipeline::slots, false);

    span.setPosition(0);
    span.start();
    const auto record = [&](MixPipeline::Block& block) {
        block.frames = std::min(chunk, total - block.index * chunk);
        // The stems' slices are cleared when they are encoded, from their first use on.
        const int slot = block.index % MixPipeline::slots;
        const std::size_t used = std::size_t(block.frames) * channels;
        if (!cleared[slot])
            std::memset(block.values, 0, slice * slices * sizeof(float));
        else
            std::memset(block.values + stems.size() * slice, 0, used * sizeof(float));
        cleared[slot] = true;
        // Worked out anew for each block, because block.values changes with the slot.
        for (std::uint32_t t = 0; t < tracks; ++t)
            outs[t] = block.values + sliceOf[t] * slice;
        span.mixTracks(outs.data(), block.frames, channels);
        // Counts frames recorded, so it reaches total before the last block is encoded and
        // written.
        if (progress)
            progress(std::int64_t(block.index) * chunk + block.frames, total);
    };
    const auto encode = [&](MixPipeline::Block& block) {
        const std::size_t at = std::size_t(block.index % MixPipeline::slots) * stems.size();
        for (std::size_t k = 0; k < stems.size(); ++k) {
            // The slot is reused, so levels left by an earlier block would otherwise be added to
            // the stem again.
            levels[at + k] = WaveLevels{};
            bytes[at + k] = encodeWaveBlock(encoding, block.values + k * slice, block.frames, channels,
                                            std::int64_t(block.index) * chunk, levels[at + k],
                                            encodedAt + (at + k) * sliceBytes);
        }
    };
    bool allTaken = true;
    const auto write = [&](const MixPipeline::Block& block) {
        const std::size_t at = std::size_t(block.index % MixPipeline::slots) * stems.size();
        for (std::size_t k = 0; k < stems.size(); ++k) {
            Stem& stem = stems[k];
            stem.levels.add(levels[at + k]);
            // Once an output has failed, the && keeps further bytes from it, while the other stems
            // of this block are still written.
            stem.written = stem.written && stem.out->write(encodedAt + (at + k) * sliceBytes, bytes[at + k]);
            allTaken = allTaken && stem.written;
        }
        return allTaken;
    };
    // Rounds up so that a short last block is counted: 10000 frames in chunks of 4096 make 3
    // blocks, the last of 1808. The 64-bit sum cannot overflow.
    const auto chunks = static_cast<std::int32_t>((std::int64_t(total) + chunk - 1) / chunk);
    const bool rendered = pipeline.run(chunks, record, encode, write);
    // Runs whether or not the render succeeded; the early returns all lie before start.
    span.stop();
    return rendered && allTaken;
}
