/*
 * Simulates wave outputs in memory: each open output is a Stream with its own queue, and time
 * passes only when playBuffer or waitDone is called. Calls that take a handle look the stream up
 * and fail if it is gone, except waitDone, which plays the output opened last whichever handle it
 * gets. The refuse flags are tested before any state changes.
 */
#include "platform/audio/headless_wave_out.h"


#include <algorithm>

namespace platform {

HeadlessWaveOut::Stream* HeadlessWaveOut::find(WaveHandle handle) const
{
    for (const auto& s : streams)
        if (s->handle == handle)
            return s.get();
    return nullptr;
}

WaveHandle HeadlessWaveOut::open(const WaveFormat& format, const WaveNotify& notify)
{
    if (refuseOpen || format.formatTag != 1 || format.bitsPerSample != 16 || format.channels == 0)
        return 0;
    lastFormat = format;
    ++opened;
    // Streams are held by pointer because a WaveQueue cannot be copied or moved, and so that
    // pointers from find stay valid when the vector grows.
    streams.push_back(std::make_unique<Stream>(newWaveHandle(), notify));
    streams.back()->queue.notice(WaveNotice::Kind::Open, nullptr);
    return streams.back()->handle;
}

bool HeadlessWaveOut::prepare(WaveHandle handle, WaveHeader& header)
{
    return !refusePrepare && find(handle) && prepareHeader(header);
}

bool HeadlessWaveOut::unprepare(WaveHandle handle, WaveHeader& header)
{
    return !refuseClose && find(handle) && unprepareHeader(header);
}

bool HeadlessWaveOut::write(WaveHandle handle, WaveHeader& header)
{
    Stream* s = find(handle);
    return s && s->queue.push(header);
}

bool HeadlessWaveOut::pause(WaveHandle handle)
{
    Stream* s = find(handle);
    if (!s)
        return false;
    s->paused = true;
    return true;
}

bool HeadlessWaveOut::reset(WaveHandle handle)
{
    Stream* s = find(handle);
    if (!s)
        return false;
    s->queue.returnAll();
    return true;
}

bool HeadlessWaveOut::close(WaveHandle handle)
{
    Stream* s = find(handle);
    if (refuseClose || !s || !s->queue.empty())
        return false;
    // Raised while the stream still exists, since its queue holds the handle and the procedure to
    // call.
    s->queue.notice(WaveNotice::Kind::Close, nullptr);
    // Matched by handle, not by position: a procedure called by the notice may have opened another
    // output meanwhile.
    std::erase_if(streams, [handle](const auto& each) { return each->handle == handle; });
    return true;
}

void HeadlessWaveOut::waitDone(WaveHandle, std::uint32_t) { playBuffer(); }

bool HeadlessWaveOut::playBuffer()
{
    if (streams.empty() || streams.back()->paused || streams.back()->queue.empty())
        return false;
    WaveQueue& queue = streams.back()->queue;
    // Peek at the oldest buffer's values before it is handed back (and maybe refilled).
    std::vector<std::int16_t> values(queue.oldestBytes() / sizeof(std::int16_t));
    // Asks for just what the oldest buffer has left, so a buffer written by the done notice's
    // procedure waits for the next call.
    queue.play(reinterpret_cast<std::uint8_t*>(values.data()), values.size() * sizeof(std::int16_t));
    // Added after the done notice, so a procedure called directly by it does not yet see these
    // values in played.
    played.insert(played.end(), values.begin(), values.end());
    return true;
}

std::size_t HeadlessWaveOut::queued() const { return streams.empty() ? 0 : streams.back()->queue.size(); }

bool HeadlessWaveOut::isPaused() const { return !streams.empty() && streams.back()->paused; }

} // namespace platform
