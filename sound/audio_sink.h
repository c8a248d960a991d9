#pragma once
// Where rendered sound goes: the real-time output device or the WAV export writer. Both pull
// their source through render in the format they are given.
#include "sound/audio_format.h"

class AudioSink {
public:
    AudioSink() = default;
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    virtual bool setFormat(AudioFormat* format) = 0;
    virtual AudioFormat* getFormat() = 0;
    virtual bool startOutput();
    virtual void stopOutput();

protected:
    ~AudioSink() = default;
};
