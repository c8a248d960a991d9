// The BMP loader of the skins: the input is loaded as a skin frame image and, when it loads,
// drawn whole, as a nine-part frame with borders 1 and 2, and tiled (border 0) over a small
// screen. Every load failure is fatal by design (a skin is loaded once, at start, before any
// song is open): here a fatal report ends the input instead of the process.
#include "core/error_report.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/targets.h"
#include "gui/frame_bitmap.h"
#include "platform/draw/device_context.h"
#include "platform/draw/surface.h"

int fuzzBitmap(const std::uint8_t* data, std::size_t size)
{
    FuzzHost& host = fuzzHost();
    static const std::string path = fuzzFolder() + "skin.bmp";
    writeFuzzFile(path, data, size);

    static platform::Surface screen;
    if (screen.empty())
        screen.create(80, 60);
    platform::DeviceContext dc(&screen);

    host.fatalEndsInput = true;
    try {
        FrameBitmap image;
        if (image.load(path.c_str())) {
            image.drawAtPoint(dc, -3, -2);
            for (std::int32_t border : {1, 2}) {
                image.setBorder(border);
                image.drawAt(dc, 5, 4, 70, 50);
                image.drawAt(dc, -10, 50, 25, 3); // smaller than twice the border, partly outside
            }
            image.setBorder(0);
            image.drawAt(dc, 0, 0, 80, 60);
        }
    } catch (const FuzzHost::FatalReport&) {
    }
    host.fatalEndsInput = false;
    setRunState(Running);
    return 0;
}
