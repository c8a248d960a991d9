// The level meters: LED bars behind glass. cpu.bmp: unlit, lit and overload faces, one step
// per pixel; peak.bmp: unlit and lit faces of six 8-pixel segments (the meter rounds the
// level to whole segments, so each lights whole).
#include "tools/skin/palette.h"
#include "tools/skin/skin_images.h"

namespace {

enum class Lamp { Unlit, Lit, Overload };

// Green up to 60 % of the bar, yellow to 85 %, red above: the colour of the LED at x.
platform::Colour ledColour(std::int32_t x, std::int32_t width, Lamp lamp)
{
    const double at = double(x) / width;
    if (lamp == Lamp::Overload)
        return palette::red;
    const bool on = lamp == Lamp::Lit;
    if (at < 0.6)
        return on ? palette::green : palette::greenDim;
    if (at < 0.85)
        return on ? palette::yellow : palette::yellowDim;
    return on ? palette::red : palette::redDim;
}

void glass(Canvas& c, const platform::Rect& r)
{
    c.fill(r, palette::glass);
    c.outline(r, palette::slate);
}

void cpuFace(Canvas& c, std::int32_t face, Lamp lamp)
{
    const std::int32_t w = skin_size::meterWidth;
    const std::int32_t y = face * skin_size::bar;
    glass(c, {0, y, w, skin_size::bar});
    // Columns of LEDs two pixels wide with a one-pixel gap.
    for (std::int32_t x = 2; x < w - 2; ++x) {
        if ((x - 2) % 3 == 2)
            continue;
        const platform::Colour led = ledColour(x, w, lamp);
        c.fill({x, y + 3, 1, skin_size::bar - 6}, led);
        c.set(x, y + 3, mix(led, palette::white, lamp == Lamp::Unlit ? 0.1 : 0.35));
    }
}

void peakFace(Canvas& c, std::int32_t face, bool on)
{
    const std::int32_t w = skin_size::meterWidth;
    const std::int32_t h = skin_size::bar / 2;
    const std::int32_t segment = w / 6;
    const std::int32_t y = face * h;
    glass(c, {0, y, w, h});
    for (std::int32_t i = 0; i < 6; ++i) {
        const std::int32_t x = i * segment + 1;
        const platform::Colour led = ledColour(i * segment + segment / 2, w, on ? Lamp::Lit : Lamp::Unlit);
        c.fill({x + 1, y + 2, segment - 3, h - 4}, led);
        c.fill({x + 1, y + 2, segment - 3, 1}, mix(led, palette::white, on ? 0.35 : 0.1));
    }
}

} // namespace

void drawCpuMeter(Canvas& c)
{
    cpuFace(c, 0, Lamp::Unlit);
    cpuFace(c, 1, Lamp::Lit);
    cpuFace(c, 2, Lamp::Overload);
}

void drawPeakMeter(Canvas& c)
{
    peakFace(c, 0, false);
    peakFace(c, 1, true);
}
