#pragma once
// A font for single-line text, drawn without anti-aliasing as the handheld drew it. Fonts are
// found through fontconfig, so "Arial" gives its metric twin Liberation Sans. Copies share the
// one underlying font.
#include <cstdint>
#include <string>

struct _cairo_scaled_font;

namespace platform {

class Font {
public:
    Font() = default;
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font() { release(); }

    // height < 0: the characters' height in pixels; height > 0: the height of a line (ascent
    // plus descent); 0: 12-pixel characters. weight: 100 (thin) to 900 (black); 600 and more
    // is bold.
    bool create(const char* family, std::int32_t height, std::int32_t weight);
    void release();
    bool empty() const { return font == nullptr; }

    // Whole pixels above and below the baseline.
    std::int32_t ascent() const { return above; }
    std::int32_t descent() const { return below; }
    std::int32_t lineHeight() const { return above + below; }
    // The width of a single line of UTF-8 text; 0 for text that is not valid UTF-8.
    std::int32_t textWidth(const char* text) const;
    // The family of the font file that was found.
    const std::string& familyFound() const { return family; }

    _cairo_scaled_font* cairoFont() const { return font; }

private:
    _cairo_scaled_font* font = nullptr;
    std::string family;
    std::int32_t above = 0;
    std::int32_t below = 0;
};

// Loads fontconfig's configuration, once per process; Font::create does it before its first
// font. fontconfig 2.14 loses a few hundred bytes while it parses its configuration: in a
// sanitizer build the leak checker looks away meanwhile, and every allocation after it (the
// program's own fonts among them) is checked. False when fontconfig cannot start.
bool loadFontConfiguration();

namespace stock {
// What a context draws text with until a font is selected: "Arial", 12-pixel characters.
const Font& systemFont();
} // namespace stock

} // namespace platform
