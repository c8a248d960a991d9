#include "gui/piano_keys.h"

namespace {
// One of the seven white keys, in single precision as the keyboard was always measured.
float whiteKey(std::int32_t imageWidth) { return static_cast<float>(imageWidth) * (1.0f / 7.0f); }
} // namespace

std::int32_t PianoKeys::whiteKeyWidth() const
{
    return image ? static_cast<std::int32_t>(whiteKey(image->width())) : 0;
}

std::int32_t PianoKeys::highlightLeft(std::int32_t n) const
{
    if (!image)
        return 0;
    const float wf = whiteKey(image->width());
    const std::int32_t semi = image->width() / 12;
    // Black keys sit at whole semitone widths, white keys at whole white-key widths.
    switch (n) {
    case 0: return 0;
    case 2: return static_cast<std::int32_t>(wf);
    case 4: return static_cast<std::int32_t>(2 * wf);
    case 5: return static_cast<std::int32_t>(3 * wf);
    case 7: return static_cast<std::int32_t>(4 * wf);
    case 9: return static_cast<std::int32_t>(5 * wf);
    case 11: return static_cast<std::int32_t>(6 * wf);
    default: return n * semi;
    }
}

void PianoKeys::drawImage(platform::DeviceContext& dc, Bitmap& piano)
{
    const std::int32_t k = piano.height() / 3;
    piano.blit(dc, 0, 0, piano.width(), k, area.x, area.y);
    const std::int32_t left = highlightLeft(selected);
    const std::int32_t face = selected % 2 == 0 ? 1 : 2;
    piano.blit(dc, left, face * k, whiteKeyWidth(), k, area.x + left, area.y);
}
