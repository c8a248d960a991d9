#pragma once
// The window on the desktop, through SDL: the logical client area shown at an integer scale
// (each logical pixel a square of scale x scale), resizable, the logical size following the
// window's size divided by the scale.
#include "platform/draw/surface_window.h"
#include "platform/sdl/scale_option.h"

#include <SDL.h>

#include <deque>

namespace platform {

class SdlWindow final : public SurfaceWindow {
public:
    // The smallest logical client area: the handheld's whole screen, for which the layout is
    // made (a smaller one would overlap its controls). The desktop is told so, and a window
    // made smaller anyway (a display without a window manager) keeps this logical size, cut.
    static constexpr std::int32_t minimumWidth = defaultWidth;
    static constexpr std::int32_t minimumHeight = defaultHeight;

    // scale: the command line's; 0 to choose one that fits the screen when the window opens.
    // The window opens wholly on the screen, the scale reduced where the one asked for does not
    // fit (with a note on stderr) and the size cut to what the screen holds (window_scale.h).
    explicit SdlWindow(int scale) : asked(scale > 0 ? scale : 0), factor(scale > 0 ? scale : defaultScale) {}
    ~SdlWindow() { destroy(); }

    int scale() const override { return factor; }
    // The window on the display, null while there is none (message boxes sit on it).
    SDL_Window* nativeWindow() const { return window; }
    // Appends the messages an event of SDL means to this window: none for events of no
    // interest and those the window answers itself (a part of it shown again), one for most,
    // one per character for typed text. A dropped file is dropped where the pointer is (SDL's
    // event has no point).
    void translate(const SDL_Event& event, std::deque<Message>& messages);

    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;

private:
    bool openNative(const char* title, std::int32_t& w, std::int32_t& h) override;
    void closeNative() override;
    void showNative() override;
    void present(const Rect& area) override;
    void titleChanged() override;
    bool showIcon(const char* pngPath) override;
    void captureChanged() override;
    void raise() override;
    void waitCursorChanged() override;
    void textInputChanged() override;

    bool ours(std::uint32_t windowId) const { return window && SDL_GetWindowID(window) == windowId; }
    std::int32_t logical(std::int32_t pixels) const;
    // The pointer over the client area, in logical pixels.
    Point pointer() const;
    bool resized(std::int32_t pixelW, std::int32_t pixelH, Message& message);
    static std::intptr_t modifiers(Uint16 mod);

    int asked;
    int factor;
    SDL_Window* window = nullptr;
    // The modifier keys held, as of the last key event taken from SDL's queue (taken again
    // when the window gets the focus): a press or a wheel turn gets the modifiers held when it
    // happened, not those SDL knows by the time it is taken, which may be after a later release.
    Uint16 heldModifiers = 0;
    SDL_Cursor* busyPointer = nullptr;
    SDL_Cursor* arrowPointer = nullptr;
};

// The key code of an SDL key; 0 for keys the program has no code for.
std::uint32_t keyCode(SDL_Keycode key);

} // namespace platform
