#pragma once
// Every producer of sound (sample, pattern player, song) is a SoundSource: it mixes itself into
// a block of float frames in the output format. Owners keep sources as members and link them
// by plain pointers, so the destructor is not virtual.
#include "sound/audio_format.h"

#include <cstdint>

// Whether a source produces sound when mixed.
enum class PlayState { Stopped, Playing };

class SoundSource {
public:

    SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    virtual bool setFormat(AudioFormat* format) = 0;
    virtual AudioFormat* getFormat() = 0;
    // Adds frames × channels values into out; returns 0 when nothing was to be played.
    virtual int mix(float* out, int frames, int channels);
    // Clears frames × channels values of out, then mixes into them.
    virtual int render(float* out, int frames, int channels);
    // Told the output buffer length in milliseconds whenever it changes.
    virtual void prepare(int ms);
    // Lengths and positions are counted in output frames.
    virtual int getLength();
    virtual int setPosition(int frame);
    virtual int getPosition();
    virtual bool setState(PlayState state);
    virtual PlayState getState();
    virtual float getVolume() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float getSpeed();
    virtual void setSpeed(float speed);

    void start() { setState(PlayState::Playing); }
    void stop() { setState(PlayState::Stopped); }
    bool playing() { return getState() == PlayState::Playing; }

    // The name shown for the source; null when it has none.
    const char* getDisplayName() const { return displayName; }

protected:
    ~SoundSource() = default;

    const char* displayName = nullptr;
    PlayState state = PlayState::Stopped;
};

// A source whose sound comes from a file.
class FileSource : public SoundSource {
public:
    // No caller looks at a result: success shows in the source's length.
    virtual void load(const char* path);
    virtual void unload();

protected:
    ~FileSource() = default;
};
