#pragma once
// Wave output through SDL's audio device. SDL's audio thread takes the queued buffers in its
// callback; when one is used up it is handed back with its done notice, posted to the GUI
// thread's queue (or given to the notice function on the audio thread). Everything that
// touches a queue holds SDL's lock of that device, which the callback runs under.
// The device period (about 23 ms, a power of two in frames) is independent of the buffers the
// program writes: SDL's dummy driver keeps real-time pace only with a power-of-two period.
#include "platform/audio/wave_out.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SdlWaveOut : public WaveOut {
public:
    SdlWaveOut() = default;
    SdlWaveOut(const SdlWaveOut&) = delete;
    SdlWaveOut& operator=(const SdlWaveOut&) = delete;
    // Closes what is still open and leaves SDL's audio as it found it.
    ~SdlWaveOut();

    // Without a sound card it fails and says why on the debug output (the first time).
    WaveHandle open(const WaveFormat& format, const WaveNotify& notify) override;
    bool prepare(WaveHandle handle, WaveHeader& header) override;
    bool unprepare(WaveHandle handle, WaveHeader& header) override;
    bool write(WaveHandle handle, WaveHeader& header) override;
    bool pause(WaveHandle handle) override;
    bool reset(WaveHandle handle) override;
    bool close(WaveHandle handle) override;
    void waitDone(WaveHandle handle, std::uint32_t ms) override;

    // Why the last open failed, in SDL's words; empty when none did.
    const std::string& whyNotOpened() const { return failure; }

    // Frames SDL's callback asks for at once, at a rate.
    static int devicePeriod(std::uint32_t rate);

private:
    struct Stream;
    std::shared_ptr<Stream> find(WaveHandle handle);
    bool startAudio();

    // Open streams; the audio thread looks handles up here too (write from a notice function).
    std::mutex registry;
    std::vector<std::shared_ptr<Stream>> streams;
    bool audioStarted = false;
    bool failureShown = false;
    std::string failure;
};

} // namespace platform
