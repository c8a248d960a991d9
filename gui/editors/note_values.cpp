#include "gui/editors/note_values.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* noteNames[NoteValues::semitones] = {"C", "C#", "D", "D#", "E", "F",
                                                          "F#", "G", "G#", "A", "A#", "B"};
constexpr std::int32_t highestSemitone = NoteValues::octaves * NoteValues::semitones - 1;

// round(12 log2(16 pitch)) in double precision, kept on the keyboard (a pitch of 0 or below
// 1/16 would give minus infinity or a negative count).
std::int32_t semitoneOf(float pitch)
{
    const double m = 12.0 * std::log2(16.0 * static_cast<double>(pitch)) + 0.5;
    if (!(m >= 0.0))
        return 0;
    return m > highestSemitone ? highestSemitone : static_cast<std::int32_t>(m);
}

// (int)x for a shown number; a volume or length only a file can hold stays in range.
int shown(double x) { return static_cast<int>(std::clamp(x, -1e9, 1e9)); }
} // namespace

NoteValues noteValuesOf(const NoteCell& cell)
{
    NoteValues v;
    const std::int32_t m = semitoneOf(cell.pitch);
    v.note = m % NoteValues::semitones;
    v.octave = m / NoteValues::semitones;
    v.volume = cell.volume * 0.8333333f;
    v.length = static_cast<float>(cell.length / 256) * (1.0f / 64.0f);
    return v;
}

NoteCell noteCellOf(const NoteValues& v)
{
    NoteCell cell;
    cell.volume = v.volume * 1.2f;
    cell.pitch = static_cast<float>(std::pow(2.0, v.octave + v.note / 12.0) / std::pow(2.0, 4.0));
    cell.length = static_cast<std::int32_t>(v.length * 64.0) * 256;
    return cell;
}

const char* noteName(std::int32_t semitone)
{
    return noteNames[std::clamp(semitone, 0, NoteValues::semitones - 1)];
}

void describeNote(const NoteValues& v, NoteLine line, TextSink& out)
{
    switch (line) {
    case NoteLine::Note:
        out << "Note: " << noteName(v.note);
        break;
    case NoteLine::Octave:
        out << "Octave: ";
        out.appendNumber(v.octave + 1);
        break;
    case NoteLine::Volume:
        out << "Volume: ";
        out.appendNumber(shown(v.volume * 120 + 0.5));
        out << "%";
        break;
    case NoteLine::Length:
        out << "Lenght: ";
        if (v.length != 0.0f)
            out.appendNumber(shown(v.length * 64 + 0.5));
        else
            out << "inf";
        break;
    }
}
