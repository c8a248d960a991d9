#pragma once
// Every image of the default skin: its file name, its size and how it is drawn.
//
// The sizes fit the handheld's 240 x 294 application area and the layouts the program
// computes from them: 18-pixel bars (view selector, control bar, buttons, the note panel's
// rows), 12-pixel grid cells (12 sub-images of 12 x 12), a 140-pixel piano (white keys 20
// wide, semitone strips 11), a 160-pixel octave strip (8 cells of 20), view segments 60 wide,
// meters 48 wide (six 8-pixel peak segments).
#include "tools/skin/canvas.h"

namespace skin_size {
constexpr std::int32_t bar = 18;
constexpr std::int32_t cell = 12;
constexpr std::int32_t pianoWidth = 140;
constexpr std::int32_t octaveWidth = 160;
constexpr std::int32_t viewSegment = 60;
constexpr std::int32_t volumeWidth = 40;
constexpr std::int32_t meterWidth = 48;
} // namespace skin_size

struct SkinImage {
    const char* file;
    std::int32_t width;
    std::int32_t height;
    void (*draw)(Canvas&);
};

// Frames (frames.cpp).
void drawButtonFace(Canvas& c);
void drawButtonFacePressed(Canvas& c);
void drawSliderTrack(Canvas& c);
void drawBackground(Canvas& c);
// Two-face buttons and the view selector (buttons.cpp).
void drawPlayButton(Canvas& c);
void drawDrawTool(Canvas& c);
void drawHandTool(Canvas& c);
void drawVolume(Canvas& c);
void drawViewSelector(Canvas& c);
// Keys (keys.cpp).
void drawPiano(Canvas& c);
void drawOctaves(Canvas& c);
// Meters (meters.cpp).
void drawCpuMeter(Canvas& c);
void drawPeakMeter(Canvas& c);
// Grid cells (cells.cpp).
void drawPatternCells(Canvas& c);
void drawPlaylistCells(Canvas& c);

inline constexpr SkinImage skinImages[] = {
    {"panel.bmp", 8, 8, drawButtonFace},
    {"panelD.bmp", 8, 8, drawButtonFacePressed},
    {"panelBckD.bmp", 8, 8, drawSliderTrack},
    // The background's grain repeats every 8 pixels; a larger tile is the same picture in
    // fewer copies (the whole 240 x 294 area in 20 instead of 1110).
    {"back.bmp", 64, 64, drawBackground},
    {"level.bmp", 6 * skin_size::viewSegment, skin_size::bar, drawViewSelector},
    {"play.bmp", 2 * skin_size::bar, skin_size::bar, drawPlayButton},
    {"vol.bmp", 2 * skin_size::volumeWidth, skin_size::bar, drawVolume},
    {"draw.bmp", 2 * skin_size::bar, skin_size::bar, drawDrawTool},
    {"hand.bmp", 2 * skin_size::bar, skin_size::bar, drawHandTool},
    {"piano.bmp", skin_size::pianoWidth, 3 * skin_size::bar, drawPiano},
    {"octave.bmp", skin_size::octaveWidth, 2 * skin_size::bar, drawOctaves},
    {"cpu.bmp", skin_size::meterWidth, 3 * skin_size::bar, drawCpuMeter},
    {"peak.bmp", skin_size::meterWidth, skin_size::bar, drawPeakMeter},
    {"stepsPlst.bmp", 12 * skin_size::cell, skin_size::cell, drawPlaylistCells},
    {"stepsPat.bmp", 12 * skin_size::cell, skin_size::cell, drawPatternCells},
};
