/*
 * Keeps a pool of voices and tells them apart by ticket. play() puts a note on a slot and returns
 * that slot's new ticket, and release() stops the slot still holding it. mix() passes the caller's
 * buffer to whatever is playing, the preview first. setFormat() has to come before play(), which
 * gives the stored format to the voice again.
 */
#include "app/composer/audition.h"

#include "sound/instrument.h"

#include <algorithm>

bool Audition::setFormat(AudioFormat* audioFormat)
{
    format = audioFormat;
    for (Slot& slot : slots) {
        slot.sample.stop();
        slot.sample.setFormat(audioFormat);
    }
    return previewed.setFormat(audioFormat);
}

int Audition::mix(float* out, int frames, int channels)
{
    int mixed = 0;
    if (previewed.playing())
        mixed |= previewed.mix(out, frames, channels);
    for (Slot& slot : slots)
        if (slot.sample.playing())
            mixed |= slot.sample.mix(out, frames, channels);
    return mixed;
}

std::uint32_t Audition::play(Instrument& instrument, const NoteCell& note, float masterVolume)
{
    const WaveSample& source = instrument.sample();
    if (source.frameCount() <= 0)
        return 0;
    // A free voice, else the one given out first (tickets grow).
    Slot* slot = &slots[0];
    // With all slots busy on tickets 5 to 20, the slot with 5 is taken. Its late release then
    // matches no slot and leaves the new note sounding.
    for (Slot& candidate : slots) {
        if (!candidate.sample.playing()) {
            slot = &candidate;
            break;
        }
        if (candidate.ticket < slot->ticket)
            slot = &candidate;
    }
    slot->sample.stop();
    slot->sample.setFormat(format);
    slot->sample.setInterpolation(source.getInterpolation());
    slot->sample.adopt(source.shared());
    // As the track's voice plays a note (Voice::playPending, PatternPlayer::mix).
    slot->sample.setVolume(masterVolume * note.volume * *instrument.volumeRef());
    slot->sample.setSpeed(note.pitch);
    slot->sample.setPosition(0);
    slot->sample.start();
    slot->ticket = nextTicket++;
    return slot->ticket;
}

void Audition::release(std::uint32_t ticket)
{
    // Ticket 0 stands for no voice: an unused slot holds it and play() returns it for an empty
    // sample.
    for (Slot& slot : slots)
        if (ticket != 0 && slot.ticket == ticket)
            slot.sample.stop();
}

bool Audition::sounding()
{
    return std::any_of(slots.begin(), slots.end(), [](Slot& slot) { return slot.sample.playing(); });
}
