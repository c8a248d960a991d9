#pragma once
// The platform without a display: a manual clock that tests (or a tool) advance, timers that
// fire exactly when the clock passes their deadline, message boxes answered from a script and
// recorded, process end as a real exit, a message queue that other threads (an audio
// driver) may post to, and a window whose screen is in memory.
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

    Answer messageBox(const char* text, const char* caption, Buttons buttons) override;
    [[noreturn]] void endProcess(int exitCode) override;
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(elapsed); }
    std::uint32_t startTimer(std::uint32_t intervalMs, TimerProc proc) override;
    void stopTimer(std::uint32_t timerId) override;
    void debugOutput(const char* text) override;
    void postMessage(Message message) override;
    // Without a message, the clock runs on to the next timer deadline (there is nothing else
    // that could post one); with no timer either, it is Quit.
    bool waitMessage(Message& message) override;
    bool peekMessage(Message& message) override;
    void dispatchMessage(const Message& message) override;
    Window& window() override { return screen; }

    // Moves the clock forward by ms, firing every timer whose deadline is passed, in deadline
    // order, with the clock set to that deadline while its procedure runs.
    void advance(std::uint32_t ms);
    // Moves the clock without firing anything (a callback that takes time).
    void spend(std::uint32_t ms) { elapsed += ms; }

    // Answers for the next boxes, in order; when empty, a box is answered with its first
    // button (OK or Yes).
    std::deque<Answer> answers;
    std::vector<Box> boxes;
    // Runs while a box is up, as a modal loop would run timer procedures.
    std::function<void()> whileBoxShown;
    // Prints each box's text on stderr, for a program or a test that has no one to show it to.
    bool boxesToStderr = false;
    // Refuse new timers (to test the platform refusing one).
    bool refuseTimers = false;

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
