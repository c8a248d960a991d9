/*
 * Turns key and MIDI events into held notes. Both kinds of press end in `press`, which plays the
 * note on the cursor row's track, writes it when record is on and leaves an entry in `notes`;
 * `release` finds that entry by its source and gives its ticket back to the player. The flag
 * `take` is set by a write during playback and falls when record goes off or when `takeOpen` finds
 * the song stopped.
 */
#include "app/composer/live_input.h"

#include "app/composer/piano_keyboard.h"
#include "app/composer/player.h"
#include "app/session/transcript.h"
#include "gui/editors/pattern_editor.h"
#include "song/pattern_player.h"

#include <algorithm>

NoteCell LiveInput::templateNote() const { return editor.newNote(); }

void LiveInput::setRecording(bool on)
{
    recordOn = on;
    take = take && on;
    transcript().say("record %s", on ? "on" : "off");
}

bool LiveInput::takeOpen()
{
    // A take found closed here stays closed when playback starts again; the next recorded note
    // opens a new one.
    take = take && recordOn && songPlaying();
    return take;
}

bool LiveInput::songPlaying() const
{
    return sequence.playing();
}

void LiveInput::write(const NoteCell& cell)
{
    const GridEditor::Cell at = editor.cursor();
    const std::int32_t columns = editor.columnCount();
    // With no columns the modulo below would divide by zero.
    if (columns <= 0 || at.row < 0)
        return;
    if (!songPlaying()) {
        editor.enterNote(at.column, at.row, cell);
        editor.setCursor((at.column + 1) % columns, at.row);
        transcript().say("note written at step %d", at.column + 1);
        return;
    }
    // The step playing, or the next one from its middle on.
    const double step = sequence.getPlayingStep() + 0.5;
    // In a pattern of 16 columns, 15.4 becomes 15.9 and gives column 15, while 15.6 becomes 16.1
    // and wraps to column 0.
    const std::int32_t column = static_cast<std::int32_t>(static_cast<std::int64_t>(step) % columns);
    take = true;
    editor.enterNote(column, at.row, cell);
    transcript().say("note recorded at step %d", column + 1);
}

bool LiveInput::keyDown(std::uint32_t position, bool repeat)
{
    if (piano::keyOffset(position) < 0)
        return false;
    // A held key's repeats (and a second press the platform did not mark) play nothing.
    if (repeat || held(position))
        return true;
    // The octave changes only while nothing is held, so a chord stays on one keyboard. A panel
    // showing octave index 3, note 9 stands for 12 + 36 + 9 = 57; if 57 was the last note played,
    // the octave stays.
    if (notes.empty()) {
        const NoteValues& shown = editor.notePanel().values();
        const int shownNote = piano::lowestNote + shown.octave * NoteValues::semitones + shown.note;
        if (shown.holdsNote() && shownNote != lastPlayed)
            octave = shown.octave;
    }
    // On octave index 7 the upper row starts at 12 + 84 + 12 = 108, above the highest note 107, so
    // its keys play nothing.
    const int note = piano::keyNote(position, octave);
    if (note < 0)
        return true;
    press(position, note, piano::noteCell(note, templateNote()));
    return true;
}

bool LiveInput::keyUp(std::uint32_t position)
{
    if (piano::keyOffset(position) < 0)
        return false;
    release(position);
    return true;
}

void LiveInput::midiNoteOn(int note, int velocity)
{
    if (!piano::playable(note) || velocity <= 0)
        return;
    const std::uint32_t source = midiSource + static_cast<std::uint32_t>(note);
    // A second note-on of a note still held starts it again.
    release(source);
    NoteCell cell = piano::noteCell(note, templateNote());
    cell.volume = static_cast<float>(velocity) / 127.0f;
    press(source, note, cell);
}

void LiveInput::midiNoteOff(int note)
{
    if (piano::playable(note))
        release(midiSource + static_cast<std::uint32_t>(note));
}

void LiveInput::press(std::uint32_t source, int note, const NoteCell& cell)
{
    const std::int32_t track = editor.dataRow(editor.cursor().row);
    if (track < 0)
        return;
    lastPlayed = note;
    if (recordOn)
        write(cell);
    editor.notePanel().setFromCell(cell);
    editor.notePanel().invalidate(editor.notePanel().getRect());
    const NoteValues values = noteValuesOf(cell);
    transcript().say("note %s%d on track %d at %d%%", noteName(values.note), values.octave + 1, track + 1,
                     static_cast<int>(cell.volume * 100.0f + 0.5f));
    // A ticket of 0 (a track without a sample) is stored too, so that `held` still recognises the
    // key.
    notes.push_back({source, player.playNote(static_cast<std::uint32_t>(track), cell)});
}

void LiveInput::release(std::uint32_t source)
{
    const auto found = std::find_if(notes.begin(), notes.end(), [source](const Held& h) { return h.source == source; });
    if (found == notes.end())
        return;
    // The ticket is read before the erase, which invalidates `found`.
    player.releaseNote(found->ticket);
    notes.erase(found);
    transcript().say("note released");
    // The panel shows the cursor cell again once every key is up.
    if (notes.empty())
        editor.showCursorCell();
}

bool LiveInput::held(std::uint32_t source) const
{
    return std::any_of(notes.begin(), notes.end(), [source](const Held& h) { return h.source == source; });
}
