#pragma once
// The platform without a display: a manual clock that tests (or a tool) advance, timers that
// fire exactly when the clock passes their deadline, process end as a real exit, a message
// queue that other threads (an audio driver) may post to, and a window whose screen is in
// memory.
// Message boxes and file dialogs are recorded, and answered
//  - from the script (answers, fileAnswers) while it has an entry;
//  - otherwise, once the window exists, by the user: they are drawn in the window like on the
//    desktop and run their modal loop, fed by the test's user actions (user);
//  - otherwise (no window) at once: a box with its first button, a file dialog cancelled.
#include "platform/headless/headless_window.h"
#include "platform/services.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class HeadlessServices : public Services {
public:
    struct Box {
        std::string text;
        std::string caption;
        Buttons buttons;
    };
    // A scripted file dialog's answer; an empty path cancels.
    struct FileAnswer {
        std::string path;
        int filterIndex = 1;
    };

    Answer messageBox(const char* text, const char* caption, Buttons buttons) override;
    bool fileDialog(FileRequest& request) override;
    [[noreturn]] void endProcess(int exitCode) override;
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(elapsed); }
    std::uint32_t startTimer(std::uint32_t intervalMs, TimerProc proc) override;
    void stopTimer(std::uint32_t timerId) override;
    void debugOutput(const char* text) override;
    void postMessage(Message message) override;
    // Without a message, the next user action runs; without one, in a modal loop the user
    // walks away (presses Escape, which closes every menu, box and dialog), else the clock runs
    // on to the next timer deadline (there is nothing else that could post one); with no
    // timer either, it is Quit.
    bool waitMessage(Message& message) override;
    bool peekMessage(Message& message) override;
    void dispatchMessage(const Message& message) override;
    Window& window() override { return screen; }
    // In memory: what this process copied.
    Clipboard& clipboard() override { return heldText; }

    // The program's message loop (the message hook first, then dispatch) until nothing is
    // queued and the user has nothing more to do; false when it met Quit.
    bool settle();

    // Moves the clock forward by ms, firing every timer whose deadline is passed, in deadline
    // order, with the clock set to that deadline while its procedure runs.
    void advance(std::uint32_t ms);
    // Moves the clock without firing anything (a callback that takes time).
    void spend(std::uint32_t ms) { elapsed += ms; }

    // Answers for the next boxes, in order.
    std::deque<Answer> answers;
    std::vector<Box> boxes;
    // Runs while a scripted or windowless box is up, as a modal loop would run timer
    // procedures.
    std::function<void()> whileBoxShown;
    // Answers for the next file dialogs, in order, and what every one was asked.
    std::deque<FileAnswer> fileAnswers;
    std::vector<FileRequest> fileDialogs;
    // What the user does next: each time the program waits for a message and none is queued,
    // the first of these runs (it feeds the window input, advances the clock, looks at the
    // screen).
    std::deque<std::function<void()>> user;
    // Prints each box's text on stderr, for a program or a test that has no one to show it to.
    bool boxesToStderr = false;
    // Refuse new timers (to test the platform refusing one).
    bool refuseTimers = false;
    MemoryClipboard heldText;

    std::size_t liveTimers() const { return timers.size(); }

private:
    struct PlatformTimer {
        std::uint32_t id;
        std::uint32_t interval;
        std::uint64_t due;
        TimerProc proc;
    };
    std::uint64_t elapsed = 0;
    std::uint32_t nextId = 1;
    std::vector<PlatformTimer> timers;
    std::mutex queueLock;
    std::condition_variable queued;
    std::deque<Message> queue;

public:
    // The window; tests feed it input and read its pixels. Last, so that it closes while the
    // queue still takes what its procedure posts.
    HeadlessWindow screen{*this};
};

} // namespace platform
