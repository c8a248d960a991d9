#pragma once
// The root of the element tree, bound to the program's one window: it turns the window's
// messages into element calls (stylus routing with the capture, paint, size), owns the back
// buffer that widgets compose in, the 10 ms refresh tick and the shared auto-repeat.
//
// The frame (the application) derives from it, opens the window with createWindow() and overrides
// windowProc for the messages it handles itself (keys, close), passing the rest on. Its
// setRect lays out the tree: the size message gives it the client area less the menu bar
// strip at the bottom, which the platform draws.
#include "gui/auto_repeat.h"
#include "gui/bitmap.h"
#include "gui/container.h"
#include "gui/window_event.h"
#include "platform/shell/look.h"

#include <cstdint>

namespace platform {
class Window;
}

class WindowElement : public Container {
public:
    // The strip at the bottom of the client area that holds the menu bar (the platform draws it).
    static constexpr std::int32_t menuBarHeight = platform::look::menuBarHeight;
    // Milliseconds between two refresh ticks.
    static constexpr std::int32_t refreshPeriod = 10;

    WindowElement();
    // Closes the window if this element still is its frame.
    ~WindowElement();

    // Opens the platform's window (hidden until shown) with this element as the one frame
    // that receives its messages. False when there is no window to be had.
    bool createWindow(const char* title);
    // The window while it exists, else null.
    platform::Window* nativeWindow() const override { return window; }

    // One message of the window. Handles create, destroy, size, paint, the background erase
    // and the stylus; everything else goes to the platform's default handling.
    virtual std::intptr_t windowProc(const WindowEvent& event);

    // After each refresh tick: false lets the tick sleep while nothing on the screen moves with
    // time (a window at rest then costs nothing); wakeRefreshTick starts it again.
    virtual bool refreshWanted() { return true; }
    // Starts the refresh tick if it sleeps (nothing before the first draw).
    void wakeRefreshTick();

    // Starts the refresh tick on the first draw, then draws as a container.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    // Marks the area invalid in the window, without erasing; dropped while there is no window.
    void invalidate(const platform::Rect& rect) override;
    void excludeClip(platform::DeviceContext& dc, const platform::Rect& rect) override;
    // Adds the area back to the clip region (nothing when the context clips nothing).
    void includeClip(platform::DeviceContext& dc, const platform::Rect& rect);
    WindowElement* getWindow() override { return this; }
    Bitmap* getBackBuffer() override { return &backBuffer; }

    // Whether Shift was held at the stylus's last press (a grid's selecting drag).
    bool pressedWithShift() const { return shiftAtPress; }

    // The one timer that repeats the action of a held button or slider.
    AutoRepeat autoRepeat;

    // The window procedure given to the platform: hands each event to the frame. While a
    // report box is up (core/error_report.h) the frame hears nothing: what the window asks to
    // have painted meanwhile is whitened, and painted once the report is over.
    static std::intptr_t procedure(const WindowEvent& event);

private:
    std::intptr_t paint(const WindowEvent& event);

    platform::Window* window = nullptr;
    bool shiftAtPress = false;
    // As large as the element's rect; re-created at the paint after a change of size.
    Bitmap backBuffer;
    // Paints the refresh tick's draw while refreshWanted says so.
    Timer refreshTick;
    std::int32_t refresh();
};
