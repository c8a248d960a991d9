#pragma once
// Worker threads that take none of the signals a user or the desktop sends (Ctrl+C, SIGTERM,
// a hang-up): those reach the thread that started the work. The handler that ends a tool on
// such a signal ends its progress line and removes its unfinished files; run on a worker, it
// would let the main thread go on drawing the line after the handler had ended it.
#include <csignal>
#include <pthread.h>
#include <thread>
#include <utility>

template <class Work>
std::thread startWorkerThread(Work&& work)
{
    sigset_t sent;
    sigemptyset(&sent);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&sent, signal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &sent, &before);
    // The new thread starts with the mask it is made with; ours is given back at once, also
    // when the thread cannot be made.
    struct Restore {
        sigset_t& mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{before};
    return std::thread(std::forward<Work>(work));
}
