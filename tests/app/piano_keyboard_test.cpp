// The computer keyboard's piano: which note each key plays by its place, on both rows and at
// the ends of the note panel's eight octaves, and the pitch a note is written with.
#include "app/composer/piano_keyboard.h"
#include "gui/editors/note_values.h"
#include "platform/window.h"

#include <gtest/gtest.h>

namespace {

using platform::keypos::usPosition;

struct KeyCase {
    char key;
    int octave;
    int note;
};

TEST(PianoKeyboard, EachKeyPlaysItsNoteByPlace)
{
    const KeyCase cases[] = {
        // The lower row on octave 5 (index 4): C5 = 60 up to B5.
        {'Z', 4, 60}, {'S', 4, 61}, {'X', 4, 62}, {'D', 4, 63}, {'C', 4, 64}, {'V', 4, 65},
        {'G', 4, 66}, {'B', 4, 67}, {'H', 4, 68}, {'N', 4, 69}, {'J', 4, 70}, {'M', 4, 71},
        // The upper row: the next octave.
        {'Q', 4, 72}, {'2', 4, 73}, {'W', 4, 74}, {'3', 4, 75}, {'E', 4, 76}, {'R', 4, 77},
        {'5', 4, 78}, {'T', 4, 79}, {'6', 4, 80}, {'Y', 4, 81}, {'7', 4, 82}, {'U', 4, 83},
        // The lowest octave plays from C1 (12); the highest's lower row reaches B8 (107), and
        // its upper row lies beyond the panel's octaves.
        {'Z', 0, 12}, {'M', 7, 107}, {'Q', 6, 96}, {'U', 6, 107}, {'Q', 7, -1}, {'U', 7, -1},
        // Keys that are no piano keys.
        {'A', 4, -1}, {'1', 4, -1}, {'4', 4, -1}, {'I', 4, -1}, {'0', 4, -1},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(piano::keyNote(usPosition(static_cast<std::uint32_t>(c.key)), c.octave), c.note)
            << c.key << " on octave index " << c.octave;
    EXPECT_EQ(piano::keyNote(0, 4), -1) << "a key without a place";
}

TEST(PianoKeyboard, ANoteIsWrittenWithThePanelsPitchAndTheTemplatesVolumeAndLength)
{
    const NoteCell like{0.5f, 3.0f, 4 * 256};
    const NoteCell c5 = piano::noteCell(60, like);
    EXPECT_EQ(c5.pitch, 1.0f);
    EXPECT_EQ(c5.volume, 0.5f);
    EXPECT_EQ(c5.length, 4 * 256);
    // Each note as the panel shows it, and as the panel would write it.
    for (int note = piano::lowestNote; note <= piano::highestNote; ++note) {
        const NoteValues shown = noteValuesOf(piano::noteCell(note, like));
        EXPECT_EQ(shown.octave * 12 + shown.note + piano::lowestNote, note);
        NoteValues values;
        values.note = shown.note;
        values.octave = shown.octave;
        EXPECT_EQ(piano::noteCell(note, like).pitch, noteCellOf(values).pitch) << note;
    }
}

} // namespace
