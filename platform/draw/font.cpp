/*
 * Finds a font file through fontconfig, fixes how its glyphs are rendered and keeps the result as
 * a cairo scaled font with whole-pixel ascent and descent. Creation runs in order: match a
 * pattern, make a face from it, scale the face to the wanted size, then measure it. Copies share
 * the scaled font through cairo's reference count, and each gives back its own reference. The
 * fontconfig configuration and the stock font are set up once per process, on first use.
 */
#include "platform/draw/font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <cmath>
#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// Monochrome glyphs, hinted by the font's own instructions: the same pixels on every machine
// with the same font files, whatever the user's fontconfig settings say.
void pinRendering(FcPattern* pattern)
{
    // Each property is deleted before it is added, because adding appends to the values already
    // there and the first one would win.
    FcPatternDel(pattern, FC_ANTIALIAS);
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcFalse);
    FcPatternDel(pattern, FC_HINTING);
    FcPatternAddBool(pattern, FC_HINTING, FcTrue);
    FcPatternDel(pattern, FC_HINT_STYLE);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_FULL);
    FcPatternDel(pattern, FC_AUTOHINT);
    FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
    FcPatternDel(pattern, FC_RGBA);
    FcPatternAddInteger(pattern, FC_RGBA, FC_RGBA_NONE);
    FcPatternDel(pattern, FC_EMBOLDEN);
    FcPatternAddBool(pattern, FC_EMBOLDEN, FcFalse);
}

FcPattern* findFont(const char* family, std::int32_t weight)
{
    FcPattern* wanted = FcPatternCreate();
    if (!wanted)
        return nullptr;
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Just two weights are asked for: 600 and above becomes 700, anything less 400, converted from
    // the OpenType scale to fontconfig's.
    FcPatternAddInteger(wanted, FC_WEIGHT, FcWeightFromOpenType(weight >= 600 ? 700 : 400));
    FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the match: the first applies the configured aliases, the
    // second fills in properties left unset.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    // Matching applies the user's settings to the font it found, so the rendering can be pinned
    // only afterwards.
    if (found)
        pinRendering(found);
    return found;
}

cairo_scaled_font_t* scaledFont(cairo_font_face_t* face, double size, cairo_hint_metrics_t metrics)
{
    cairo_matrix_t scale;
    cairo_matrix_init_scale(&scale, size, size);
    cairo_matrix_t identity;
    // With an identity device matrix, size is a number of pixels.
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, metrics);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &scale, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

double hintedLineHeight(cairo_scaled_font_t* font)
{
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    // Rounded one by one, as Font::create stores them, so the sum equals the lineHeight() of the
    // finished font.
    return std::round(extents.ascent) + std::round(extents.descent);
}

// The largest font whose hinted line is no taller than lineHeight: the design size first, then
// smaller by eighths of a pixel while rounding makes the line too tall.
cairo_scaled_font_t* fontForLineHeight(cairo_font_face_t* face, std::int32_t lineHeight)
{
    // Measured large and with metric hinting off, so rounding does not distort the ratio of line
    // height to size.
    cairo_scaled_font_t* unit = scaledFont(face, 1000.0, CAIRO_HINT_METRICS_OFF);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(unit, &extents);
    cairo_scaled_font_destroy(unit);
    const double perUnit = (extents.ascent + extents.descent) / 1000.0;
    // If ascent and descent are 905 and 212 at size 1000, perUnit is 1.117 and a 20-pixel line
    // starts at size 17.9. A face that reports no height uses lineHeight itself as the size.
    double size = perUnit > 0 ? lineHeight / perUnit : lineHeight;
    cairo_scaled_font_t* font = scaledFont(face, size, CAIRO_HINT_METRICS_ON);
    // Sixteen steps shrink the size by 2 pixels at most; a line still too tall after that is
    // accepted.
    for (int step = 0; step < 16 && size > 1.0 && hintedLineHeight(font) > lineHeight; ++step) {
        cairo_scaled_font_destroy(font);
        size -= 0.125;
        font = scaledFont(face, size, CAIRO_HINT_METRICS_ON);
    }
    return font;
}

} // namespace

Font::Font(const Font& other) : font(other.font), family(other.family), above(other.above), below(other.below)
{
    // The copied pointer needs a reference of its own, because the destructor gives one back.
    if (font)
        cairo_scaled_font_reference(font);
}

Font& Font::operator=(const Font& other)
{
    if (this != &other) {
        if (other.font)
            cairo_scaled_font_reference(other.font);
        release();
        font = other.font;
        family = other.family;
        above = other.above;
        below = other.below;
    }
    return *this;
}

void Font::release()
{
    // Leaves the object as if default-constructed, so a second call does nothing.
    if (font)
        cairo_scaled_font_destroy(font);
    font = nullptr;
    family.clear();
    above = 0;
    below = 0;
}

bool loadFontConfiguration()
{
    // The outcome is remembered, failure included: FcInit is not tried again.
    static const bool loaded = [] {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler lookingAway;
#endif
        return FcInit() == FcTrue;
    }();
    return loaded;
}

bool Font::create(const char* wantedFamily, std::int32_t height, std::int32_t weight)
{
    // The old font goes first, so a failed create leaves this Font empty, not unchanged.
    release();
    loadFontConfiguration();
    FcPattern* found = findFont(wantedFamily ? wantedFamily : "", weight);
    if (!found)
        return false;
    FcChar8* matched = nullptr;
    // The matched name belongs to the pattern and must be copied before the pattern is destroyed.
    const std::string foundFamily =
        FcPatternGetString(found, FC_FAMILY, 0, &matched) == FcResultMatch ? reinterpret_cast<const char*>(matched) : "";
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
    FcPatternDestroy(found);
    cairo_scaled_font_t* made = height > 0 ? fontForLineHeight(face, height)
                                : scaledFont(face, height < 0 ? -static_cast<double>(height) : 12.0,
                                             CAIRO_HINT_METRICS_ON);
    // The scaled font holds its own reference to the face.
    cairo_font_face_destroy(face);
    // Cairo hands back an error object instead of null, so a face that could not be made also
    // shows up in this status.
    if (cairo_scaled_font_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(made);
        return false;
    }
    font = made;
    family = foundFamily;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    above = static_cast<std::int32_t>(std::lround(extents.ascent));
    below = static_cast<std::int32_t>(std::lround(extents.descent));
    return true;
}

std::int32_t Font::textWidth(const char* text) const
{
    if (!font || !text || !*text)
        return 0;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text, -1, &glyphs, &count, nullptr, nullptr, nullptr) !=
        CAIRO_STATUS_SUCCESS)
        return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, glyphs, count, &extents);
    cairo_glyph_free(glyphs);
    // The advance, not the width of the ink, so leading and trailing spaces count.
    return static_cast<std::int32_t>(std::lround(extents.x_advance));
}

namespace stock {
const Font& systemFont()
{
    // If create fails the stock font stays empty for the whole process, and its textWidth is 0.
    static const Font font = [] {
        Font f;
        f.create("Arial", -12, 400);
        return f;
    }();
    return font;
}
} // namespace stock

} // namespace platform
