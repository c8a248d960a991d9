#pragma once
// The part of a song a render covers, as the source the WAV writer renders. By default the
// whole song, exactly as the composer's export renders it (its playlist as the loop markers
// lead through it, for as many positions as it has). Or, for the command line: playlist
// positions first to last only, in order; and after the last position, when asked, a tail in
// which the notes still sounding ring out while nothing new starts. Positions are numbered
// from 0, as the playlist holds them.
#include "song/song.h"
#include "sound/sound_source.h"

#include <cstdint>

class SongSpan final : public SoundSource {
public:
    explicit SongSpan(Song& rendered) : song(rendered) {}
    // The song plays its playlist as the composer does again.
    ~SongSpan() { song.setPlayedRange(-1, -1); }

    // Positions first to last (0 ≤ first ≤ last ≤ the song's last used position).
    void setPositions(int first, int last);
    // Frames rendered after the last position.
    void setTail(std::int32_t frames);
    // The frames of the positions, without the tail.
    std::int32_t positionFrames();

    bool setFormat(AudioFormat* format) override { return song.setFormat(format); }
    AudioFormat* getFormat() override { return song.getFormat(); }
    int mix(float* out, int frames, int channels) override { return song.mix(out, frames, channels); }
    int render(float* out, int frames, int channels) override { return song.render(out, frames, channels); }
    // A block with each track into a buffer of its own (PatternPlayer::mixTracks): outs holds
    // one for each of the song's trackCount() tracks.
    int mixTracks(float* const* outs, int frames, int channels);
    int trackCount() { return static_cast<int>(song.getPlayer().getRowCount()); }
    void prepare(int ms) override { song.prepare(ms); }
    // The positions and the tail.
    int getLength() override;
    // Frames from the start of the first position.
    int setPosition(int frame) override;
    bool setState(PlayState state) override { return song.setState(state); }
    PlayState getState() override { return song.getState(); }
    float getVolume() override { return song.getVolume(); }
    void setVolume(float volume) override { song.setVolume(volume); }

private:
    // Whether the song plays its whole playlist as the composer's export does.
    bool whole() const { return last < 0; }
    // Plays only the chosen positions from now on.
    void restrict();

    Song& song;
    int first = 0;
    int last = -1;
    std::int32_t tail = 0;
};
