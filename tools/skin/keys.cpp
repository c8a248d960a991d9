// The piano keys and the octave strip.
//
// piano.bmp holds three keyboards stacked. The program highlights semitone n by copying a
// slice one white key wide (20 pixels) from the second keyboard for even n and from the
// third for odd n, at the left edge C 0, C# 11, D 20, D# 33, E 40, F 60, F# 66, G 80, G# 88,
// A 100, A# 110, B 120. So the second keyboard has C, D, E, F#, G#, A# lit and the third
// C#, D#, F, G, A, B; every black key lies inside its own slice, and no slice holds a part of
// another key lit in the same keyboard.
#include "tools/skin/palette.h"
#include "tools/skin/skin_images.h"

#include <initializer_list>

namespace {

constexpr std::int32_t bar = skin_size::bar;
constexpr std::int32_t whiteWidth = skin_size::pianoWidth / 7;
// Black keys straddle the boundaries after C, D, F, G and A, 12 pixels wide, 10 rows long.
constexpr std::int32_t blackWidth = 12;
constexpr std::int32_t blackLength = 10;
constexpr std::int32_t blackAfter[5] = {1, 2, 4, 5, 6};
constexpr std::int32_t blackSemitone[5] = {1, 3, 6, 8, 10};
constexpr std::int32_t whiteSemitone[7] = {0, 2, 4, 5, 7, 9, 11};

bool lit(std::int32_t semitone, std::int32_t face) { return face > 0 && semitone % 2 == (face == 1 ? 0 : 1); }

void whiteKey(Canvas& c, std::int32_t x, std::int32_t y, bool on)
{
    const platform::Colour top = on ? palette::amberLight : palette::faceLight;
    const platform::Colour bottom = on ? palette::amber : mix(palette::back, palette::face, 0.4);
    c.verticalBlend({x, y + 1, whiteWidth - 1, bar - 4}, top, bottom);
    c.fill({x, y + bar - 3, whiteWidth - 1, 2}, on ? palette::amberDark : palette::faceCorner);
    c.fill({x + whiteWidth - 1, y + 1, 1, bar - 2}, palette::faceShadow);
}

void blackKey(Canvas& c, std::int32_t x, std::int32_t y, bool on)
{
    const platform::Colour body = on ? palette::amberDark : palette::ink;
    const platform::Colour edge = on ? palette::amber : palette::slateLight;
    c.fill({x, y + 1, blackWidth, blackLength}, body);
    // A lighter lip at the near end and a sheen down the left side.
    c.fill({x + 1, y + blackLength - 1, blackWidth - 2, 2}, edge);
    c.fill({x + 2, y + 2, 1, blackLength - 4}, edge);
}

void keyboard(Canvas& c, std::int32_t face)
{
    const std::int32_t y = face * bar;
    for (std::int32_t i = 0; i < 7; ++i)
        whiteKey(c, i * whiteWidth, y, lit(whiteSemitone[i], face));
    for (std::int32_t i = 0; i < 5; ++i)
        blackKey(c, blackAfter[i] * whiteWidth - blackWidth / 2, y, lit(blackSemitone[i], face));
    // The keybed: a dark rail above and below, closed at both ends.
    c.fill({0, y, skin_size::pianoWidth, 1}, palette::slate);
    c.fill({0, y + bar - 1, skin_size::pianoWidth, 1}, palette::slate);
    c.fill({0, y, 1, bar}, palette::slate);
    c.fill({skin_size::pianoWidth - 1, y, 1, bar}, palette::slate);
}

// One cell of the octave strip with its number, plain or lit.
void octaveCell(Canvas& c, std::int32_t index, std::int32_t y, bool on)
{
    const std::int32_t w = skin_size::octaveWidth / 8;
    const std::int32_t x = index * w;
    if (on) {
        c.fill({x, y, w, bar}, palette::amber);
        c.bevel({x, y, w, bar}, palette::amberLight, palette::amberDark, palette::amber);
    } else {
        c.fill({x, y, w, bar}, palette::track);
        c.bevel({x, y, w, bar}, palette::white, palette::faceCorner, palette::track);
    }
    const char digit[2] = {static_cast<char>('1' + index), '\0'};
    c.text(digit, {x, y, w, bar}, on ? palette::ink : palette::slate, 11, true);
}

} // namespace

void drawPiano(Canvas& c)
{
    for (std::int32_t face = 0; face < 3; ++face)
        keyboard(c, face);
}

void drawOctaves(Canvas& c)
{
    for (std::int32_t face = 0; face < 2; ++face) {
        for (std::int32_t i = 0; i < 8; ++i)
            octaveCell(c, i, face * bar, face == 1);
        // A sunken rim around the whole strip.
        c.bevel({0, face * bar, skin_size::octaveWidth, bar}, palette::sunkenShadow, palette::white, palette::faceCorner);
    }
}
