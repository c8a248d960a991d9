#pragma once
// The composer as an instrument: the piano keys of the computer keyboard (piano_keyboard.h)
// and the notes of a MIDI keyboard play the pattern editor's cursor row's track while they are
// held (the player's audition), and the note panel shows the note played. A key's auto-repeat
// plays nothing again.
//
// The notes a key plays take the volume and length a new note takes (the pattern editor's
// new-note template); a MIDI note its velocity v as the volume v / 127.
//
// Record (Edit > Record) writes each note played as well. With the song stopped a note goes
// into the cursor cell and the cursor moves one step right, wrapping at the pattern's end; each
// note is one undo step. With the song playing it goes into the step playing in the pattern in
// view, or the next one when it comes in the second half of a step (wrapping), and playback
// goes on untouched; the notes of one take are one undo step, which closes when record is
// switched off or playback stops.
#include "sound/note_cell.h"

#include <cstdint>
#include <vector>

class PatternEditor;
class PatternPlayer;
class Player;

class LiveInput {
public:
    LiveInput(Player& player, PatternEditor& editor, PatternPlayer& sequence)
        : player(player), editor(editor), sequence(sequence)
    {
    }

    // A key of the window in the pattern view; true when it is a piano key (taken, also its
    // repeats and a note beyond the panel's octaves).
    bool keyDown(std::uint32_t position, bool repeat);
    bool keyUp(std::uint32_t position);
    // A MIDI note (its number; 60 is C5) pressed with velocity 1 to 127, or let go.
    void midiNoteOn(int note, int velocity);
    void midiNoteOff(int note);

    void setRecording(bool on);
    bool recording() const { return recordOn; }
    // A take is being recorded: its notes wait to become one undo step. False (and the take
    // closed) once record is off or the song stopped.
    bool takeOpen();

private:
    struct Held {
        // The key's place (1 to 255), or 256 + the MIDI note.
        std::uint32_t source;
        std::uint32_t ticket;
    };
    static constexpr std::uint32_t midiSource = 256;

    void press(std::uint32_t source, int note, const NoteCell& cell);
    // Record: the note written where it belongs.
    void write(const NoteCell& cell);
    bool songPlaying() const;
    void release(std::uint32_t source);
    bool held(std::uint32_t source) const;
    // The note a new note copies.
    NoteCell templateNote() const;

    Player& player;
    PatternEditor& editor;
    PatternPlayer& sequence;
    bool recordOn = false;
    bool take = false;
    std::vector<Held> notes;
    // The lower row's octave index: the note panel's octave, unless the panel shows a note the
    // keys played themselves (then the octave stays as it was, so that the upper row does not
    // move the keyboard up).
    int octave = 4;
    int lastPlayed = -1;
};
