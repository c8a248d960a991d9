/*
 * Simulates the platform on a clock that moves only when told to. Posted messages wait in a locked
 * queue. settle and waitMessage take from it first, then from a needed repaint, then from the
 * scripted user actions, and waitMessage alone goes on to Escape or the next timer. Timer
 * procedures are called straight from advance, without a Timer message. Boxes and file dialogs are
 * recorded before they are answered.
 */
#include "platform/headless/headless_services.h"

#include "platform/message_hook.h"
#include "platform/shell/file_dialog.h"
#include "platform/shell/message_box.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace platform {

Answer HeadlessServices::messageBox(const char* text, const char* caption, Buttons buttons)
{
    boxes.push_back({text ? text : "", caption ? caption : "", buttons});
    if (answers.empty() && screen.exists())
        return runMessageBox(screen, text, caption, buttons);
    if (boxesToStderr) {
        std::fputs(text ? text : "", stderr);
        std::fputc('\n', stderr);
    }
    // Runs before answers is looked at again, so the callback can itself supply the answer to this
    // box.
    if (whileBoxShown)
        whileBoxShown();
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return answersOf(buttons).front();
}

bool HeadlessServices::fileDialog(FileRequest& request)
{
    // Copied before path and filterIndex are overwritten below, so the record keeps what was
    // asked.
    fileDialogs.push_back(request);
    if (!fileAnswers.empty()) {
        const FileAnswer a = fileAnswers.front();
        fileAnswers.pop_front();
        if (a.path.empty())
            return false;
        request.path = a.path;
        request.filterIndex = a.filterIndex;
        return true;
    }
    return runFileDialog(screen, request);
}

void HeadlessServices::endProcess(int exitCode)
{
    // _exit runs no exit handlers and flushes no stdio buffers, so pending output would be lost
    // without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode & 0xff);
}

std::uint32_t HeadlessServices::startTimer(std::uint32_t intervalMs, TimerProc proc)
{
    // 0 means no timer was started. An interval of 0 would also keep advance looping, as its
    // deadline would never move past the target.
    if (refuseTimers || intervalMs == 0 || !proc)
        return 0;
    std::uint32_t id = nextId++;
    timers.push_back({id, intervalMs, elapsed + intervalMs, proc});
    return id;
}

void HeadlessServices::stopTimer(std::uint32_t timerId)
{
    std::erase_if(timers, [timerId](const PlatformTimer& t) { return t.id == timerId; });
}

void HeadlessServices::debugOutput(const char* text) { std::fputs(text, stderr); }

// With one timer of interval 10 started at 0, advance(25) fires at 10 and 20, then leaves the
// clock at 25 and the deadline at 30.
void HeadlessServices::advance(std::uint32_t ms)
{
    const std::uint64_t target = elapsed + ms;
    for (;;) {
        auto next = std::min_element(timers.begin(), timers.end(),
                                     [](const PlatformTimer& a, const PlatformTimer& b) {
                                         // Of timers due at the same moment, the one started first
                                         // fires first.
                                         return a.due < b.due || (a.due == b.due && a.id < b.id);
                                     });
        if (next == timers.end() || next->due > target)
            break;
        // A periodic timer: its next deadline is one interval after this one.
        const std::uint64_t due = next->due;
        // Everything needed from the entry is updated or copied before proc runs, because proc may
        // start or stop timers and so invalidate next.
        next->due += next->interval;
        const std::uint32_t id = next->id;
        TimerProc proc = next->proc;
        // After spend the clock may already be past this deadline; it must not run backwards.
        elapsed = std::max(elapsed, due);
        proc(id);
    }
    elapsed = std::max(elapsed, target);
}

} // namespace platform

namespace platform {

void HeadlessServices::postMessage(Message message)
{
    message.time = tickCount();
    {
        std::lock_guard lock(queueLock);
        queue.push_back(message);
    }
    queued.notify_one();
}

bool HeadlessServices::peekMessage(Message& message)
{
    {
        std::lock_guard lock(queueLock);
        if (!queue.empty()) {
            message = queue.front();
            queue.pop_front();
            return true;
        }
    }
    // The paint message is never queued, only made up once the queue is empty, so posted messages
    // go before it.
    if (screen.needsPaint()) {
        message = Message{msg::Paint, 0, 0, tickCount()};
        return true;
    }
    return false;
}

void HeadlessServices::dispatchMessage(const Message& message)
{
    if (message.id != msg::Timer) {
        screen.dispatch(message);
        return;
    }
    const auto id = static_cast<std::uint32_t>(message.wParam);
    auto timer = std::find_if(timers.begin(), timers.end(), [id](const PlatformTimer& t) { return t.id == id; });
    // A timer stopped since the message was posted is no longer found, and its message is dropped.
    if (timer != timers.end()) {
        const TimerProc proc = timer->proc;
        proc(id);
    }
}

bool HeadlessServices::settle()
{
    for (;;) {
        Message message;
        if (peekMessage(message)) {
            if (message.id == msg::Quit)
                return false;
            if (!hookConsumes(message))
                dispatchMessage(message);
            continue;
        }
        if (user.empty())
            return true;
        // Taken off the list before it runs: an action that leads into a modal loop has
        // waitMessage continue with the one after it.
        const std::function<void()> action = std::move(user.front());
        user.pop_front();
        action();
    }
}

bool HeadlessServices::waitMessage(Message& message)
{
    for (;;) {
        if (peekMessage(message))
            return message.id != msg::Quit;
        if (!user.empty()) {
            const std::function<void()> action = std::move(user.front());
            user.pop_front();
            action();
            continue;
        }
        if (screen.shell().modal()) {
            screen.keyDown(key::Escape);
            continue;
        }
        if (timers.empty()) {
            message = Message{msg::Quit, 0, 0, tickCount()};
            return false;
        }
        auto next = std::min_element(timers.begin(), timers.end(),
                                     [](const PlatformTimer& a, const PlatformTimer& b) { return a.due < b.due; });
        // A deadline already passed gives 0, and advance(0) still fires it. The loop then fetches
        // whatever the procedures posted.
        advance(static_cast<std::uint32_t>(next->due > elapsed ? next->due - elapsed : 0));
    }
}

} // namespace platform
