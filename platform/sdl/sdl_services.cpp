#include "platform/sdl/sdl_services.h"

#include "platform/sdl/x_errors.h"
#include "platform/shell/file_dialog.h"
#include "platform/shell/message_box.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

SdlServices::SdlServices(int scale)
    : screen(scale), timers([this](std::uint32_t timerId) { return push({msg::Timer, timerId, 0}); })
{
}

SdlServices::~SdlServices()
{
    screen.destroy();
    timers.shutdown();
    if (opened)
        SDL_Quit();
}

bool SdlServices::open()
{
    if (opened)
        return true;
    // The user's first click on the window is a click, not just a change of focus; closing the
    // window is the program's decision (it may ask to save first), never SDL's.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window's pixels go to the display as they are (X11: shared memory), not through an
    // OpenGL texture: where OpenGL is drawn by the processor (a virtual display, a machine
    // without a graphics driver) the composer playing the demo took 21 % of a core and 110 MB,
    // and 1.4 % and 21 MB without (bench/composer_bench.sh). SDL_FRAMEBUFFER_ACCELERATION in
    // the environment still decides.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ignoreSendsToGoneWindows();
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        return false;
    // Files dropped on the window (the window takes drops only while this is on).
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    postedEvent = SDL_RegisterEvents(1);
    if (postedEvent == static_cast<std::uint32_t>(-1)) {
        SDL_Quit();
        return false;
    }
    opened = true;
    return true;
}

const char* SdlServices::lastError() { return SDL_GetError(); }

Answer SdlServices::messageBox(const char* text, const char* caption, Buttons buttons)
{
    // SDL's own message box would stop this thread's message loop, and the sound with it.
    if (screen.exists())
        return runMessageBox(screen, text, caption, buttons);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return answersOf(buttons).front();
}

bool SdlServices::fileDialog(FileRequest& request)
{
    if (screen.exists())
        return runFileDialog(screen, request);
    std::fputs("velotune: no window to show the file dialog in\n", stderr);
    return false;
}

void SdlServices::endProcess(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode & 0xff);
}

std::uint32_t SdlServices::tickCount() { return SDL_GetTicks(); }

std::uint32_t SdlServices::startTimer(std::uint32_t intervalMs, TimerProc proc)
{
    return opened ? timers.start(intervalMs, proc) : 0;
}

void SdlServices::stopTimer(std::uint32_t timerId) { timers.stop(timerId); }

void SdlServices::debugOutput(const char* text) { std::fputs(text, stderr); }

void SdlServices::postMessage(Message message) { push(message); }

bool SdlServices::push(const Message& message)
{
    if (!opened)
        return false;
    // The message travels in a user event of its own type; the window id field carries the
    // tick count of posting.
    SDL_Event event{};
    event.type = postedEvent;
    event.user.code = static_cast<Sint32>(message.id);
    event.user.data1 = reinterpret_cast<void*>(message.wParam);
    event.user.data2 = reinterpret_cast<void*>(message.lParam);
    event.user.windowID = tickCount();
    return SDL_PushEvent(&event) == 1;
}

void SdlServices::translate(const SDL_Event& event)
{
    Message message;
    if (event.type == postedEvent) {
        message = {static_cast<std::uint32_t>(event.user.code), reinterpret_cast<std::uintptr_t>(event.user.data1),
                   reinterpret_cast<std::intptr_t>(event.user.data2), event.user.windowID};
        taken.push_back(message);
        return;
    }
    if (event.type == SDL_QUIT) {
        // The process is asked to end (a signal, the session): the window decides, as when the
        // user closes it.
        taken.push_back({screen.exists() ? msg::Close : msg::Quit, 0, 0, tickCount()});
        return;
    }
    const std::size_t before = taken.size();
    screen.translate(event, taken);
    for (std::size_t i = before; i < taken.size(); ++i)
        taken[i].time = tickCount();
}

bool SdlServices::nextMessage(Message& message, bool wait)
{
    for (;;) {
        if (!taken.empty()) {
            message = taken.front();
            taken.pop_front();
            return true;
        }
        SDL_Event event;
        if (opened && SDL_PollEvent(&event)) {
            translate(event);
            continue;
        }
        if (screen.needsPaint()) {
            message = {msg::Paint, 0, 0, tickCount()};
            return true;
        }
        if (!wait)
            return false;
        if (!opened || !SDL_WaitEvent(&event)) {
            // Nothing can ever arrive: end the loop rather than wait forever.
            message = {msg::Quit, 0, 0, tickCount()};
            return true;
        }
        translate(event);
    }
}

bool SdlServices::waitMessage(Message& message)
{
    nextMessage(message, true);
    return message.id != msg::Quit;
}

bool SdlServices::peekMessage(Message& message) { return nextMessage(message, false); }

void SdlServices::dispatchMessage(const Message& message)
{
    if (message.id == msg::Timer) {
        if (const TimerProc proc = timers.take(static_cast<std::uint32_t>(message.wParam)))
            proc(static_cast<std::uint32_t>(message.wParam));
        return;
    }
    screen.dispatch(message);
}

} // namespace platform
