#pragma once
// One track's instrument: a voice playing its own sample.
#include "sound/note_source.h"
#include "sound/voice.h"
#include "sound/wave_sample.h"

class Instrument : public Voice {
public:
    Instrument() : Voice(&noteSource) {}

    // What the track's player uses as the track's source.
    InstrumentSample& instrumentSample() { return noteSource; }
    // The sample the application loads, unloads and configures.
    WaveSample& sample() { return noteSource.sample; }

private:
    InstrumentSample noteSource;
};
