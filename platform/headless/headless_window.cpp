#include "platform/headless/headless_window.h"

namespace platform {

void HeadlessWindow::stylusDown(int button, std::int32_t x, std::int32_t y)
{
    post(stylusMessage(button == 0 ? msg::LeftButtonDown : msg::RightButtonDown, x, y));
}

void HeadlessWindow::stylusMove(std::int32_t x, std::int32_t y) { post(stylusMessage(msg::MouseMove, x, y)); }

void HeadlessWindow::stylusUp(int button, std::int32_t x, std::int32_t y)
{
    post(stylusMessage(button == 0 ? msg::LeftButtonUp : msg::RightButtonUp, x, y));
}

void HeadlessWindow::keyDown(std::uint32_t key, bool repeat) { post(keyMessage(key, repeat)); }

void HeadlessWindow::resize(std::int32_t w, std::int32_t h)
{
    if (resizeClient(w, h))
        post(sizeMessage());
}

void HeadlessWindow::close()
{
    if (exists())
        post({msg::Close, 0, 0});
}

} // namespace platform
