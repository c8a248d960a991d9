/*
 * Applies a note's volume and pitch and leaves its length unused.
 */
#include "sound/note_source.h"

void NoteSource::playNote(const NoteCell&) {}

void ForwardingSource::playNote(const NoteCell& note)
{
    wrapped->setVolume(note.volume);
    wrapped->setSpeed(note.pitch);
}
