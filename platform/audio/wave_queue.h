#pragma once
// The buffers written to one open output, oldest first, and the notices that hand them back.
// Shared by the backends. Not locked: a backend that plays on another thread holds its own lock
// around every call.
#include "platform/audio/wave_out.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// A handle no output of this process has had before.
WaveHandle newWaveHandle();

bool prepareHeader(WaveHeader& header);
// False while the buffer is queued.
bool unprepareHeader(WaveHeader& header);

class WaveQueue {
public:
    WaveQueue(WaveHandle handle, const WaveNotify& notify) : handle(handle), notify(notify) {}
    WaveQueue(const WaveQueue&) = delete;
    WaveQueue& operator=(const WaveQueue&) = delete;

    // Sends a notice to where this output's notices go (WaveNotify). Open and close notices are
    // raised on the thread of the GUI's calls.
    void notice(WaveNotice::Kind kind, WaveHeader* header) const;
    // False unless the buffer is prepared and not queued already.
    bool push(WaveHeader& header);
    // Copies up to bytes of the queued buffers into out, handing back each one used up, and
    // returns how many bytes it copied (fewer when the queue runs dry).
    std::size_t play(std::uint8_t* out, std::size_t bytes);
    // Hands back every queued buffer, oldest first.
    void returnAll();
    bool empty() const { return head == nullptr; }
    // Bytes of the oldest buffer still to play.
    std::size_t oldestBytes() const { return head ? head->bytes - played : 0; }
    std::size_t size() const;

private:
    WaveHeader* popOldest();

    WaveHandle handle;
    WaveNotify notify;
    WaveHeader* head = nullptr;
    WaveHeader* tail = nullptr;
    // Bytes of the oldest buffer already played.
    std::size_t played = 0;
};

} // namespace platform
