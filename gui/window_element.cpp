#include "gui/window_element.h"

#include "core/error_report.h"
#include "platform/draw/device_context.h"
#include "platform/services.h"
#include "platform/window.h"

#include <algorithm>

namespace {
// The element that receives the window's messages.
WindowElement* frame = nullptr;
// What the window asked to have painted while a report box kept the program from painting.
platform::Rect owedPaint;

// While a report box is up nothing of the program runs, its painting included. What the window
// asks to have painted meanwhile (a file dialog closed just before the report, a resize) is
// whitened, so that no picture of a closed dialog stays beside the box, and painted once the
// report is over: the box's own close asks for a paint after it.
std::intptr_t whileReportShows(platform::Window& window, const WindowEvent& event)
{
    if (event.kind != WindowEvent::Kind::Paint)
        return window.defaultProc(event);
    platform::Rect invalid;
    if (window.updateRect(invalid))
        owedPaint = platform::boundingUnion(owedPaint, invalid);
    if (platform::DeviceContext* dc = window.beginPaint()) {
        dc->fillRect(window.clientRect(), platform::stock::whiteBrush);
        window.endPaint(dc);
    }
    return 0;
}
} // namespace

WindowElement::WindowElement()
{
    refreshTick.onTimer = [this] { return refresh(); };
}

WindowElement::~WindowElement()
{
    if (frame != this)
        return;
    if (window)
        window->destroy();
    frame = nullptr;
}

bool WindowElement::createWindow(const char* title)
{
    frame = this;
    if (platform::services().window().create(title, &WindowElement::procedure))
        return true;
    frame = nullptr;
    return false;
}

std::intptr_t WindowElement::procedure(const WindowEvent& event)
{
    platform::Window& window = platform::services().window();
    if (!frame)
        return window.defaultProc(event);
    if (runState() == ErrorShowing)
        return whileReportShows(window, event);
    if (!owedPaint.empty()) {
        window.expose(&owedPaint);
        owedPaint = {};
    }
    return frame->windowProc(event);
}

std::intptr_t WindowElement::windowProc(const WindowEvent& event)
{
    using Kind = WindowEvent::Kind;
    switch (event.kind) {
    case Kind::Create:
        window = &platform::services().window();
        return 0;
    case Kind::Destroy:
        refreshTick.setTimer(0);
        autoRepeat.stop();
        window = nullptr;
        return 0;
    case Kind::Size:
        setRect({0, 0, event.x, std::max(0, event.y - menuBarHeight)});
        return 0;
    case Kind::Paint:
        return paint(event);
    case Kind::EraseBackground:
        return 0;
    case Kind::StylusDown:
        if (window)
            window->setCapture();
        shiftAtPress = event.shift;
        stylusDown(event.button, event.x, event.y);
        return 0;
    case Kind::StylusUp:
        // Only the release of a press this window saw: the capture says so.
        if (!window || !window->hasCapture())
            return 1;
        window->releaseCapture();
        stylusUp(event.button, event.x, event.y);
        return 0;
    case Kind::StylusMove:
        stylusMove(event.x, event.y);
        return 0;
    default:
        break;
    }
    return platform::services().window().defaultProc(event);
}

std::intptr_t WindowElement::paint(const WindowEvent& event)
{
    platform::Rect invalid;
    if (!window || !window->updateRect(invalid))
        return platform::services().window().defaultProc(event);
    if (platform::DeviceContext* dc = window->beginPaint()) {
        if (backBuffer.empty() || backBuffer.width() != area.w || backBuffer.height() != area.h)
            backBuffer.createSurface(dc, area.w, area.h);
        draw(*dc, DrawKind::Paint);
        window->endPaint(dc);
    }
    return 0;
}

bool WindowElement::draw(platform::DeviceContext& dc, DrawKind kind)
{
    if (flags().has(ElementFlag::FirstDraw))
        refreshTick.setTimer(refreshPeriod);
    return Container::draw(dc, kind);
}

void WindowElement::invalidate(const platform::Rect& rect)
{
    if (window)
        window->invalidate(&rect);
}

void WindowElement::excludeClip(platform::DeviceContext& dc, const platform::Rect& rect) { dc.excludeClip(rect); }

void WindowElement::includeClip(platform::DeviceContext& dc, const platform::Rect& rect)
{
    platform::Region clip;
    if (!dc.getClip(clip))
        return;
    clip.unite(rect);
    dc.selectClip(&clip);
}

std::int32_t WindowElement::refresh()
{
    if (!window)
        return -1;
    if (platform::DeviceContext* dc = window->getDC()) {
        draw(*dc, DrawKind::RefreshTick);
        window->releaseDC(dc);
    }
    return refreshWanted() ? 0 : -1;
}

void WindowElement::wakeRefreshTick()
{
    if (window && !flags().has(ElementFlag::FirstDraw) && !refreshTick.armed())
        refreshTick.setTimer(refreshPeriod);
}
