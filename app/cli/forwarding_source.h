#pragma once
// A source that stands in front of another and passes every call on to it; the command-line
// tools derive from it to change only what they add (progress, chunked playing).
#include "sound/sound_source.h"

#include <cstdint>

namespace cli {

class ForwardingSource : public SoundSource {
public:
    explicit ForwardingSource(SoundSource& inner) : song(inner) {}

    bool setFormat(AudioFormat* format) override { return song.setFormat(format); }
    AudioFormat* getFormat() override { return song.getFormat(); }
    int mix(float* out, int frames, int channels) override { return song.mix(out, frames, channels); }
    int render(float* out, int frames, int channels) override { return song.render(out, frames, channels); }
    void prepare(int ms) override { song.prepare(ms); }
    int getLength() override { return song.getLength(); }
    int setPosition(int frame) override { return song.setPosition(frame); }
    int getPosition() override { return song.getPosition(); }
    bool setState(PlayState state) override { return song.setState(state); }
    PlayState getState() override { return song.getState(); }
    float getVolume() override { return song.getVolume(); }
    void setVolume(float volume) override { song.setVolume(volume); }
    float getSpeed() override { return song.getSpeed(); }
    void setSpeed(float speed) override { song.setSpeed(speed); }

protected:
    ~ForwardingSource() = default;

    SoundSource& song;
};

} // namespace cli
