/*
 * Plays queued buffers through one SDL audio device per open output. Calls find their Stream in
 * the registry, then change its queue under the device's lock, while SDL's audio thread drains
 * that queue in fill. The registry mutex is never held while taking a device lock or closing a
 * device: a notice procedure on the audio thread holds the device lock when it calls write, which
 * needs the registry, and the opposite order could deadlock.
 */
#include "platform/audio/sdl_wave_out.h"

#include "platform/audio/wave_queue.h"
#include "platform/services.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

// SDL's callback holds a bare pointer to this object, so it must outlive the device; close and the
// destructor each keep a shared_ptr until SDL_CloseAudioDevice has returned.
struct SdlWaveOut::Stream {
    Stream(WaveHandle handle, const WaveNotify& notify) : handle(handle), queue(handle, notify) {}

    // SDL's audio thread, under the device's lock: the queued buffers, then silence when
    // they run dry.
    static void SDLCALL fill(void* self, Uint8* out, int bytes)
    {
        auto* stream = static_cast<Stream*>(self);
        const std::size_t copied = stream->queue.play(out, static_cast<std::size_t>(bytes));
        // Zero is silence for signed 16-bit samples. If 4096 bytes are asked for and 1000 were
        // queued, the last 3096 are cleared; with a full copy the length is 0.
        std::memset(out + copied, 0, static_cast<std::size_t>(bytes) - copied);
    }

    WaveHandle handle;
    WaveQueue queue;
    SDL_AudioDeviceID device = 0;
    // Playing starts with the first buffer written, unless paused before.
    bool started = false;
    bool paused = false;
};

namespace {
// Holds SDL's lock of one device: the audio callback does not run meanwhile.
class DeviceLock {
public:
    // SDL lets the thread that holds this lock take it again, which write relies on when a notice
    // procedure calls it from inside fill.
    explicit DeviceLock(SDL_AudioDeviceID device) : device(device) { SDL_LockAudioDevice(device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device;
};
} // namespace

int SdlWaveOut::devicePeriod(std::uint32_t rate)
{
    // The largest power of two up to 25 ms.
    int frames = 64;
    // 25 ms is a fortieth of a second, hence the 40. At 44100, 1024 * 40 = 40960 still fits and
    // 2048 * 40 = 81920 does not, so the result is 1024 frames, about 23 ms. Rates below 5120 get
    // the minimum of 64, which can last longer than 25 ms.
    while (static_cast<std::uint32_t>(frames * 2) * 40 <= rate)
        frames *= 2;
    return frames;
}

SdlWaveOut::~SdlWaveOut()
{
    std::vector<std::shared_ptr<Stream>> open;
    {
        std::lock_guard lock(registry);
        // Emptied under the mutex but closed outside it, because closing waits for the audio
        // thread, which may itself be waiting for the registry in find.
        open.swap(streams);
    }
    for (auto& stream : open)
        SDL_CloseAudioDevice(stream->device);
    // SDL counts the starts of a subsystem, so only the start made here is undone, and after the
    // devices are closed.
    if (audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWaveOut::startAudio()
{
    // A failed start is not remembered: the next open tries again.
    if (!audioStarted)
        audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioStarted;
}

std::shared_ptr<SdlWaveOut::Stream> SdlWaveOut::find(WaveHandle handle)
{
    std::lock_guard lock(registry);
    // Returns a shared_ptr copy, so the stream outlives the mutex and stays alive for the caller
    // even if close removes it from the list.
    for (const auto& stream : streams)
        if (stream->handle == handle)
            return stream;
    return nullptr;
}

WaveHandle SdlWaveOut::open(const WaveFormat& format, const WaveNotify& notify)
{
    if (format.formatTag != 1 || format.bitsPerSample != 16 || format.channels == 0 || format.rate == 0)
        return 0;
    auto stream = std::make_shared<Stream>(newWaveHandle(), notify);
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.rate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = static_cast<Uint16>(devicePeriod(format.rate));
    want.callback = &Stream::fill;
    want.userdata = stream.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware plays; the callback always sees this format.
    if (startAudio())
        stream->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL's device ids start above 0, so 0 here means that either the audio start or the opening
    // failed. The stream is then dropped without a notice.
    if (!stream->device) {
        failure = SDL_GetError();
        // The debug output gets only the first failure, while failure is replaced each time.
        if (!failureShown) {
            failureShown = true;
            const std::string note = std::string("velotune: no sound output (") + SDL_GetError() + ")\n";
            services().debugOutput(note.c_str());
        }
        return 0;
    }
    {
        std::lock_guard lock(registry);
        streams.push_back(stream);
    }
    stream->queue.notice(WaveNotice::Kind::Open, nullptr);
    return stream->handle;
}

bool SdlWaveOut::prepare(WaveHandle handle, WaveHeader& header)
{
    auto stream = find(handle);
    if (!stream)
        return false;
    DeviceLock lock(stream->device);
    return prepareHeader(header);
}

bool SdlWaveOut::unprepare(WaveHandle handle, WaveHeader& header)
{
    auto stream = find(handle);
    if (!stream)
        return false;
    DeviceLock lock(stream->device);
    return unprepareHeader(header);
}

bool SdlWaveOut::write(WaveHandle handle, WaveHeader& header)
{
    auto stream = find(handle);
    if (!stream)
        return false;
    DeviceLock lock(stream->device);
    if (!stream->queue.push(header))
        return false;
    // SDL opens a device paused, so fill does not run until this first write releases it, with a
    // buffer already queued.
    if (!stream->started && !stream->paused) {
        stream->started = true;
        SDL_PauseAudioDevice(stream->device, 0);
    }
    return true;
}

bool SdlWaveOut::pause(WaveHandle handle)
{
    auto stream = find(handle);
    if (!stream)
        return false;
    DeviceLock lock(stream->device);
    stream->paused = true;
    SDL_PauseAudioDevice(stream->device, 1);
    return true;
}

bool SdlWaveOut::reset(WaveHandle handle)
{
    auto stream = find(handle);
    if (!stream)
        return false;
    DeviceLock lock(stream->device);
    // The device keeps running and fill supplies silence. Procedures called directly run here on
    // the caller's thread, with the device lock held.
    stream->queue.returnAll();
    return true;
}

bool SdlWaveOut::close(WaveHandle handle)
{
    auto stream = find(handle);
    if (!stream)
        return false;
    {
        // The audio thread removes buffers, so emptiness is tested under its lock. The lock must
        // be released before the device is closed, as a callback still waiting for it could not
        // finish.
        DeviceLock lock(stream->device);
        if (!stream->queue.empty())
            return false;
    }
    {
        std::lock_guard lock(registry);
        std::erase(streams, stream);
    }
    // Waits for the audio thread to end; no buffer is queued, so it raises no more notices.
    SDL_CloseAudioDevice(stream->device);
    // The handle can no longer be found by now; the local shared_ptr keeps the queue alive for
    // this last notice.
    stream->queue.notice(WaveNotice::Kind::Close, nullptr);
    return true;
}

void SdlWaveOut::waitDone(WaveHandle, std::uint32_t ms) { SDL_Delay(ms); }

} // namespace platform
