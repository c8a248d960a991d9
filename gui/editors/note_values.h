#pragma once
// The note panel's own four values and how they stand for a note cell (NoteCell), both ways,
// with the texts the panel shows for them. Volumes and lengths are slider positions 0 ... 1:
// volume 1.0 is a cell volume of 1.2 (120 %), length 1.0 is 64 steps. Pitch is a semitone on
// an octave: pitch 1.0 is C of octave index 4, shown as octave 5.
#include "core/text_buffer.h"
#include "sound/note_cell.h"

#include <cstdint>

struct NoteValues {
    static constexpr std::int32_t octaves = 8;
    static constexpr std::int32_t semitones = 12;

    // Negative: the cell holds no note.
    float volume = 1.0f;
    // 0.0: the whole sample.
    float length = 0.0f;
    std::int32_t note = 0;
    std::int32_t octave = 4;

    bool holdsNote() const { return volume >= 0.0f; }
};

// What the panel shows for a cell. A pitch outside the eight octaves (only a file can hold
// one) shows as the nearest end of the keyboard.
NoteValues noteValuesOf(const NoteCell& cell);
NoteCell noteCellOf(const NoteValues& values);

// "C", "C#", ... "B"; semitone 0 to 11.
const char* noteName(std::int32_t semitone);

// The panel's four lines: "Note: F#", "Octave: 5", "Volume: 120%", "Lenght: 16" ("inf" for
// the whole sample).
enum class NoteLine { Note, Octave, Volume, Length };
void describeNote(const NoteValues& values, NoteLine line, TextSink& out);
