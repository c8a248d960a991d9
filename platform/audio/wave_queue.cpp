/*
 * Keeps an output's written buffers as a list linked through the headers themselves, so nothing is
 * allocated and a header must stay in place until it is handed back. push appends at the tail;
 * play and returnAll remove from the head through popOldest and raise a done notice for each
 * buffer.
 */
#include "platform/audio/wave_queue.h"

#include "platform/audio/gui_notices.h"
#include "platform/services.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

WaveHandle newWaveHandle()
{
    static std::atomic<WaveHandle> last{0};
    // The first handle is 1, which leaves 0 to mean none; the atomic keeps simultaneous callers
    // from getting the same number.
    return ++last;
}

bool prepareHeader(WaveHeader& header)
{
    if (!header.data || header.bytes == 0)
        return false;
    header.flags |= waveflag::Prepared;
    return true;
}

bool unprepareHeader(WaveHeader& header)
{
    if (header.flags & waveflag::InQueue)
        return false;
    header.flags &= ~waveflag::Prepared;
    return true;
}

void WaveQueue::notice(WaveNotice::Kind kind, WaveHeader* header) const
{
    if (notify.proc && notify.thread == NoticeThread::Raising) {
        notify.proc(notify.instance, {kind, handle, header, services().tickCount()});
        return;
    }
    // The hook's entry is made or marked before the message is posted, so the open message finds
    // its procedure and what is still queued at closing is dropped.
    if (notify.proc && kind == WaveNotice::Kind::Open)
        guiNoticesOpened(handle, notify);
    else if (notify.proc && kind == WaveNotice::Kind::Close)
        guiNoticesClosing(handle);
    const std::uint32_t id = kind == WaveNotice::Kind::Open    ? msg::WaveOpen
                             : kind == WaveNotice::Kind::Close ? msg::WaveClose
                                                               : msg::WaveDone;
    services().postMessage(Message{id, handle, reinterpret_cast<std::intptr_t>(header)});
}

bool WaveQueue::push(WaveHeader& header)
{
    // Queuing a header twice would overwrite its next pointer and break the list.
    if (!(header.flags & waveflag::Prepared) || (header.flags & waveflag::InQueue))
        return false;
    header.flags = (header.flags & ~waveflag::Done) | waveflag::InQueue;
    header.next = nullptr;
    if (tail)
        tail->next = &header;
    else
        head = &header;
    tail = &header;
    return true;
}

WaveHeader* WaveQueue::popOldest()
{
    WaveHeader* oldest = head;
    if (!oldest)
        return nullptr;
    head = oldest->next;
    if (!head)
        tail = nullptr;
    oldest->next = nullptr;
    oldest->flags = (oldest->flags & ~waveflag::InQueue) | waveflag::Done;
    // The count belongs to the head buffer, so it restarts with the new one.
    played = 0;
    return oldest;
}

std::size_t WaveQueue::play(std::uint8_t* out, std::size_t bytes)
{
    std::size_t copied = 0;
    while (head && copied < bytes) {
        // With 3000-byte buffers and 4096 bytes wanted, the first pass copies 3000 and hands that
        // buffer back, and the second copies 1096. played stays at 1096, so the next call resumes
        // there with 1904 left.
        const std::size_t n = std::min<std::size_t>(bytes - copied, head->bytes - played);
        std::memcpy(out + copied, static_cast<const std::uint8_t*>(head->data) + played, n);
        copied += n;
        played += n;
        // The buffer is unlinked before its notice is raised, so the procedure may push the same
        // header again, and the loop goes on with it if room is left.
        if (played == head->bytes)
            notice(WaveNotice::Kind::Done, popOldest());
    }
    return copied;
}

void WaveQueue::returnAll()
{
    // Ends only once the queue is empty, so a procedure called directly must not keep writing
    // buffers during a reset.
    while (WaveHeader* oldest = popOldest())
        notice(WaveNotice::Kind::Done, oldest);
}

std::size_t WaveQueue::size() const
{
    std::size_t n = 0;
    for (const WaveHeader* h = head; h; h = h->next)
        ++n;
    return n;
}

} // namespace platform
