#pragma once
// The part of the window every backend shares: the client area is a surface the size of the
// logical screen, the program paints into it through device contexts, and the backend shows
// what was drawn (on the display, or nowhere). Invalid areas, painting, the background erase,
// the capture, the shell's parts drawn over the program (platform/shell) and the delivery of
// messages to the procedure work the same on every backend.
#include "platform/draw/device_context.h"
#include "platform/draw/region.h"
#include "platform/draw/surface.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace platform {

class SurfaceWindow : public Window {
public:
    // The size of the handheld's screen, the client area of a new window.
    static constexpr std::int32_t defaultWidth = 240;
    static constexpr std::int32_t defaultHeight = 320;

    SurfaceWindow() = default;
    SurfaceWindow(const SurfaceWindow&) = delete;
    SurfaceWindow& operator=(const SurfaceWindow&) = delete;

    bool create(const char* title, WindowProc proc) override;
    void show() override;
    void update() override;
    void destroy() override;
    bool exists() const override { return created; }
    std::intptr_t send(const Event& event) override;
    std::intptr_t defaultProc(const Event& event) override;
    void setTitle(const char* title) override;
    bool setIcon(const char* pngPath) override;
    Rect clientRect() const override { return screen.bounds(); }
    void setStartSize(std::int32_t w, std::int32_t h, int scale) override;
    int scale() const override { return 0; }
    void invalidate(const Rect* rect) override;
    void expose(const Rect* rect) override;
    bool exposed(const Rect& rect) const override;
    bool updateRect(Rect& rect) const override;
    DeviceContext* beginPaint() override;
    void endPaint(DeviceContext* context) override;
    DeviceContext* getDC() override;
    void releaseDC(DeviceContext* context) override;
    void setCapture() override;
    void releaseCapture() override;
    bool hasCapture() const override { return captured; }
    void bringToFront() override;
    void setWaitCursor(bool waiting) override;
    Shell& shell() override { return parts; }

    // For the backend's message loop.
    bool needsPaint() const { return created && !invalid.empty(); }
    // Hands a message from the queue to the shell or the procedure. Stylus messages outside the
    // client area are dropped unless the window holds the capture.
    void dispatch(const Message& message);
    // The client area takes a new size: everything becomes invalid and is erased at the next
    // paint. False when the size did not change (or the memory for it could not be had).
    bool resizeClient(std::int32_t w, std::int32_t h);
    // The messages of the user's input, for the backend to queue.
    Message sizeMessage() const;
    // modifiers: keyflag bits held with the stylus (Shift and Control go into wParam).
    Message stylusMessage(std::uint32_t message, std::int32_t x, std::int32_t y, std::intptr_t modifiers = 0);
    // modifiers: keyflag bits.
    Message keyMessage(std::uint32_t id, std::uint32_t key, bool repeat, std::intptr_t modifiers) const;
    // A file dropped at (x, y): the window keeps the path until the message is dispatched.
    Message dropMessage(const std::string& path, std::int32_t x, std::int32_t y);
    // The buttons the stylus messages so far leave held.
    std::uintptr_t stylusButtons() const { return buttonsHeld; }

    // For the shell: a context over area that reaches its parts too; releaseDC shows it.
    DeviceContext* shellContext(const Region& area);
    // Typed text comes as TextInput messages only while this is on.
    void setTextInput(bool on);
    bool textInputOn() const { return typing; }
    // The desktop clipboard's text.
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;

    const Surface& surface() const { return screen; }
    const std::string& title() const { return caption; }
    // The icon's file, as last set and taken.
    const std::string& icon() const { return iconFile; }
    bool waitCursor() const { return waiting; }

protected:
    ~SurfaceWindow() = default;
    // The backend's side. openNative gets the logical size of the client area asked for, and
    // leaves there the size the window opened with (a screen may hold less).
    virtual bool openNative(const char* title, std::int32_t& w, std::int32_t& h) = 0;
    virtual void closeNative() = 0;
    virtual void showNative() = 0;
    // Puts this part of the surface on the display.
    virtual void present(const Rect& area) = 0;
    virtual void titleChanged() = 0;
    // Shows the PNG file as the icon; false when it cannot be read.
    virtual bool showIcon(const char* pngPath) = 0;
    virtual void captureChanged() = 0;
    virtual void raise() = 0;
    // Also asked for before the window exists; the backend shows it once it does.
    virtual void waitCursorChanged() = 0;
    virtual void textInputChanged() = 0;
    // The scale remembered from the last run (setStartSize); 0 for none.
    int rememberedScale() const { return startScale; }

    Surface screen;

private:
    DeviceContext* takeContext(const Region* visible, bool overShell);
    void giveBack(DeviceContext* context);

    WindowProc procedure = nullptr;
    bool created = false;
    bool captured = false;
    bool eraseWanted = false;
    bool waiting = false;
    bool typing = false;
    std::uintptr_t buttonsHeld = 0;
    // The paths of the drops queued, by their number.
    std::map<std::uintptr_t, std::string> drops;
    std::uintptr_t nextDrop = 1;
    std::int32_t startWidth = defaultWidth;
    std::int32_t startHeight = defaultHeight;
    int startScale = 0;
    Region invalid;
    // The parts of invalid that were exposed, and those of the paint under way.
    Region uncovered;
    Region paintUncovered;
    std::string caption;
    std::string iconFile;
    // Like the handheld's cache of display contexts: a few, handed out and taken back.
    std::array<std::optional<DeviceContext>, 4> contexts;
    Shell parts{*this};
};

} // namespace platform
