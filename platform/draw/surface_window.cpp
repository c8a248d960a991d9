/*
 * Runs the life, painting and message delivery of a window whose client area is an off-screen
 * surface. Invalid areas gather in a region until update() sends Paint; beginPaint() then hands
 * out a context clipped to that region, and endPaint() presents what was drawn. Messages pass
 * through dispatch(), which filters stylus input and offers each one to the shell's parts before
 * the procedure gets it as an event. The created flag guards most entry points, and the pure
 * virtual calls leave the native work to the backend.
 */
#include "platform/draw/surface_window.h"

#include <utility>

namespace platform {
namespace {

Event plainEvent(Event::Kind kind)
{
    Event made;
    made.kind = kind;
    return made;
}

bool isStylusMessage(std::uint32_t message)
{
    return message == msg::MouseMove || message == msg::LeftButtonDown || message == msg::LeftButtonUp ||
           message == msg::RightButtonDown || message == msg::RightButtonUp;
}

} // namespace

bool SurfaceWindow::create(const char* title, WindowProc proc)
{
    if (created || !proc)
        return false;
    caption = title ? title : "";
    // Local copies, because openNative writes back the size it really got while the start size
    // stays as asked for.
    std::int32_t w = startWidth;
    std::int32_t h = startHeight;
    if (!openNative(caption.c_str(), w, h))
        return false;
    // The screen is still empty here, so the resize has no old pixels to keep and yields an
    // all-white surface.
    if (!screen.resize(w, h, stock::whiteBrush.colour)) {
        closeNative();
        return false;
    }
    procedure = proc;
    // Set before Create is sent, so the procedure can already draw, invalidate or set the title
    // while handling it.
    created = true;
    invalid = Region(screen.bounds());
    uncovered = invalid;
    eraseWanted = true;
    // A procedure that refuses its window answers Create with -1.
    if (send(plainEvent(Event::Kind::Create)) == -1) {
        procedure = nullptr;
        created = false;
        closeNative();
        screen.release();
        return false;
    }
    // The first Size is sent directly, not queued, so the procedure knows its client area before
    // create() returns.
    const Message size = sizeMessage();
    send(Event::read(size.id, size.wParam, size.lParam));
    return true;
}

void SurfaceWindow::show()
{
    if (created)
        showNative();
}

void SurfaceWindow::update()
{
    // The region is emptied by beginPaint(), not here. A procedure that handles Paint without
    // calling it is asked again at the next update.
    if (needsPaint())
        send(plainEvent(Event::Kind::Paint));
}

void SurfaceWindow::destroy()
{
    if (!created)
        return;
    // Destroy is sent while the window still exists, so the procedure can use it one last time.
    // Text input is switched off before closeNative(), so that the backend hears of it with its
    // window still open.
    releaseCapture();
    send(plainEvent(Event::Kind::Destroy));
    parts.reset();
    setTextInput(false);
    closeNative();
    created = false;
    procedure = nullptr;
    invalid.clear();
    uncovered.clear();
    paintUncovered.clear();
    drops.clear();
    screen.release();
}

void SurfaceWindow::setStartSize(std::int32_t w, std::int32_t h, int scale)
{
    // Both sides must be positive or both fall back: 300 x 0 gives 240 x 320, not 300 x 320.
    const bool given = w > 0 && h > 0;
    startWidth = given ? w : defaultWidth;
    startHeight = given ? h : defaultHeight;
    startScale = scale > 0 ? scale : 0;
}

std::intptr_t SurfaceWindow::send(const Event& event)
{
    return procedure ? procedure(event) : 0;
}

std::intptr_t SurfaceWindow::defaultProc(const Event& event)
{
    switch (event.kind) {
    case Event::Kind::Paint:
        // Taking and returning a context is enough to empty the invalid region and run the pending
        // erase. Should no context be free, endPaint() gets null, which matches no slot.
        endPaint(beginPaint());
        return 0;
    case Event::Kind::EraseBackground:
        if (event.context)
            event.context->fillRect(screen.bounds(), stock::whiteBrush);
        return 1;
    case Event::Kind::Close:
        destroy();
        return 0;
    default:
        return 0;
    }
}

void SurfaceWindow::setTitle(const char* title)
{
    caption = title ? title : "";
    if (created)
        titleChanged();
}

void SurfaceWindow::invalidate(const Rect* rect)
{
    if (!created)
        return;
    invalid.unite(rect ? intersection(*rect, screen.bounds()) : screen.bounds());
}

void SurfaceWindow::expose(const Rect* rect)
{
    if (!created)
        return;
    // Unlike invalidate(), this also records the area as uncovered, which exposed() reports.
    const Rect area = rect ? intersection(*rect, screen.bounds()) : screen.bounds();
    invalid.unite(area);
    uncovered.unite(area);
}

bool SurfaceWindow::exposed(const Rect& rect) const
{
    // beginPaint() moves the uncovered area into paintUncovered, so both are joined to give the
    // same answer before and during a paint.
    Region shown = uncovered;
    shown.unite(paintUncovered);
    shown.intersect(rect);
    return !shown.empty();
}

bool SurfaceWindow::updateRect(Rect& rect) const
{
    if (!needsPaint())
        return false;
    rect = invalid.bounds();
    return true;
}

DeviceContext* SurfaceWindow::takeContext(const Region* visible, bool overShell)
{
    if (!created)
        return nullptr;
    // A context is built anew in the first free slot, so no drawing state carries over from its
    // last user. With all four out the caller gets null.
    for (auto& slot : contexts) {
        if (!slot) {
            slot.emplace(&screen);
            if (!overShell && parts.coversAnything()) {
                // The program's drawing stops short of the shell's parts.
                Region open = visible ? *visible : Region(screen.bounds());
                parts.exclude(open);
                slot->setVisibleRegion(&open);
            } else {
                slot->setVisibleRegion(visible);
            }
            return &*slot;
        }
    }
    return nullptr;
}

void SurfaceWindow::giveBack(DeviceContext* context)
{
    for (auto& slot : contexts) {
        if (slot && &*slot == context) {
            // The touched area is read before the slot is reset, since that destroys the context.
            // A context returned after destroy() is freed without being presented.
            const Rect drawn = slot->takeTouched();
            if (created && !drawn.empty())
                present(drawn);
            slot.reset();
            return;
        }
    }
}

DeviceContext* SurfaceWindow::beginPaint()
{
    // Copied because the context is clipped to it while the member is cleared below. If no context
    // is free, the invalid area stays for a later paint.
    const Region painted = invalid;
    DeviceContext* context = takeContext(&painted, false);
    if (!context)
        return nullptr;
    // Cleared before the erase is sent, so anything invalidated during erasing or painting is kept
    // for the next Paint.
    invalid.clear();
    paintUncovered = std::exchange(uncovered, Region());
    // The flag drops before the procedure runs, so a nested beginPaint() does not erase again.
    if (std::exchange(eraseWanted, false)) {
        Event erase = plainEvent(Event::Kind::EraseBackground);
        erase.context = context;
        send(erase);
    }
    return context;
}

void SurfaceWindow::endPaint(DeviceContext* context)
{
    giveBack(context);
    paintUncovered.clear();
}

DeviceContext* SurfaceWindow::getDC() { return takeContext(nullptr, false); }

DeviceContext* SurfaceWindow::shellContext(const Region& area) { return takeContext(&area, true); }

void SurfaceWindow::setTextInput(bool on)
{
    if (on == typing)
        return;
    typing = on;
    textInputChanged();
}

void SurfaceWindow::releaseDC(DeviceContext* context) { giveBack(context); }

void SurfaceWindow::setCapture()
{
    if (created && !captured) {
        captured = true;
        captureChanged();
    }
}

void SurfaceWindow::releaseCapture()
{
    if (captured) {
        captured = false;
        captureChanged();
    }
}

bool SurfaceWindow::setIcon(const char* pngPath)
{
    if (!created || !pngPath || !showIcon(pngPath))
        return false;
    iconFile = pngPath;
    return true;
}

void SurfaceWindow::bringToFront()
{
    if (created)
        raise();
}

void SurfaceWindow::setWaitCursor(bool on)
{
    waiting = on;
    waitCursorChanged();
}

void SurfaceWindow::dispatch(const Message& message)
{
    if (!created)
        return;
    // With the capture, or while a shell part holds a press, a drag is followed outside the client
    // area. Otherwise a move to x = -3 is dropped. Wheel messages are not tested here.
    if (isStylusMessage(message.id) && !captured && !parts.holdsPress()) {
        const Point at = stylusPoint(message.lParam);
        if (!screen.bounds().contains(at.x, at.y))
            return;
    }
    if (message.id == msg::DropFile) {
        const auto drop = drops.find(message.wParam);
        if (drop == drops.end())
            return;
        // The path is copied and its entry removed before the send, so the pointer in the event
        // stays valid even if the procedure destroys the window and clears the drops.
        const std::string path = drop->second;
        drops.erase(drop);
        send(Event::read(msg::DropFile, reinterpret_cast<std::uintptr_t>(path.c_str()), message.lParam));
        return;
    }
    if (parts.route(message))
        return;
    send(Event::read(message.id, message.wParam, message.lParam));
}

bool SurfaceWindow::resizeClient(std::int32_t w, std::int32_t h)
{
    if (!created || (w == screen.width() && h == screen.height()))
        return false;
    if (!screen.resize(w, h, stock::whiteBrush.colour))
        return false;
    // Replaced rather than united, since areas recorded for the old size may lie outside the new
    // one.
    invalid = Region(screen.bounds());
    uncovered = invalid;
    eraseWanted = true;
    parts.layout();
    return true;
}

Message SurfaceWindow::sizeMessage() const
{
    return {msg::Size, 0, sizeParam(screen.width(), screen.height())};
}

Message SurfaceWindow::stylusMessage(std::uint32_t message, std::int32_t x, std::int32_t y, std::intptr_t modifiers)
{
    // The held buttons are updated first, so a press includes its own button and a release does
    // not: left down with Shift gives Left and Shift, left up gives Shift alone.
    if (message == msg::LeftButtonDown)
        buttonsHeld |= button::Left;
    else if (message == msg::LeftButtonUp)
        buttonsHeld &= ~button::Left;
    else if (message == msg::RightButtonDown)
        buttonsHeld |= button::Right;
    else if (message == msg::RightButtonUp)
        buttonsHeld &= ~button::Right;
    const std::uintptr_t keys = ((modifiers & keyflag::Shift) ? button::Shift : 0) |
                                ((modifiers & keyflag::Control) ? button::Control : 0);
    return {message, buttonsHeld | keys, pointParam(x, y)};
}

Message SurfaceWindow::keyMessage(std::uint32_t id, std::uint32_t key, bool repeat, std::intptr_t modifiers) const
{
    return {id, key, 1 | (repeat ? keyflag::Repeat : 0) | (modifiers & keyflag::modifiers)};
}

Message SurfaceWindow::dropMessage(const std::string& path, std::int32_t x, std::int32_t y)
{
    // The message carries only this number in wParam; dispatch() trades it for the path, once.
    const std::uintptr_t number = nextDrop++;
    drops[number] = path;
    return {msg::DropFile, number, pointParam(x, y)};
}

} // namespace platform
