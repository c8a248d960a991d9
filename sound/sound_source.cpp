/*
 * Gives sources their defaults: silence, length and position 0, speed 1.0, and a play state that
 * is only stored.
 */
#include "sound/sound_source.h"

int SoundSource::mix(float*, int, int) { return 0; }

int SoundSource::render(float* out, int frames, int channels)
{
    // mix adds to what the block holds, so old values would sound again without this.
    SampleBlock{out, frames, channels}.clear();
    return mix(out, frames, channels);
}

void SoundSource::prepare(int) {}
int SoundSource::getLength() { return 0; }
int SoundSource::setPosition(int) { return 0; }
int SoundSource::getPosition() { return 0; }

bool SoundSource::setState(PlayState playState)
{
    state = playState;
    return true;
}

PlayState SoundSource::getState() { return state; }
float SoundSource::getSpeed() { return 1.0f; }
void SoundSource::setSpeed(float) {}

void FileSource::load(const char*) {}
void FileSource::unload() {}
