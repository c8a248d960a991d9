/*
 * Default behaviour of a node in the element tree: flags and rectangle are kept here, while
 * repaint requests, clip changes and look-ups of the window or back buffer pass to the parent
 * until an override answers. Without a parent, requests are dropped and look-ups give null. Stylus
 * input is refused unless a subclass takes it.
 */
#include "gui/element.h"

#include "platform/window.h"

void Element::setFlags(ElementFlags flags) { state = flags; }

const platform::Rect& Element::getRect() const { return area; }

void Element::setRect(const platform::Rect& rect) { area = rect; }

bool Element::draw(platform::DeviceContext&, DrawKind)
{
    state = state.without(ElementFlag::FirstDraw);
    return true;
}

void Element::setParent(Element* parent) { up = parent; }

void Element::invalidate(const platform::Rect& rect)
{
    if (up)
        up->invalidate(rect);
}

void Element::excludeClip(platform::DeviceContext& dc, const platform::Rect& rect)
{
    if (up)
        up->excludeClip(dc, rect);
}

WindowElement* Element::getWindow() { return up ? up->getWindow() : nullptr; }

platform::Window* Element::nativeWindow() const { return up ? up->nativeWindow() : nullptr; }

Bitmap* Element::getBackBuffer() { return up ? up->getBackBuffer() : nullptr; }

bool Element::stylusDown(StylusButton, std::int32_t, std::int32_t) { return false; }

bool Element::stylusUp(StylusButton, std::int32_t, std::int32_t) { return false; }

void Element::pressedOutside(std::int32_t, std::int32_t) {}

bool Element::stylusMove(std::int32_t, std::int32_t) { return false; }

void Element::setVisible(bool visible)
{
    // The other flags are carried over, so a pending FirstDraw survives hiding and showing.
    setFlags(visible ? state.with(ElementFlag::Visible) : state.without(ElementFlag::Visible));
}

void Element::drawNow(DrawKind kind)
{
    if (!isVisible())
        return;
    platform::Window* window = nativeWindow();
    if (!window)
        return;
    if (platform::DeviceContext* dc = window->getDC()) {
        // Whatever draw returns, the context is given back to the window it came from.
        draw(*dc, kind);
        window->releaseDC(dc);
    }
}
