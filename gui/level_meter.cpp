/*
 * Reduces a level to a fraction made of whole segments and paints it as a lit and an unlit part.
 * init comes first, as drawing divides by its face count.
 */
#include "gui/level_meter.h"

void LevelMeter::init(Bitmap& faceImage, std::int32_t faceCount, std::int32_t segmentCount)
{
    image = &faceImage;
    faces = faceCount;
    segments = segmentCount == 0 ? faceImage.width() : segmentCount;
    setRect({area.x, area.y, faceImage.width(), faceImage.height() / faceCount});
}

void LevelMeter::setLevel(double level)
{
    // A load above 100 % still shows as the overload face; a level that is not a number as 0.
    const double limited = level > 1.0 ? 1.0 : level > 0.0 ? level : 0.0;
    // The cast cuts down: with six segments, 0.5 gives 3/6 and 0.99 gives 5/6.
    value = segments > 0 ? static_cast<std::int32_t>(segments * limited) / static_cast<double>(segments) : 0.0;
    drawNow();
}

void LevelMeter::drawImage(platform::DeviceContext& dc, Bitmap& faceImage)
{
    const std::int32_t w = area.w;
    const std::int32_t h = faceImage.height() / faces;
    std::int32_t lit = 0;
    // The overload face fills the bar; unlit then comes to 0, so nothing is drawn over it.
    if (faces == 3 && value >= 1.0) {
        faceImage.blit(dc, 0, 2 * h, w, h, area.x, area.y);
    } else if (value != 0.0) {
        lit = static_cast<std::int32_t>(w * value + 0.5);
        faceImage.blit(dc, 0, h, lit, h, area.x, area.y);
    }
    const std::int32_t unlit = static_cast<std::int32_t>((1.0 - value) * w + 0.5);
    if (unlit > 0)
        faceImage.blit(dc, lit, 0, unlit, h, area.x + lit, area.y);
}
