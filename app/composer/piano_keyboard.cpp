#include "app/composer/piano_keyboard.h"

#include "gui/editors/note_values.h"

#include <array>

namespace piano {

namespace {
// The two rows by place (USB usages), lower row first; C to B.
constexpr std::array<std::uint32_t, 24> rows = {
    29, 22, 27, 7, 6, 25, 10, 5, 11, 17, 13, 16,  // Z S X D C V G B H N J M
    20, 31, 26, 32, 8, 21, 34, 23, 35, 28, 36, 24, // Q 2 W 3 E R 5 T 6 Y 7 U
};
} // namespace

int keyOffset(std::uint32_t position)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (position != 0 && rows[i] == position)
            return static_cast<int>(i);
    return -1;
}

int keyNote(std::uint32_t position, int octave)
{
    const int offset = keyOffset(position);
    if (offset < 0)
        return -1;
    const int note = lowestNote + octave * NoteValues::semitones + offset;
    return playable(note) ? note : -1;
}

bool playable(int note) { return note >= lowestNote && note <= highestNote; }

NoteCell noteCell(int note, const NoteCell& like)
{
    NoteValues values;
    values.note = (note - lowestNote) % NoteValues::semitones;
    values.octave = (note - lowestNote) / NoteValues::semitones;
    NoteCell cell = like;
    cell.pitch = noteCellOf(values).pitch;
    return cell;
}

} // namespace piano
