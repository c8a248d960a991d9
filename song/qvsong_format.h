#pragma once
// The qvSong format: the magic, then a tagged tree. A tag below 0x80 is one byte, otherwise
// two (big-endian order of the two bytes); the writer uses one-byte tags only. Tags 1 to 6 are
// typed values followed by their little-endian data; tags from 7 on are fields, each a list of
// values and fields closed by tag 0. What a field holds depends on where it is.
#include <cstdint>

namespace qvsong {

constexpr char magic[4] = {'Q', 'V', 'S', '0'};

enum Type : std::uint8_t {
    UInt8 = 1,
    UInt16 = 2,
    // Also a 32-bit float where a real number is expected.
    Int32 = 3,
    Float64 = 4,
    // UTF-16LE code units up to and including a 0 unit.
    String = 5,
    // A 32-bit byte count, then that many bytes; never written.
    Block = 6,
};

enum Field : std::uint8_t {
    // Master volume at the top, a track's volume in a track, a note's volume in a note; in a
    // playlist row or note list it is read like Entry.
    Volume = 8,
    Tempo = 9,
    Track = 10,
    // At the top: the playlist row of the next pattern. In a pattern: the notes of the next track.
    List = 11,
    Pattern = 13,
    Steps = 14,
    SamplePath = 15,
    // A set playlist column, or the step of a note followed by its fields.
    Entry = 16,
    View = 17,
    PlaylistEditor = 18,
    PatternEditor = 19,
    SelectedRow = 20,
    // First visible column, first visible row.
    Scroll = 21,
    Pitch = 22,
    Beats = 23,
    // Loop begin, loop end.
    Loop = 24,
    Length = 25,
    Name = 26,
    // In a track, each written only when it is not the default (a reader that does not know
    // them skips them): muted and soloed (an integer, 1), the pan (a real, -1 left ... 1 right).
    Mute = 27,
    Solo = 28,
    Pan = 29,
};

} // namespace qvsong
