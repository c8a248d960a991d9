#include "sound/sound_source.h"

int SoundSource::mix(float*, int, int) { return 0; }

int SoundSource::render(float* out, int frames, int channels)
{
    SampleBlock{out, frames, channels}.clear();
    return mix(out, frames, channels);
}

void SoundSource::prepare(int) {}
int SoundSource::getLength() { return 0; }
int SoundSource::setPosition(int) { return 0; }
int SoundSource::getPosition() { return 0; }

bool SoundSource::setState(std::uint32_t state)
{
    flags = state;
    return true;
}

std::uint32_t SoundSource::getState() { return flags; }
float SoundSource::getSpeed() { return 1.0f; }
void SoundSource::setSpeed(float) {}

void FileSource::load(const char*) {}
void FileSource::unload() {}
