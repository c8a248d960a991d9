#pragma once
// The skin: every image of the interface, loaded once at start from the BMP files of one folder
// below the install folder, Skins/NAME/, into one process-wide record that widgets point into
// for the whole run. A file that is missing, unreadable, not a BMP the program can hold, or
// too small for how its faces and cells are cut ends the program with a report naming it.
//
//   file           record field        how it is cut (see the widgets that draw it)
//   panel.bmp      buttonFace          nine-part frame, border 1: a released push button
//   panelD.bmp     buttonFacePressed   nine-part frame, border 1: a pressed push button
//   panelBckD.bmp  sliderTrack         nine-part frame, border 1: slider track and groove
//   panel.bmp      sliderThumb         a second copy: the slider thumb
//   back.bmp       background          tiled (border 0): panels, dialogs, editors
//   level.bmp      viewSelectorImage   six sub-images side by side, two per view
//   play.bmp, vol.bmp, draw.bmp, hand.bmp
//                  playImage ...       two faces side by side (left, right)
//   piano.bmp      pianoImage          three faces stacked: keyboard, two highlighted ones
//   octave.bmp     octaveImage         two faces stacked: the strip, every cell highlighted
//   cpu.bmp        cpuImage            three faces stacked: unlit, lit, overload
//   peak.bmp       peakImage           two faces stacked: unlit, lit
//   stepsPlst.bmp  playlistCells       twelve sub-images side by side (CellImage)
//   stepsPat.bmp   patternCells        twelve sub-images side by side (CellImage)
#include "core/text_buffer.h"
#include "gui/cell_image.h"
#include "gui/frame_bitmap.h"

struct Skin {
    FrameBitmap buttonFace;
    FrameBitmap buttonFacePressed;
    FrameBitmap sliderTrack;
    FrameBitmap sliderThumb;
    FrameBitmap background;
    Bitmap viewSelectorImage;
    Bitmap playImage;
    Bitmap volumeImage;
    Bitmap drawToolImage;
    Bitmap handToolImage;
    Bitmap pianoImage;
    Bitmap octaveImage;
    Bitmap cpuImage;
    Bitmap peakImage;
    // The skin folder's name (the "Skin" setting, at most 63 bytes) and the install folder that
    // holds Skins/.
    TextBuffer<64> name;
    PathBuffer installDir;
    // Scratch for the path of one file.
    PathBuffer pathBuilder;
    CellImage playlistCells;
    CellImage patternCells;
};

// The process-wide record; its address never changes.
Skin& skin();

// Loads every file of the skin named `name` below installDir/Skins/, in the order of the
// table above (the cell images last), and sets the frames' borders. Returns true; every
// failure is fatal.
bool loadSkin(const char* installDir, const char* name);

// installDir/Skins/NAME/fileName, built in the record's pathBuilder: valid until the next call.
const char* skinFilePath(const char* fileName);
