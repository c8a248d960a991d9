#pragma once
// A horizontal bar lit from the left in proportion to a level from 0.0 to 1.0, quantised to
// whole segments, with an optional overload face shown from 1.0 on: the CPU meter (cpu.bmp,
// three faces, one segment per pixel) and the two peak meters (peak.bmp, two faces, six
// segments). The image holds the faces stacked: unlit, lit, overload.
// setLevel draws the meter at once; a refresh tick does not draw it.
#include "gui/image_element.h"

class LevelMeter : public ImageElement {
public:
    // segments 0: one per pixel of the image's width. The rect becomes one face's size, at
    // its current position.
    void init(Bitmap& faces, std::int32_t faceCount, std::int32_t segmentCount);
    // The level, limited to 0 ... 1 and cut down to whole segments; drawn at once.
    void setLevel(double level);
    double getValue() const { return value; }

private:
    // The lit part, then the unlit rest.
    void drawImage(platform::DeviceContext& dc, Bitmap& faceImage) override;

    double value = 0.0;
    std::int32_t segments = 1;
    std::int32_t faces = 2;
};
