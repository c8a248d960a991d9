#include "platform/audio/windowless_services.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {
// The instance a signal handler wakes; set by quitOnSignals.
std::atomic<WindowlessServices*> signalled{nullptr};
volatile std::sig_atomic_t quitRequested = 0;
volatile std::sig_atomic_t lastSignal = 0;
} // namespace

WindowlessServices::WindowlessServices(Services& toolHost) : host(toolHost) { sem_init(&pending, 0, 0); }

WindowlessServices::~WindowlessServices()
{
    if (signalled == this) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        signalled = nullptr;
    }
    sem_destroy(&pending);
}

void WindowlessServices::endProcess(int exitCode)
{
    host.endProcess(exitCode);
    std::abort(); // the host's endProcess never returns; the compiler cannot see that
}

std::uint32_t WindowlessServices::tickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000);
}

std::uint32_t WindowlessServices::startTimer(std::uint32_t, TimerProc) { return 0; }

void WindowlessServices::postMessage(Message message)
{
    message.time = tickCount();
    {
        std::lock_guard guard(lock);
        queue.push_back(message);
    }
    sem_post(&pending);
}

bool WindowlessServices::peekMessage(Message& message)
{
    std::lock_guard guard(lock);
    if (queue.empty())
        return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

bool WindowlessServices::waitMessage(Message& message)
{
    for (;;) {
        while (sem_wait(&pending) != 0 && errno == EINTR) {
        }
        if (quitRequested) {
            quitRequested = 0;
            message = Message{msg::Quit, 0, 0, tickCount()};
            return false;
        }
        // A count taken by a peek that came first leaves nothing here: wait again.
        if (peekMessage(message))
            return message.id != msg::Quit;
    }
}

int WindowlessServices::quitSignal() { return lastSignal; }

void WindowlessServices::onSignal(int signal)
{
    // Only what a signal handler may do: flags and a semaphore post.
    lastSignal = signal;
    quitRequested = 1;
    if (WindowlessServices* services = signalled.load())
        sem_post(&services->pending);
}

void WindowlessServices::quitOnSignals()
{
    signalled = this;
    struct sigaction action{};
    action.sa_handler = &WindowlessServices::onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace platform
