#pragma once
// The computer keyboard as a piano, by the keys' places (platform::keypos), so that every
// layout plays the same shape. Named as on a US keyboard: the lower row Z S X D C V G B H N J M
// is C C# D D# E F F# G G# A A# B of the note panel's octave, the upper row Q 2 W 3 E R 5 T 6
// Y 7 U the same notes an octave higher.
//
// Notes are numbered as MIDI numbers them: 60 is C of octave 5 as the note panel shows it
// (octave index 4, the sample's own pitch), one a semitone; the panel's eight octaves hold
// 12 to 107.
#include "sound/note_cell.h"

#include <cstdint>

namespace piano {

constexpr int lowestNote = 12;
constexpr int highestNote = 107;
// The note of the sample's own pitch.
constexpr int middleC = 60;

// The semitone above the lower row's C that the key at this place plays (0 to 23); -1 for a
// key that is no piano key.
int keyOffset(std::uint32_t position);
// The note the key at this place plays with the lower row on octave index octave (0 to 7, the
// panel's octave 1 to 8); -1 for a key that is no piano key or a note beyond the eight octaves.
int keyNote(std::uint32_t position, int octave);
bool playable(int note);
// The note as a cell: its pitch as the note panel makes it (note_values.h), the volume and
// length of like (the note a new note copies).
NoteCell noteCell(int note, const NoteCell& like);

} // namespace piano
