#pragma once
// Something the shell draws over the program that takes all of the user's input while it is
// open: a menu, a message box, a dialog. It is open while the modal loop runs for it
// (modal_loop.h); the last one opened is on top.
#include "platform/draw/region.h"
#include "platform/messages.h"

namespace platform {

class DeviceContext;

class Overlay {
public:
    Overlay() = default;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // The pixels it covers, in client coordinates; the program's drawing leaves them alone.
    virtual Region area() const = 0;
    // Draws all of it (the context may be limited to a part).
    virtual void draw(DeviceContext& dc) = 0;
    // Places it in a client area of this size (when it opens, and when the window is resized).
    virtual void layout(const Rect& client) = 0;
    // The user's input: stylus, keys, typed text and the wheel, wherever the stylus is.
    virtual void input(const Message& message) = 0;
    // Ends it without an answer (Escape's answer, or nothing chosen): the window is closing,
    // the program quits, or the user walked away.
    virtual void cancel() = 0;
    // True while an edit field in it has the keyboard, so typed text must come.
    virtual bool wantsText() const { return false; }

    bool finished() const { return done; }
    // The modal loop opens it (again): it is not finished.
    void begin() { done = false; }

protected:
    ~Overlay() = default;
    void finish() { done = true; }

private:
    bool done = false;
};

} // namespace platform
