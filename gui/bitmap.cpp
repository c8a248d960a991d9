#include "gui/bitmap.h"

#include "core/error_report.h"
#include "gui/trace.h"
#include "platform/file.h"

#include <cstdint>

namespace {

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The file header (14 bytes) and the smallest information header (40 bytes).
constexpr std::uint32_t headersEnd = 54;
// The largest side a surface can have.
constexpr std::int32_t largestSide = 32767;
constexpr std::uint32_t plainRgb = 0;
constexpr std::uint32_t bitFields = 3;

// 32-bit images written with colour masks are plain when the masks are the usual ones.
bool usualMasks(const std::uint8_t* file, std::uint32_t size)
{
    return size >= headersEnd + 12 && le32(file + 54) == 0x00FF0000 && le32(file + 58) == 0x0000FF00 &&
           le32(file + 62) == 0x000000FF;
}

// Every failure names the file on the debug output before the report, which does not.
bool fatal(const char* path, const char* message)
{
    trace("bad bitmap file: %s\n", path);
    REPORT_ERROR(Fatal, message);
    return false;
}

} // namespace

bool Bitmap::load(const char* path)
{
    release();
    platform::File file;
    if (!path || !file.openRead(path)) {
        trace("no bitmap file: %s\n", path ? path : "");
        REPORT_ERROR(Fatal, "no bmp");
        return false;
    }
    const std::uint64_t size = file.size();
    std::uint32_t got = 0;
    if (size > 0 && size <= UINT32_MAX && fileData.resize(static_cast<std::uint32_t>(size)) != 0)
        got = static_cast<std::uint32_t>(file.read(fileData.data(), fileData.size()));
    file.close();
    if (got == 0)
        return fatal(path, "noread");
    const auto* bytes = fileData.as<const std::uint8_t>();
    if (got < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return fatal(path, "not a bitmap file");
    if (got < headersEnd)
        return fatal(path, "not a bitmap file");
    if (!copyPixels(bytes, got))
        return fatal(path, "can't create bitmap");
    source.emplace(&image);
    return true;
}

// The image from the information header at offset 14 and the pixel rows at the offset stored
// at 10: rows of width x bits / 8 bytes, each padded to 4 bytes, bottom row first unless the
// height is negative. A palette is never read: only 24- and 32-bit images are taken.
bool Bitmap::copyPixels(const std::uint8_t* file, std::uint32_t size)
{
    const std::uint32_t offset = le32(file + 10);
    const std::uint32_t infoSize = le32(file + 14);
    const auto width = static_cast<std::int32_t>(le32(file + 18));
    const auto height = static_cast<std::int32_t>(le32(file + 22));
    const std::uint16_t bits = le16(file + 28);
    const std::uint32_t compression = le32(file + 30);
    const bool uncompressed = compression == plainRgb || (compression == bitFields && bits == 32 && usualMasks(file, size));
    if (infoSize < headersEnd - 14 || (bits != 24 && bits != 32) || !uncompressed)
        return false;
    if (width <= 0 || width > largestSide || height == 0 || height < -largestSide || height > largestSide)
        return false;
    const std::int32_t rows = height < 0 ? -height : height;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    if (offset > size || rowBytes * static_cast<std::uint64_t>(rows) > size - offset)
        return false;
    if (!image.create(width, rows))
        return false;

    const std::uint32_t pixelBytes = bits / 8u;
    image.flush();
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = file + offset + rowBytes * static_cast<std::uint64_t>(r);
        std::uint32_t* out = image.row(height > 0 ? rows - 1 - r : r);
        for (std::int32_t x = 0; x < width; ++x, in += pixelBytes)
            out[x] = std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
    }
    image.changed(image.bounds());
    imageWidth = width;
    imageHeight = rows;
    return true;
}

void Bitmap::release()
{
    source.reset();
    image.release();
}

bool Bitmap::createSurface(platform::DeviceContext* dc, std::int32_t w, std::int32_t h)
{
    release();
    // Every context of this platform draws on the same kind of surface; the one given only has
    // to exist.
    if (!dc || w <= 0 || h <= 0)
        return false;
    if (!image.create(w, h))
        return false;
    source.emplace(&image);
    imageWidth = w;
    imageHeight = h;
    return true;
}

bool Bitmap::blit(platform::DeviceContext& dc, std::int32_t srcX, std::int32_t srcY, std::int32_t w, std::int32_t h,
                  std::int32_t dstX, std::int32_t dstY)
{
    if (!source)
        return false;
    return dc.blit(dstX, dstY, w, h, *source, srcX, srcY);
}

bool Bitmap::drawAt(platform::DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    return blit(dc, 0, 0, w, h, x, y);
}

bool Bitmap::drawAtPoint(platform::DeviceContext& dc, std::int32_t x, std::int32_t y)
{
    return blit(dc, 0, 0, imageWidth, imageHeight, x, y);
}
