#include "gui/skin.h"

#include "core/error_report.h"
#include "core/path.h"
#include "gui/trace.h"

namespace {

// One file of the skin. The smallest size keeps every face and cell at least one pixel, so
// that nothing divides by a zero cell width or face height.
struct SkinFile {
    const char* name;
    Bitmap* image;
    FrameBitmap* frame; // frames get their border after loading
    std::int32_t border;
    std::int32_t minWidth;
    std::int32_t minHeight;
};

bool loadFile(const SkinFile& file)
{
    const char* path = skinFilePath(file.name);
    if (file.frame) {
        file.frame->load(path);
        file.frame->setBorder(file.border);
    } else {
        file.image->load(path);
    }
    if (file.image->width() < file.minWidth || file.image->height() < file.minHeight) {
        trace("skin image too small: %s (at least %d x %d pixels)\n", path, file.minWidth, file.minHeight);
        REPORT_ERROR(Fatal, "bmp too small");
        return false;
    }
    return true;
}

void useButtonFaces(CellImage& cells, Skin& record)
{
    cells.cellCount = 4;
    cells.face = &record.buttonFace;
    cells.pressedFace = &record.buttonFacePressed;
}

} // namespace

Skin& skin()
{
    static Skin record;
    return record;
}

const char* skinFilePath(const char* fileName)
{
    Skin& record = skin();
    joinPath(record.pathBuilder, record.installDir.str(), "Skins/");
    record.pathBuilder << record.name.str();
    record.pathBuilder.appendChar(pathSeparator);
    record.pathBuilder << fileName;
    return record.pathBuilder.str();
}

bool loadSkin(const char* installDir, const char* name)
{
    Skin& s = skin();
    s.installDir.assign(installDir ? installDir : "");
    s.name.assign(name ? name : "");
    // Two faces side by side, three or two stacked, eight octave cells, twelve piano keys,
    // three view segments of two sub-images, twelve grid sub-images.
    const SkinFile files[] = {
        {"panel.bmp", &s.buttonFace, &s.buttonFace, 1, 1, 1},
        {"panelD.bmp", &s.buttonFacePressed, &s.buttonFacePressed, 1, 1, 1},
        {"panelBckD.bmp", &s.sliderTrack, &s.sliderTrack, 1, 1, 1},
        {"panel.bmp", &s.sliderThumb, &s.sliderThumb, 1, 1, 1},
        {"back.bmp", &s.background, &s.background, 0, 1, 1},
        {"level.bmp", &s.viewSelectorImage, nullptr, 0, 6, 1},
        {"play.bmp", &s.playImage, nullptr, 0, 2, 1},
        {"vol.bmp", &s.volumeImage, nullptr, 0, 2, 1},
        {"draw.bmp", &s.drawToolImage, nullptr, 0, 2, 1},
        {"hand.bmp", &s.handToolImage, nullptr, 0, 2, 1},
        {"piano.bmp", &s.pianoImage, nullptr, 0, 12, 3},
        {"octave.bmp", &s.octaveImage, nullptr, 0, 8, 2},
        {"cpu.bmp", &s.cpuImage, nullptr, 0, 1, 3},
        {"peak.bmp", &s.peakImage, nullptr, 0, 1, 2},
        {"stepsPlst.bmp", &s.playlistCells.image, nullptr, 0, 12, 1},
        {"stepsPat.bmp", &s.patternCells.image, nullptr, 0, 12, 1},
    };
    for (const SkinFile& file : files) {
        if (!loadFile(file))
            return false;
    }
    useButtonFaces(s.playlistCells, s);
    useButtonFaces(s.patternCells, s);
    return true;
}
