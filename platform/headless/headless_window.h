#pragma once
// The window without a display: its client area lives in memory, where tests read the pixels
// the program painted. The user's input is what a test feeds in; it is queued like the input
// of a real window.
#include "platform/draw/surface_window.h"
#include "platform/file.h"
#include "platform/services.h"

#include <string>
#include <utility>

namespace platform {

class HeadlessWindow final : public SurfaceWindow {
public:
    explicit HeadlessWindow(Services& host) : queue(host) {}
    ~HeadlessWindow() { destroy(); }

    // The user's input. button: 0 left, 1 right; x and y in client pixels, outside allowed;
    // modifiers: keyflag bits (Shift, Control) held with the stylus.
    void stylusDown(int button, std::int32_t x, std::int32_t y, std::intptr_t modifiers = 0);
    void stylusMove(std::int32_t x, std::int32_t y, std::intptr_t modifiers = 0);
    void stylusUp(int button, std::int32_t x, std::int32_t y, std::intptr_t modifiers = 0);
    // A press and release of the left button at one point.
    void tap(std::int32_t x, std::int32_t y);
    // modifiers: keyflag bits (Shift, Control, Alt) held with the key. A letter or digit key
    // is where a US keyboard has it (keypos::usPosition).
    void keyDown(std::uint32_t key, bool repeat = false, std::intptr_t modifiers = 0);
    void keyUp(std::uint32_t key, std::intptr_t modifiers = 0);
    // A key pressed and released.
    void pressKey(std::uint32_t key, std::intptr_t modifiers = 0);
    // Typed text (UTF-8), one TextInput message per character, as the desktop sends it; the
    // text is lost, and false returned, while text input is off (as it would be).
    bool type(const char* text);
    // The wheel turned at (x, y); sideways: tilted, or turned with Shift held (> 0 right).
    void wheel(int notches, std::int32_t x, std::int32_t y, bool sideways = false);
    // The user drags the window to a new client size.
    void resize(std::int32_t w, std::int32_t h);
    // The user closes the window.
    void close();
    // The user drops a file (UTF-8 path) from another program at (x, y).
    void drop(const std::string& path, std::int32_t x, std::int32_t y);

    // What a display would show.
    bool visible() const { return shown; }
    int raisedCount() const { return raised; }
    // The area put on the display since the last call.
    Rect takePresented() { return std::exchange(presented, Rect{}); }

    // The desktop's clipboard.
    std::string clipboard;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }

private:
    bool openNative(const char*, std::int32_t&, std::int32_t&) override { return true; }
    void closeNative() override { shown = false; }
    void showNative() override { shown = true; }
    void present(const Rect& area) override { presented = boundingUnion(presented, area); }
    void titleChanged() override {}
    bool showIcon(const char* pngPath) override { return platform::isRegularFile(pngPath); }
    void captureChanged() override {}
    void raise() override { ++raised; }
    void waitCursorChanged() override {}
    void textInputChanged() override {}
    void post(const Message& message) { queue.postMessage(message); }

    Services& queue;
    bool shown = false;
    int raised = 0;
    Rect presented;
};

} // namespace platform
