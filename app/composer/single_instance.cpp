#include "app/composer/single_instance.h"

#include "platform/services.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* socketName = "velotune.socket";
constexpr const char* lockName = "velotune.lock";
// How long a later start waits for the running one to come forward, and how long the running
// one waits for a connection's request line. A running one in a modal loop answers when the
// loop ends; the later start does not wait for that.
constexpr int forwardWaitMs = 10000;
constexpr int requestWaitMs = 5000;

std::string systemReason(int error) { return std::strerror(error); }

// The user of the process at the other end of a connected socket; false when unknown.
bool peerUser(int fd, uid_t& user)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    user = credentials.uid;
    return true;
}

bool sameUser(int fd)
{
    uid_t user = 0;
    return peerUser(fd, user) && user == geteuid();
}

// A folder owned by this user that nobody else may enter.
bool privateFolder(const char* path)
{
    struct stat info {};
    return lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool ownFolder(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

bool writeLine(int fd, const char* line)
{
    const std::size_t n = std::strlen(line);
    return send(fd, line, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
}

// One line of at most a few words; empty at the end of the connection, on an error or when
// nothing came within ms (ms < 0: waits as long as it takes).
std::string readLine(int fd, int ms)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (line.size() < 32) {
        int wait = -1;
        if (ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return {};
            wait = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char c = 0;
        const ssize_t got = recv(fd, &c, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
    return {};
}

// Waits until the other end closes the connection.
void waitForEnd(int fd)
{
    char buffer[64];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        return;
    }
}

sockaddr_un address(const std::string& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return a;
}

int newSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// SIGTERM and SIGINT end the process at once while it waits for the running one (which may
// wait for its user's answer for as long as it likes): a later start has nothing to lose
// yet, and the windowing library's handlers, installed before, would only note the signal
// for a window that does not exist. The running one sees the connection end.
constexpr int endingSignals[] = {SIGTERM, SIGINT};

class EndOnSignals {
public:
    EndOnSignals()
    {
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        for (std::size_t i = 0; i < std::size(endingSignals); ++i)
            sigaction(endingSignals[i], &plain, &before[i]);
    }
    ~EndOnSignals()
    {
        for (std::size_t i = 0; i < std::size(endingSignals); ++i)
            sigaction(endingSignals[i], &before[i], nullptr);
    }
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

private:
    struct sigaction before[std::size(endingSignals)] {};
};

// The lock that lets one start at a time look at the socket and take it.
class StartLock {
public:
    explicit StartLock(const std::string& folder)
    {
        const std::string file = folder + "/" + lockName;
        fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~StartLock()
    {
        if (fd >= 0)
            close(fd);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd = -1;
};

} // namespace

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::findFolder(std::string& note)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && ownFolder(runtime)) {
        folder = runtime;
    } else {
        folder = "/tmp/velotune-" + std::to_string(geteuid());
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            note = folder + ": " + systemReason(errno);
            return false;
        }
        if (!privateFolder(folder.c_str())) {
            note = folder + " is not a private folder of this user";
            return false;
        }
    }
    path = folder + "/" + socketName;
    if (path.size() >= sizeof(sockaddr_un::sun_path)) {
        note = path + ": the path is too long for a socket";
        return false;
    }
    return true;
}

SingleInstance::Start SingleInstance::start(bool withSong, std::string& note)
{
    if (!findFolder(note))
        return Start::Alone;
    const EndOnSignals endOnSignals;
    StartLock startLock(folder);
    const int fd = newSocket();
    if (fd < 0) {
        note = "no socket: " + systemReason(errno);
        return Start::Alone;
    }
    const sockaddr_un a = address(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
        const Start outcome = connectAndAsk(fd, withSong, note);
        close(fd);
        if (outcome != Start::TookOver)
            return outcome;
        return listenHere(note) ? Start::TookOver : Start::Alone;
    }
    const int error = errno;
    close(fd);
    if (error == ECONNREFUSED) {
        // Left by an instance that ended without removing it.
        unlink(path.c_str());
    } else if (error != ENOENT) {
        note = path + ": " + systemReason(error);
        return Start::Alone;
    }
    return listenHere(note) ? Start::First : Start::Alone;
}

SingleInstance::Start SingleInstance::connectAndAsk(int fd, bool withSong, std::string& note)
{
    if (!sameUser(fd)) {
        note = path + " belongs to another user's program";
        return Start::Alone;
    }
    if (!withSong) {
        if (writeLine(fd, "raise\n") && readLine(fd, forwardWaitMs) == "done")
            return Start::Forwarded;
        note = "the running composer did not answer";
        return Start::Alone;
    }
    if (!writeLine(fd, "open\n")) {
        note = "the running composer did not take the request";
        return Start::Alone;
    }
    const std::string reply = readLine(fd, -1);
    if (reply == "staying") {
        note = "the running composer was kept open by its user";
        return Start::Alone;
    }
    // "closing", or the connection ended: either way the other one is on its way out.
    waitForEnd(fd);
    return Start::TookOver;
}

bool SingleInstance::listenHere(std::string& note)
{
    const int fd = newSocket();
    if (fd < 0) {
        note = "no socket: " + systemReason(errno);
        return false;
    }
    const sockaddr_un a = address(path);
    bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (!bound && errno == EADDRINUSE) {
        // The instance that closed for us may not have removed its socket: if nobody listens
        // there, it is stale.
        const int probe = newSocket();
        const bool live = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        if (probe >= 0)
            close(probe);
        if (!live && unlink(path.c_str()) == 0)
            bound = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    if (!bound || listen(fd, 8) != 0) {
        note = path + ": " + systemReason(errno);
        close(fd);
        return false;
    }
    if (pipe2(stopPipe, O_CLOEXEC) != 0) {
        note = "no pipe: " + systemReason(errno);
        close(fd);
        unlink(path.c_str());
        return false;
    }
    listening = fd;
    return true;
}

void SingleInstance::startListening()
{
    if (listening >= 0 && !thread.joinable())
        thread = std::thread([this] { serve(); });
}

void SingleInstance::serve()
{
    for (;;) {
        pollfd watch[2] = {{listening, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(watch, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watch[1].revents)
            return;
        if (!(watch[0].revents & POLLIN))
            continue;
        const int connection = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            handle(connection);
    }
}

void SingleInstance::handle(int connection)
{
    uid_t user = 0;
    if (!peerUser(connection, user) || user != geteuid()) {
        std::fprintf(stderr, "velotune: a request from another user (%u) was refused\n", static_cast<unsigned>(user));
        close(connection);
        return;
    }
    const std::string line = readLine(connection, requestWaitMs);
    InstanceRequest request;
    if (line == "raise") {
        request = InstanceRequest::BringForward;
    } else if (line == "open") {
        request = InstanceRequest::OpenFromShell;
    } else {
        close(connection);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(connection);
    }
    platform::services().postMessage({platform::msg::User, static_cast<std::uintptr_t>(request), 0});
    {
        std::lock_guard<std::mutex> guard(lock);
        ++postedCount;
    }
    posted.notify_all();
}

bool SingleInstance::answer(InstanceAnswer reply)
{
    int connection = -1;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (pending.empty())
            return false;
        connection = pending.front();
        pending.pop_front();
    }
    const char* line = reply == InstanceAnswer::Done ? "done\n" : reply == InstanceAnswer::Staying ? "staying\n" : "closing\n";
    // A process that has ended no longer takes it (EPIPE).
    const bool taken = writeLine(connection, line);
    if (reply == InstanceAnswer::Closing && taken) {
        std::lock_guard<std::mutex> guard(lock);
        held.push_back(connection);
    } else {
        close(connection);
    }
    return taken;
}

bool SingleInstance::waitForRequest(int ms)
{
    std::unique_lock<std::mutex> guard(lock);
    const bool came = posted.wait_for(guard, std::chrono::milliseconds(ms), [this] { return postedCount > postedSeen; });
    postedSeen = postedCount;
    return came;
}

void SingleInstance::release()
{
    if (thread.joinable()) {
        const char stop = 1;
        (void)!write(stopPipe[1], &stop, 1);
        thread.join();
    }
    for (int& end : stopPipe) {
        if (end >= 0)
            close(end);
        end = -1;
    }
    if (listening >= 0) {
        unlink(path.c_str());
        close(listening);
        listening = -1;
    }
    std::lock_guard<std::mutex> guard(lock);
    for (std::deque<int>* list : {&pending, &held}) {
        for (int connection : *list)
            close(connection);
        list->clear();
    }
}
