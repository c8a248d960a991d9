/*
 * Decouples the block size the device asks for from the chunk size the song is rendered in. A
 * request is served by copying from the current chunk, and a new chunk is rendered when that one
 * is used up; separate counters follow what was rendered and what was handed out.
 */
#include "app/cli/play_output.h"

#include "sound/wave_file_writer.h"

#include <algorithm>
#include <cstring>

namespace cli {

PlaySource::PlaySource(SoundSource& rendered, std::int64_t frames) : ForwardingSource(rendered), limit(frames) {}

void PlaySource::prepare(int ms)
{
    song.prepare(ms);
    chunkFrames = chunkRead = 0;
}

int PlaySource::setPosition(int frame)
{
    chunkFrames = chunkRead = 0;
    rendered = handedOut = frame > 0 ? frame : 0;
    return song.setPosition(frame);
}

bool PlaySource::renderChunk(int channels)
{
    const std::int32_t full = WaveFileWriter::chunkFrames(song.getFormat()->rate);
    // Within the song, the export's last chunk ends at the song's length.
    const std::int64_t songLeft = std::int64_t(song.getLength()) - rendered;
    // With 300 frames of the song left and a full chunk of 1000, 300 are rendered; at or past the
    // song's end chunks are full again, as playing may go on.
    const int frames = songLeft > 0 && songLeft < full ? static_cast<int>(songLeft) : full;
    const std::uint32_t bytes = static_cast<std::uint32_t>(frames * channels) * sizeof(float);
    if (chunk.resize(bytes) != bytes)
        return false;
    song.render(chunk.as<float>(), frames, channels);
    rendered += frames;
    chunkChannels = channels;
    chunkFrames = frames;
    chunkRead = 0;
    return true;
}

int PlaySource::render(float* out, int frames, int channels)
{
    lastBlock = frames;
    int done = 0;
    while (done < frames && handedOut + done < limit) {
        // Both counters are 0 after a reset, so the first request renders a chunk.
        if (chunkRead == chunkFrames || chunkChannels != channels) {
            if (!renderChunk(channels))
                break;
        }
        const int n = static_cast<int>(
            std::min<std::int64_t>({frames - done, chunkFrames - chunkRead, limit - handedOut - done}));
        std::memcpy(out + std::size_t(done) * channels, chunk.as<float>() + std::size_t(chunkRead) * channels,
                    std::size_t(n) * channels * sizeof(float));
        done += n;
        chunkRead += n;
    }
    // Past the limit (or without memory for a chunk): silence.
    std::memset(out + std::size_t(done) * channels, 0, std::size_t(frames - done) * channels * sizeof(float));
    // Counts the silence too, so once the limit is passed later blocks skip the loop and are
    // wholly silent.
    handedOut += frames;
    return done;
}

} // namespace cli
