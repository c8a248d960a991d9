#pragma once
// What the program relies on of its platform: message boxes, file dialogs, ending the process,
// the millisecond tick count, windowless timers delivered on the GUI thread, debug output, the
// GUI thread's message queue, the one top-level window and the clipboard.
// One backend is installed at start-up (the SDL desktop backend or the headless one); callers
// reach it through services() and never know which one it is.
#include "platform/clipboard.h"
#include "platform/file_request.h"
#include "platform/messages.h"

#include <cstdint>

namespace platform {

class Window;

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Called on the GUI thread, from the message loop, with the id startTimer returned.
using TimerProc = void (*)(std::uint32_t timerId);

class Services {
public:
    // Modal; drawn in the main window when one exists (timers and wave notices go on meanwhile,
    // platform/shell/modal_loop.h); before it exists, or without a display, the text goes to
    // stderr and the first button answers.
    virtual Answer messageBox(const char* text, const char* caption, Buttons buttons) = 0;
    // The open or save dialog, drawn in the main window; false when the user cancelled (or
    // there is no window to show it in), request.path holds the choice otherwise.
    virtual bool fileDialog(FileRequest& request) = 0;
    // Ends the process at once; no destructors run.
    [[noreturn]] virtual void endProcess(int exitCode) = 0;
    // Milliseconds since an arbitrary start; wraps around like the handheld's counter.
    virtual std::uint32_t tickCount() = 0;
    // A periodic timer; returns its id, or 0 when the platform refuses.
    virtual std::uint32_t startTimer(std::uint32_t intervalMs, TimerProc proc) = 0;
    virtual void stopTimer(std::uint32_t timerId) = 0;
    virtual void debugOutput(const char* text) = 0;

    // The GUI thread's message queue. postMessage may be called from any thread; it stamps
    // the message's time. waitMessage blocks until a message arrives and returns false for
    // Quit; peekMessage takes one if there is one. When nothing else is queued and part of the
    // window is invalid, the message is Paint.
    virtual void postMessage(Message message) = 0;
    virtual bool waitMessage(Message& message) = 0;
    virtual bool peekMessage(Message& message) = 0;
    // Delivers a message taken from the queue: a timer's tick to the timer's procedure (the
    // tick of a timer stopped meanwhile is dropped), any other message to the window's
    // procedure while the window exists.
    virtual void dispatchMessage(const Message& message) = 0;

    // The program's one top-level window; Window::create opens it.
    virtual Window& window() = 0;
    // The desktop's clipboard (platform/clipboard.h).
    virtual Clipboard& clipboard() = 0;

protected:
    ~Services() = default;
};

Services& services();
void install(Services& backend);

} // namespace platform
