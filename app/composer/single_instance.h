#pragma once
// One composer per user. The first to start listens on a Unix-domain socket,
// $XDG_RUNTIME_DIR/velotune.socket (else in a private folder of its own, /tmp/velotune-UID,
// mode 0700). A later start connects and asks one of two things:
//   - without a song: the first comes forward, and the later one ends;
//   - with a song: the first asks its save question ("Open from shell") and closes, and the
//     later one goes on with the song once the first has ended, so that it reads the settings
//     the first wrote at its exit. If the user keeps the first (Cancel), both run.
// A later start that waits ends at once on SIGTERM or SIGINT; the running one then stays.
// Both ends check the other's user (the socket's peer credentials): a process of another user
// is refused. A socket left by an instance that died is replaced. A lock file beside the socket
// lets only one start at a time look and take the socket.
//
// The listening side runs a thread that accepts requests and posts each to the GUI thread; the
// window hears it as a User event whose request is the InstanceRequest, and the program answers
// with answer().
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

enum class InstanceRequest : std::uintptr_t { BringForward = 1, OpenFromShell = 2 };

enum class InstanceAnswer {
    // Came forward.
    Done,
    // Closes: the asking process learns it when this one has ended.
    Closing,
    // The user kept this one.
    Staying,
};

class SingleInstance {
public:
    enum class Start {
        // No other instance: this one listens (startListening).
        First,
        // The other came forward: this process ends.
        Forwarded,
        // The other has closed (for our song): this one listens now.
        TookOver,
        // This one runs beside another (kept by its user, another user's, or no socket can be
        // had); the note says why.
        Alone,
    };

    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // release()
    ~SingleInstance();

    // Finds the socket's folder (runtimeFolder: $XDG_RUNTIME_DIR or empty for the fallback).
    // Connects to a running instance and asks, or takes the socket. May wait for the other's
    // user (the save question) before it returns.
    Start start(bool withSong, std::string& note);
    // The thread that takes requests; nothing unless start() took the socket.
    void startListening();
    // The answer to the oldest request posted and not yet answered. False when the process
    // that asked has gone (ended while it waited): nobody waits for this one to close.
    bool answer(InstanceAnswer answer);
    // Stops listening, removes the socket and ends the connections held (the process that
    // asked us to close goes on now). Called once everything is saved.
    void release();

    const std::string& socketPath() const { return path; }
    // Waits until a request has been posted since the last call, or ms have passed (a
    // scripted session that waits for a second start); false on the timeout.
    bool waitForRequest(int ms);

private:
    bool findFolder(std::string& note);
    Start connectAndAsk(int fd, bool withSong, std::string& note);
    bool listenHere(std::string& note);
    void serve();
    void handle(int connection);

    std::string folder;
    std::string path;
    int listening = -1;
    // A pipe whose write end wakes the thread to stop.
    int stopPipe[2] = {-1, -1};
    std::thread thread;
    mutable std::mutex lock;
    // Connections whose request was posted, oldest first; and those that wait for our end.
    std::deque<int> pending;
    std::deque<int> held;
    std::condition_variable posted;
    int postedCount = 0;
    int postedSeen = 0;
};
