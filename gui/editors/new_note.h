#pragma once
// The note a new note copies: the pitch, volume and length of the note last entered or edited
// in the pattern editor (a stroke, the note panel, a keyboard note). At first it is C5 (the
// sample's own pitch), 100 % and the whole sample, the note every new note was before.
#include "sound/note_cell.h"

class NewNoteTemplate {
public:
    static constexpr NoteCell firstNote{1.0f, 1.0f, 0};

    const NoteCell& note() const { return last; }
    // A cell that holds no note leaves the template as it is.
    void remember(const NoteCell& note)
    {
        if (note.holdsNote())
            last = note;
    }

private:
    NoteCell last = firstNote;
};
