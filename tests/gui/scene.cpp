/*
 * Makes three small patterned images, passes them through BMP files, and draws them with text,
 * shapes and copies as one fixed picture. SceneImages::load() has to run before drawScene(), which
 * calls the helpers in a set order on one device context. Pen, brush, font and clip belong to that
 * context and carry over from one helper to the next, so a helper that changes them puts back
 * stock or earlier ones where later drawing could be affected. Moving a step or a coordinate
 * changes the picture.
 */
#include "tests/gui/scene.h"

#include "gui/arrow_painter.h"
#include "gui/line_pen.h"
#include "gui/outline_painter.h"
#include "gui/text_painter.h"
#include "platform/draw/font.h"
#include "tests/gui/bmp_bytes.h"

using platform::Colour;
using platform::rgb;

namespace {

// Corners are red and each edge has its own colour ramp, so a swapped, mirrored or shifted edge
// shows in the result. The top edge, for example, runs in blue from 60 at x = 1 to 200 at x = 8.
Colour smallFramePixel(std::int32_t x, std::int32_t y)
{
    const bool edgeX = x == 0 || x == 9;
    const bool edgeY = y == 0 || y == 9;
    if (edgeX && edgeY)
        return rgb(200, 0, 0);
    if (edgeY)
        return y == 0 ? rgb(0, 0, 40 + 20 * x) : rgb(0, 40 + 20 * x, 0);
    if (edgeX)
        return x == 0 ? rgb(40 + 20 * y, 40 + 20 * y, 0) : rgb(0, 40 + 20 * y, 40 + 20 * y);
    return rgb(100 + 15 * x, 230 - 12 * y, 160);
}

Colour panelPixel(std::int32_t x, std::int32_t y)
{
    // The distance to the nearest side of the 12 x 12 image: (3, 1) gives 1. Rings 0 and 1
    // together form the border of 2, and the rest is the middle with its own ramps.
    const int fromEdge = std::min(std::min(x, 11 - x), std::min(y, 11 - y));
    if (fromEdge == 0)
        return rgb(30, 30, 90);
    if (fromEdge == 1)
        return x < 6 ? rgb(150, 150, 220) : rgb(90, 90, 160);
    return rgb(190 + 5 * (x - 2), 190, 240 - 6 * (y - 2));
}

Colour backPixel(std::int32_t x, std::int32_t y)
{
    // Diagonal stripes over a blue ramp from 208 to 232. The 7-pixel rows take 21 bytes at 24
    // bits, which BMP pads to 24.
    return (x + y) % 3 == 0 ? rgb(214, 206, 190) : rgb(228, 222, 208 + 4 * x);
}

void drawFrames(platform::DeviceContext& dc, SceneImages& images)
{
    images.small.drawAt(dc, 4, 4, 100, 20); // twelve whole top tiles and a 2-pixel part
    // Leaves a part tile in both directions: inside the border 55 = 6 x 8 + 7 across and 31 = 3 x
    // 8 + 7 down.
    images.small.drawAt(dc, 4, 28, 57, 33);
    images.small.drawAt(dc, 66, 28, 10, 10); // the image's own size
    images.small.drawAt(dc, 80, 28, 3, 3);   // hardly more than the corners
    images.small.drawAt(dc, 88, 28, 1, 1);   // smaller than two borders: the corners overlap
    // The panel's middle is also 8 wide, with a border of 2: 60 - 4 is exactly seven tiles across,
    // while 40 - 4 leaves half a tile down.
    images.panel.drawAt(dc, 112, 4, 60, 40);
    images.panel.drawAt(dc, 176, 4, 59, 23);
    images.panel.drawAt(dc, 176, 30, 13, 14);
}

void drawTexts(platform::DeviceContext& dc)
{
    platform::Font font;
    font.create("Arial", -11, 400);
    const platform::Font previousFont = dc.selectFont(font);
    dc.setTextColour(rgb(0, 0, 0));
    OutlinePainter box;
    box.colour = rgb(150, 150, 150);
    TextPainter painter;
    struct Line {
        const char* text;
        TextAlign mode;
    };
    const Line lines[] = {
        {"Left", TextAlign::Left},
        {"Right", TextAlign::Right},
        {"Centred", TextAlign::Centred},
        {"Auto fits", TextAlign::Automatic},
        {"/home/user/Velotune/zzzDemo song.vlu", TextAlign::Automatic},
        {"Too long, centred anyway", TextAlign::Centred},
    };
    // Six boxes 18 apart start at 66, so the last ends at 172, just above the heading. The text
    // area is one pixel inside each box, which keeps the outline visible.
    std::int32_t y = 66;
    for (const Line& line : lines) {
        box.drawAt(dc, 4, y, 110, 16);
        painter.text = line.text;
        painter.alignment = line.mode;
        painter.drawAt(dc, 5, y + 1, 108, 14);
        y += 18;
    }

    // A heading as the instrument dialog draws one: bold, coloured, underlined.
    platform::Font heading;
    heading.create("Arial", -12, 600);
    dc.selectFont(heading);
    const Colour previousColour = dc.setTextColour(rgb(108, 0, 0));
    painter.text = "Instrument properties";
    painter.alignment = TextAlign::Left;
    painter.drawAt(dc, 12, 176, 140, 17);
    LinePen underline;
    underline.moveTo(4, 193);
    underline.lineTo(dc, 150, 193);
    dc.setTextColour(previousColour);
    // Both fonts are locals, so the caller's font goes back before they are destroyed. It was
    // saved at the first selection and so covers both.
    dc.selectFont(previousFont);
}

void drawArrowsAndOutlines(platform::DeviceContext& dc)
{
    ArrowPainter arrow;
    const std::int32_t directions[] = {ArrowPainter::Up, ArrowPainter::Down, ArrowPainter::Left, ArrowPainter::Right};
    std::int32_t x = 122;
    for (const std::int32_t direction : directions) {
        arrow.direction = direction;
        // Each direction is drawn in an even and an odd box, because halving 11 or 7 has to round.
        arrow.drawAt(dc, x, 66, 12, 12);
        arrow.drawAt(dc, x, 84, 11, 7);
        x += 18;
    }
    // The arrow painter leaves its own pen and brush selected, so the stock ones are put back
    // here.
    dc.selectPen(platform::stock::blackPen);
    dc.selectBrush(platform::stock::whiteBrush);

    OutlinePainter outline;
    outline.colour = 0x88FFFF;
    outline.drawAt(dc, 122, 98, 60, 30);
    outline.colour = 0x0000FF;
    outline.drawAt(dc, 126, 102, 52, 22);
    outline.colour = rgb(0, 0, 0);
    // One pixel, and then two columns: outlines with no inside left.
    outline.drawAt(dc, 188, 98, 1, 1);
    outline.drawAt(dc, 192, 98, 2, 8);
    outline.drawAt(dc, 198, 98, 20, 20);
}

void drawLines(platform::DeviceContext& dc)
{
    LinePen pen;
    pen.colour = rgb(0, 0, 160);
    const platform::Point ends[] = {{60, 0}, {60, 20}, {20, 60}, {0, 60}, {-20, 60}, {-60, 20}, {-60, 0}, {30, -25}};
    for (const platform::Point& end : ends) {
        pen.moveTo(185, 160);
        // The offsets are halved in whole numbers, rounding towards zero: {30, -25} ends at (200,
        // 148). The eight lines cover flat, steep and upright slopes to both sides.
        pen.lineTo(dc, 185 + end.x / 2, 160 + end.y / 2);
    }
    // The loop brackets of the editors' ruler.
    pen.colour = 0x88FFFF;
    pen.moveTo(127, 136);
    pen.lineTo(dc, 122, 136);
    pen.lineTo(dc, 122, 147);
    pen.lineTo(dc, 127, 147);
    pen.moveTo(134, 136);
    pen.lineTo(dc, 139, 136);
    pen.lineTo(dc, 139, 147);
    pen.lineTo(dc, 134, 147);
}

void drawShapes(platform::DeviceContext& dc)
{
    // The points follow the star's crossing strokes and not its outline, so how the middle is
    // filled depends on the polygon fill rule.
    const platform::Point star[] = {{40, 200}, {52, 236}, {20, 214}, {60, 214}, {28, 236}};
    dc.selectPen(platform::stock::nullPen);
    dc.selectBrush(platform::Brush::solid(rgb(0, 140, 0)));
    dc.polygon(star, 5);
    const platform::Point wedge[] = {{70, 200}, {110, 210}, {80, 236}};
    dc.selectPen(platform::Pen::solid(rgb(120, 0, 120)));
    dc.selectBrush(platform::Brush::solid(rgb(250, 200, 120)));
    dc.polygon(wedge, 3);
    dc.rectangle(120, 200, 150, 220);
    // Only the pen changes, so the second rectangle has the same size and brush as the first but
    // no outline.
    dc.selectPen(platform::stock::nullPen);
    dc.rectangle(156, 200, 186, 220);
    dc.selectPen(platform::stock::blackPen);
    dc.selectBrush(platform::stock::whiteBrush);
    dc.fillRect({192, 200, 20, 20}, platform::Brush::solid(rgb(40, 40, 40)));
}

// A back buffer as the widgets use it: drawn off-screen at window coordinates, then copied.
void drawThroughBackBuffer(platform::DeviceContext& dc, SceneImages& images)
{
    Bitmap buffer;
    // The buffer is as large as the scene, so the same coordinates serve for drawing into it and
    // for both sides of the copy, with no offset to work out.
    buffer.createSurface(&dc, sceneWidth, sceneHeight);
    images.panel.drawAt(*buffer.sourceContext(), 4, 244, 80, 24);
    TextPainter label;
    label.text = "Buffered";
    label.drawAt(*buffer.sourceContext(), 4, 244, 80, 24);
    buffer.blit(dc, 4, 244, 80, 24, 4, 244);
}

// A scroll: the strip moves 3 pixels left and 2 down, with one copy inside the screen.
void scroll(platform::DeviceContext& dc, SceneImages& images)
{
    images.small.drawAt(dc, 90, 244, 70, 20);
    // Source and target overlap, and the strip moves down: a plain copy from the top row on would
    // read rows it had already overwritten. The old top two rows and right three columns stay
    // visible.
    dc.blit(87, 246, 70, 20, dc, 90, 244);
}

// Excluding a rectangle and putting it back, as the window element's clip operations do.
void reinclude(platform::DeviceContext& dc, const platform::Rect& rect)
{
    platform::Region added(rect);
    platform::Region current;
    dc.getClip(current);
    platform::Region combined = current;
    // Uniting with the current clip reopens only this rectangle. Dropping the clip altogether
    // would reopen the scene's hole as well.
    combined.unite(added);
    dc.selectClip(&combined);
}

} // namespace

bool SceneImages::load(const std::string& folder)
{
    const std::string smallPath = folder + "/small.bmp";
    const std::string panelPath = folder + "/panel.bmp";
    const std::string backPath = folder + "/back.bmp";
    // The chain stops at the first file that can't be written, and load() then returns false
    // before loading any image. The three files differ in depth and row order on purpose of
    // coverage.
    const bool written = writeBytes(smallPath, bmpBytes({10, 10, 24, false, smallFramePixel})) &&
                         writeBytes(panelPath, bmpBytes({12, 12, 32, true, panelPixel})) &&
                         writeBytes(backPath, bmpBytes({7, 5, 24, false, backPixel}));
    if (!written)
        return false;
    small.load(smallPath.c_str());
    // The borders match the rings the pixel functions paint: 1 for small, 2 for panel, and 0 for
    // back, which is all middle.
    small.setBorder(1);
    panel.load(panelPath.c_str());
    panel.setBorder(2);
    back.load(backPath.c_str());
    back.setBorder(0);
    return true;
}

void drawScene(platform::DeviceContext& dc, SceneImages& images)
{
    // The fill must come before the hole is excluded, or the hole would never get its colour. Any
    // later drawing that ignores the clip then shows against it.
    dc.fillRect({0, 0, sceneWidth, sceneHeight}, platform::Brush::solid(sceneHoleColour));
    dc.excludeClip(sceneHole);
    // Taken out and put back: this one is drawn over like the rest.
    const platform::Rect putBack{4, 290, 40, 20};
    dc.excludeClip(putBack);
    // If this rectangle were not put back, the fill colour would remain there instead of the
    // background.
    reinclude(dc, putBack);

    images.back.drawAt(dc, 0, 0, sceneWidth, sceneHeight);
    drawFrames(dc, images);
    drawTexts(dc);
    drawArrowsAndOutlines(dc);
    drawLines(dc);
    drawShapes(dc);
    drawThroughBackBuffer(dc, images);
    scroll(dc, images);

    // Everything below crosses the excluded rectangle and must leave it alone.
    images.panel.drawAt(dc, 160, 270, 70, 40);
    LinePen pen;
    pen.moveTo(150, 250);
    pen.lineTo(dc, 239, 319);
    OutlinePainter outline;
    outline.drawAt(dc, 170, 258, 52, 40);
    TextPainter text;
    text.text = "Nothing paints the hole";
    text.alignment = TextAlign::Left;
    text.drawAt(dc, 100, 270, 139, 16);
    dc.fillRect({0, 300, sceneWidth, 8}, platform::Brush::solid(rgb(255, 255, 255)));
    // Removes the clip, so the caller can draw over the whole surface again.
    dc.selectClip(nullptr);
}
