#pragma once
// A row of equal cells from a skin image of two faces stacked (the plain strip on top, the
// strip with every cell highlighted below); the selected cell shows its highlighted face.
// The octave selector: octave.bmp, 8 cells.
#include "gui/cell_selector.h"

class StripSelector : public CellSelector {
public:
    // Rect (0, 0, image width, image height / 2).
    void setImage(Bitmap& strip) { useImage(strip, 2); }

private:
    // The strip, the selected cell highlighted.
    void drawImage(platform::DeviceContext& dc, Bitmap& strip) override;
};
