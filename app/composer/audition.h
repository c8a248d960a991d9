#pragma once
// What the output mixes over the song (WaveOutDevice::overlay): the sound file the instrument
// dialog's open dialog plays, and the notes played on the piano keys or a MIDI keyboard, each
// on a voice of its own for as long as its key is held. A voice plays its track's sample as
// the track would play the note (the note's volume times the track's volume and the master
// volume, at the note's pitch); a release stops it at once, as a note's end does. The song's
// own sound is the same with them or without them.
#include "sound/note_cell.h"
#include "sound/sound_source.h"
#include "sound/wave_sample.h"

#include <array>
#include <cstdint>

class Instrument;

class Audition : public SoundSource {
public:
    // Notes held at once; one more takes the voice held longest.
    static constexpr int voiceCount = 16;

    // Every voice and the preview in the output's format.
    bool setFormat(AudioFormat* format) override;
    AudioFormat* getFormat() override { return format; }
    int mix(float* out, int frames, int channels) override;
    float getVolume() override { return 1.0f; }
    void setVolume(float) override {}

    // Starts the note on the instrument's sample at gain masterVolume; returns the voice's
    // ticket for release(), 0 when the instrument has no sample.
    std::uint32_t play(Instrument& instrument, const NoteCell& note, float masterVolume);
    // Stops the voice, unless it has gone to a later note already.
    void release(std::uint32_t ticket);
    // A voice sounds.
    bool sounding();

    // The instrument dialog's preview.
    WaveSample previewed;

private:
    struct Slot {
        WaveSample sample;
        std::uint32_t ticket = 0;
    };
    std::array<Slot, voiceCount> slots;
    AudioFormat* format = nullptr;
    std::uint32_t nextTicket = 1;
};
