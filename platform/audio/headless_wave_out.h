#pragma once
// Wave output without a sound card: buffers are played when a test (or a tool) says so, and
// what was played is kept, value for value, for the test to listen to.
#include "platform/audio/wave_out.h"
#include "platform/audio/wave_queue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class HeadlessWaveOut : public WaveOut {
public:
    WaveHandle open(const WaveFormat& format, const WaveNotify& notify) override;
    bool prepare(WaveHandle handle, WaveHeader& header) override;
    bool unprepare(WaveHandle handle, WaveHeader& header) override;
    bool write(WaveHandle handle, WaveHeader& header) override;
    bool pause(WaveHandle handle) override;
    bool reset(WaveHandle handle) override;
    bool close(WaveHandle handle) override;
    // Plays the oldest queued buffer, as a device does in the time it takes.
    void waitDone(WaveHandle handle, std::uint32_t ms) override;

    // Plays the oldest queued buffer of the output opened last to its end: its values are
    // added to played and its done notice is raised now. False when nothing is queued or the
    // output is paused.
    bool playBuffer();
    // Buffers queued on the output opened last.
    std::size_t queued() const;
    bool isOpen() const { return !streams.empty(); }
    bool isPaused() const;

    // Every value played, in order, as the speaker received it.
    std::vector<std::int16_t> played;
    // The format of the output opened last.
    WaveFormat lastFormat;
    int opened = 0;
    // Make the next opens, prepares or closes fail (no device, a driver in trouble).
    bool refuseOpen = false;
    bool refusePrepare = false;
    bool refuseClose = false;

private:
    struct Stream {
        Stream(WaveHandle handle, const WaveNotify& notify) : handle(handle), queue(handle, notify) {}
        WaveHandle handle;
        WaveQueue queue;
        bool paused = false;
    };
    Stream* find(WaveHandle handle) const;

    std::vector<std::unique_ptr<Stream>> streams;
};

} // namespace platform
