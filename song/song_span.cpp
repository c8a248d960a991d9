/*
 * Confines a song to a range of playlist positions and gives length and seeking in frames relative
 * to it. Both setters end in restrict(), which passes the range on to the song.
 */
#include "song/song_span.h"

#include <algorithm>
#include <climits>

namespace {

int saturated(std::int64_t frames) { return static_cast<int>(std::clamp<std::int64_t>(frames, 0, INT_MAX)); }

} // namespace

void SongSpan::restrict()
{
    // With only a tail set, the range becomes explicit here, so whole() no longer holds once last
    // is 0 or more.
    if (whole()) {
        first = 0;
        last = song.getPlaylist().lastUsedColumn();
    }
    song.setPlayedRange(first, last);
}

void SongSpan::setPositions(int from, int to)
{
    first = from;
    last = to;
    restrict();
}

void SongSpan::setTail(std::int32_t frames)
{
    tail = std::max(frames, 0);
    restrict();
}

std::int32_t SongSpan::positionFrames()
{
    if (whole())
        return song.getLength();
    // Both ends count: positions 2 to 4 are 4 - 2 + 1 = 3 pattern lengths, computed in 64 bits
    // before clamping.
    return saturated(std::int64_t(song.getPlayer().getLength()) * (std::int64_t(last) - first + 1));
}

int SongSpan::getLength() { return saturated(std::int64_t(positionFrames()) + tail); }

int SongSpan::setPosition(int frame)
{
    if (whole())
        return song.setPosition(frame);
    return song.setPosition(saturated(std::int64_t(song.getPlayer().getLength()) * first + std::max(frame, 0)));
}

int SongSpan::mixTracks(float* const* outs, int frames, int channels)
{
    return song.getPlayer().mixTracks(outs, frames, channels);
}
