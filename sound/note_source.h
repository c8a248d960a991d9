#pragma once
// Sources that voices play notes on. A note's volume and pitch become the source's volume and
// speed (playNote); the voice then positions and mixes the source itself.
#include "sound/note_cell.h"
#include "sound/sound_source.h"
#include "sound/wave_sample.h"

class NoteSource : public SoundSource {
public:
    virtual void playNote(const NoteCell& note);
    // What mix(frames, channels) would add, planned (see WaveSample::planMix): the voices mix
    // through plans, so that the export can share the work between threads.
    virtual int planMix(int frames, int channels, MixRun& run) = 0;

protected:
    ~NoteSource() = default;
};

// Passes the sound operations on to another source; playNote sets its volume and speed.
// render stays the base one (clear, then this source's mix, which forwards).
class ForwardingSource : public NoteSource {
public:
    explicit ForwardingSource(SoundSource* target) : wrapped(target) {}

    bool setFormat(AudioFormat* format) override { return wrapped->setFormat(format); }
    AudioFormat* getFormat() override { return wrapped->getFormat(); }
    int mix(float* out, int frames, int channels) override { return wrapped->mix(out, frames, channels); }
    int getLength() override { return wrapped->getLength(); }
    int setPosition(int frame) override { return wrapped->setPosition(frame); }
    int getPosition() override { return wrapped->getPosition(); }
    bool setState(PlayState state) override { return wrapped->setState(state); }
    PlayState getState() override { return wrapped->getState(); }
    float getSpeed() override { return wrapped->getSpeed(); }
    void setSpeed(float speed) override { wrapped->setSpeed(speed); }

    void playNote(const NoteCell& note) override;

protected:
    ~ForwardingSource() = default;

    SoundSource* wrapped;
};

// The sample of one instrument, played note by note. The application loads, unloads and
// configures the embedded WaveSample directly.
class InstrumentSample : public ForwardingSource {
public:
    InstrumentSample() : ForwardingSource(&sample) {}

    float getVolume() override { return sample.getVolume(); }
    void setVolume(float volume) override { sample.setVolume(volume); }
    int planMix(int frames, int channels, MixRun& run) override { return sample.planMix(frames, channels, run); }

    WaveSample sample;
};
