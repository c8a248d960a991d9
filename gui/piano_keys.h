#pragma once
// One octave of a piano keyboard from piano.bmp (three faces stacked: the keyboard, then two
// highlighted keyboards); a press selects one of the twelve semitones, 0 (C) to 11 (B).
// The press maps to twelve equal strips of the width, whatever the key shapes; the highlight
// is a slice one white key wide taken from the second face for even semitones and from the
// third for odd ones (so a skin draws C, D, E, F#, G#, A# highlighted in the second face and
// C#, D#, F, G, A, B in the third).
#include "gui/cell_selector.h"

class PianoKeys : public CellSelector {
public:
    PianoKeys() { cellCount = 12; }

    // Rect (0, 0, image width, image height / 3).
    void setImage(Bitmap& piano) { useImage(piano, 3); }
    // Where the highlight of semitone n starts in the image, and its width (one white key).
    std::int32_t highlightLeft(std::int32_t n) const;
    std::int32_t whiteKeyWidth() const;

private:
    // The keyboard, the selected key highlighted.
    void drawImage(platform::DeviceContext& dc, Bitmap& piano) override;
};
