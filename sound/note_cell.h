#pragma once
// One note as patterns store it and voices play it; 12 bytes, copied as a whole.
#include <cstdint>

struct NoteCell {
    // Linear gain, 1.0 = 100 %. Negative: the cell holds no note (0.0 is a silent note).
    float volume;
    // Playback-rate ratio of the instrument sample; 1.0 = the sample's own pitch.
    float pitch;
    // In 1/256 of a pattern step; 0 = the whole sample plays.
    std::int32_t length;

    bool holdsNote() const { return volume >= 0.0f; }
};

static_assert(sizeof(NoteCell) == 12);

constexpr NoteCell emptyNoteCell{-1.0f, 1.0f, 0};
