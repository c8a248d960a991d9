#pragma once
// What velotune play puts between the song and the sound card: a source that renders the song
// exactly as the WAV export does, for a given number of frames and then silence, and the
// output device with its meters kept for the terminal.
#include "app/cli/forwarding_source.h"
#include "core/mem_block.h"
#include "sound/output/wave_out_device.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <utility>

namespace cli {

// The song's sound depends on where its blocks begin (each block restarts the mixers' position
// arithmetic), so the song is rendered here in the export's chunks, the last one cut at the
// song's length as the export cuts it, and handed out in whatever blocks the device asks for.
// Everything else goes to the song.
class PlaySource final : public ForwardingSource {
public:
    // frames: how much is played; after that, silence.
    PlaySource(SoundSource& rendered, std::int64_t frames);
    ~PlaySource() = default;

    int render(float* out, int frames, int channels) override;
    // Also drops what was rendered ahead.
    void prepare(int ms) override;
    int setPosition(int frame) override;

    // Frames of the last block handed out: what one buffer of the device holds.
    int blockFrames() const { return lastBlock; }
    std::int64_t frameLimit() const { return limit; }

private:
    // Renders the song's next chunk; false when the chunk buffer cannot be had.
    bool renderChunk(int channels);

    std::int64_t limit;
    // Frames of the song rendered so far, and handed out so far.
    std::int64_t rendered = 0;
    std::int64_t handedOut = 0;
    // The chunk rendered last and the frames of it not yet handed out.
    MemBlock chunk{64};
    int chunkChannels = 0;
    int chunkFrames = 0;
    int chunkRead = 0;
    int lastBlock = 0;
};

// What the meters show of one buffer.
struct BufferMeters {
    float left = 0.0f; // peaks, 1.0 = full scale
    float right = 0.0f;
    float load = 0.0f; // render time against the buffer's length
    bool clipped = false;
};

// The device, with the values its meters would show for each buffer. The device renders a
// buffer ahead of the one playing (two at the start), so each buffer's values wait here until
// its done notice says it was heard.
class MeteredOutput final : public WaveOutDevice {
public:
    void showLevels(float left, float right) override
    {
        queued.push_back({left, right, 0.0f, std::fmax(left, right) >= 1.0f});
    }
    void showLoad(float value) override
    {
        if (!queued.empty())
            queued.back().load = value;
    }
    void bufferDone() override { ++done; }
    // How many buffers were heard since the last call.
    int takeDone() { return std::exchange(done, 0); }
    // The values of the oldest buffer not yet heard, which a done notice has just ended.
    BufferMeters takeHeard()
    {
        if (queued.empty())
            return {};
        const BufferMeters heard = queued.front();
        queued.pop_front();
        return heard;
    }

private:
    std::deque<BufferMeters> queued;
    int done = 0;
};

} // namespace cli
