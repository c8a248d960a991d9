#pragma once
// The base of everything drawn inside the window: a rectangle in client coordinates (shared by
// every element; a child's rectangle is not relative to its parent), flags, and links into
// the element tree. Elements are members of their owners; the tree's links never own.
//
// An element is attached with Container::addChild (for good) or Container::openModal (an
// overlay), laid out with setRect and shown or hidden with setFlags (or setVisible). Repaint
// requests and clip changes climb the parent chain to the WindowElement; an element asks for
// the window, the shared back buffer and the auto-repeat through it, so it must be attached
// before it draws or takes a press.
#include "gui/window_event.h"
#include "platform/draw/draw_types.h"

#include <cstdint>

class Bitmap;
class WindowElement;

namespace platform {
class DeviceContext;
class Window;
}

enum class ElementFlag : std::uint32_t {
    // Set by constructors, cleared by the first draw: one-time work that needs a live window.
    FirstDraw = 1,
    // Drawn and hit-tested by its container.
    Visible = 2,
    // A modal child that covers its container: nothing else of the container is drawn and
    // every press goes to it.
    Exclusive = 4,
};

class ElementFlags {
public:
    constexpr ElementFlags() = default;
    constexpr ElementFlags(ElementFlag flag) : bits(static_cast<std::uint32_t>(flag)) {}
    constexpr bool has(ElementFlag flag) const { return (bits & static_cast<std::uint32_t>(flag)) != 0; }
    constexpr ElementFlags with(ElementFlag flag) const { return ElementFlags(bits | static_cast<std::uint32_t>(flag)); }
    constexpr ElementFlags without(ElementFlag flag) const
    {
        return ElementFlags(bits & ~static_cast<std::uint32_t>(flag));
    }
    friend constexpr bool operator==(ElementFlags, ElementFlags) = default;

private:
    constexpr explicit ElementFlags(std::uint32_t b) : bits(b) {}
    std::uint32_t bits = 0;
};

// Why draw is called: a paint of the window, or the window's 10 ms refresh tick, on which only
// time-dependent things (play position, meters) redraw and everything else returns at once.
enum class DrawKind { Paint, RefreshTick };

class Element {
public:
    Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // A name that subclasses may show (UTF-8, owned by the caller); the base never reads it.
    const char* caption = nullptr;

    virtual void setFlags(ElementFlags flags);
    virtual const platform::Rect& getRect() const;
    // Subclasses with children override it to lay them out.
    virtual void setRect(const platform::Rect& rect);
    // Base: clears FirstDraw and returns true.
    virtual bool draw(platform::DeviceContext& dc, DrawKind kind);
    virtual void setParent(Element* parent);
    // Asks for the area to be painted at the next paint (nothing is drawn now).
    virtual void invalidate(const platform::Rect& rect);
    // Keeps the area clear for the rest of the paint: only the window element acts on it (only
    // the window element gives an area back, WindowElement::includeClip).
    virtual void excludeClip(platform::DeviceContext& dc, const platform::Rect& rect);
    // Null until attached to a window element's tree.
    virtual WindowElement* getWindow();
    // The platform's window of that tree, while it exists; else null.
    virtual platform::Window* nativeWindow() const;
    // The window's shared back buffer (the element must be attached).
    virtual Bitmap* getBackBuffer();
    // The stylus, in client coordinates; true when the element handled it.
    virtual bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y);
    virtual bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y);
    virtual bool stylusMove(std::int32_t x, std::int32_t y);
    // A pop-up (a container's modal child) that a press outside it closed hears where that
    // press was, after the close (the press itself reaches nothing). Base: nothing.
    virtual void pressedOutside(std::int32_t x, std::int32_t y);

    ElementFlags flags() const { return state; }
    bool isVisible() const { return state.has(ElementFlag::Visible); }
    // Sets or clears Visible through setFlags.
    void setVisible(bool visible);
    Element* parent() const { return up; }
    // Draws the element at once into a context of its window (a changed value shown without
    // waiting for the paint); nothing when it is hidden or not in a window that exists.
    void drawNow(DrawKind kind = DrawKind::Paint);

protected:
    ~Element() = default;
    platform::Rect area;

private:
    friend class Container;
    ElementFlags state = ElementFlags(ElementFlag::FirstDraw).with(ElementFlag::Visible);
    Element* up = nullptr;
    Element* nextSibling = nullptr;
};
