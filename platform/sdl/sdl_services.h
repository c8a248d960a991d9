#pragma once
// The platform on the desktop: SDL for the window, the input, the message queue and the
// tick count; timers on a thread of their own whose ticks come back through the queue.
// Messages posted from any thread (audio notices, timer ticks) and the user's input share
// SDL's one event queue, so they arrive in the order they happened.
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/timer_thread.h"
#include "platform/services.h"

#include <deque>

namespace platform {

class SdlServices final : public Services {
public:
    // scale: how many screen pixels wide and high each logical pixel of the window is; 0 to
    // choose one that fits the screen when the window opens (window_scale.h).
    explicit SdlServices(int scale = defaultScale);
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;
    ~SdlServices();

    // Starts SDL's events and timers; no display is needed until the window is created.
    // False when SDL cannot start (the reason in lastError()).
    bool open();
    // What SDL said about the last thing that failed (starting, creating the window).
    static const char* lastError();

    // Drawn in the window once it exists; before that on stderr, answered with the first button.
    Answer messageBox(const char* text, const char* caption, Buttons buttons) override;
    bool fileDialog(FileRequest& request) override;
    [[noreturn]] void endProcess(int exitCode) override;
    std::uint32_t tickCount() override;
    std::uint32_t startTimer(std::uint32_t intervalMs, TimerProc proc) override;
    void stopTimer(std::uint32_t timerId) override;
    void debugOutput(const char* text) override;
    void postMessage(Message message) override;
    bool waitMessage(Message& message) override;
    bool peekMessage(Message& message) override;
    void dispatchMessage(const Message& message) override;
    Window& window() override { return screen; }
    Clipboard& clipboard() override { return desktopClipboard; }

private:
    bool push(const Message& message);
    bool nextMessage(Message& message, bool wait);
    void translate(const SDL_Event& event);

    bool opened = false;
    // SDL's event type for the messages of postMessage.
    std::uint32_t postedEvent = 0;
    // Messages already taken from SDL's queue; input is turned into messages only when the
    // program asks for the next one, so it meets the capture as the program has left it.
    std::deque<Message> taken;
    SdlWindow screen;
    SdlClipboard desktopClipboard;
    TimerThread timers;
};

} // namespace platform
