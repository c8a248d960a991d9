#include "platform/file.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Temporary files of the writes in progress, for the signal handler to remove: the folder
// (a descriptor) and the name in it. A slot is taken with `taken`; the handler reads only
// slots whose folder is set, which happens after the name is complete.
struct Unfinished {
    std::atomic<bool> taken{false};
    std::atomic<int> folder{-1};
    char name[File::temporaryNameSize] = {};
};
constexpr int unfinishedSlots = 16;
Unfinished unfinished[unfinishedSlots];

// While a file is rewritten in place an ending signal waits: ended half way, the file would
// be neither the old one nor the new one.
std::atomic<int> rewriting{0};
std::atomic<int> deferredSignal{0};
void (*beforeSignalEnd)() = nullptr;
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

int claimSlot(int folder, const char* name)
{
    for (int i = 0; i < unfinishedSlots; ++i) {
        if (unfinished[i].taken.exchange(true))
            continue;
        std::memcpy(unfinished[i].name, name, File::temporaryNameSize);
        unfinished[i].folder.store(folder, std::memory_order_release);
        return i;
    }
    // More writes at once than slots: this one is still safe from everything but a signal.
    return -1;
}

void releaseSlot(int slot)
{
    if (slot < 0)
        return;
    unfinished[slot].folder.store(-1, std::memory_order_release);
    unfinished[slot].taken.store(false);
}

// Only async-signal-safe calls from here on.
void endBySignal(int signal)
{
    if (beforeSignalEnd)
        beforeSignalEnd();
    for (Unfinished& file : unfinished) {
        const int folder = file.folder.load(std::memory_order_acquire);
        if (folder >= 0)
            ::unlinkat(folder, file.name, 0);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

extern "C" void onEndingSignal(int signal)
{
    if (rewriting.load() > 0) {
        deferredSignal.store(signal);
        return;
    }
    endBySignal(signal);
}

void holdSignals() { ++rewriting; }

void releaseSignals()
{
    if (--rewriting == 0)
        if (const int signal = deferredSignal.exchange(0))
            endBySignal(signal);
}

// "velotune-" and eight letters or digits, then ".tmp": short enough for any folder in which
// the file written itself fits, visible for the user should the program be killed outright.
void makeTemporaryName(char (&name)[File::temporaryNameSize])
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // No entropy yet (early boot): the clock and the process make the name; O_EXCL and
        // the retries make it unique.
        const auto mix = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::memcpy(random, &mix, sizeof random);
    }
    char* out = name;
    for (const char c : {'v', 'e', 'l', 'o', 't', 'u', 'n', 'e', '-'})
        *out++ = c;
    for (unsigned char r : random)
        *out++ = letters[r % (sizeof letters - 1)];
    for (const char c : {'.', 't', 'm', 'p', '\0'})
        *out++ = c;
}

// The path a chain of symbolic links ends at: path itself when it is not a link. The end may
// not exist (a link to a file yet to be written). 0, or the errno that stopped the walk.
int followLinks(const char* path, std::string& end)
{
    end = path;
    // The system's own limit on links in one path.
    constexpr int maxLinks = 40;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(end.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        if (hops == maxLinks)
            return ELOOP;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(end.c_str(), target, sizeof target - 1);
        if (n < 0)
            return errno;
        target[n] = '\0';
        const std::size_t slash = end.rfind('/');
        if (target[0] == '/' || slash == std::string::npos)
            end = target;
        else
            end = end.substr(0, slash + 1) + target;
    }
}

} // namespace

const char* errorText(int error)
{
    if (error == 0)
        return "";
    if (error == NotRegularFile)
        return "Not a regular file";
    return std::strerror(error);
}

bool File::fail(int error)
{
    if (lastError == 0)
        lastError = error ? error : EIO;
    failed = true;
    return false;
}

bool File::openRead(const char* path)
{
    close();
    lastError = 0;
    failed = false;
    int f = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : NotRegularFile;
        ::close(f);
        return fail(why);
    }
    // Regular files never block; clear the flag so reads behave normally.
    ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) & ~O_NONBLOCK);
    fd = f;
    return true;
}

bool File::openDirect(const char* path, int flags)
{
    fd = ::open(path, O_WRONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return fail(errno);
    writing = true;
    return true;
}

bool File::create(const char* path)
{
    close();
    lastError = 0;
    failed = false;
    struct stat st {};
    const bool reachable = ::stat(path, &st) == 0;
    if (reachable && !S_ISREG(st.st_mode))
        return openDirect(path, 0); // a folder fails here, with EISDIR

    std::string end;
    if (const int error = followLinks(path, end))
        return fail(error);
    struct stat endSt {};
    replacing = ::lstat(end.c_str(), &endSt) == 0;
    // A link the file system makes up (/proc/self/fd/N, as /dev/stdout is) may name no file
    // that could be replaced, such as a deleted one: written through the link, in place.
    if (reachable && (!replacing || endSt.st_dev != st.st_dev || endSt.st_ino != st.st_ino))
        return openDirect(path, O_TRUNC);

    const std::size_t slash = end.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : end.substr(0, slash);
    name = slash == std::string::npos ? end : end.substr(slash + 1);
    folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(errno);
    // Replacing a file needs only the folder's permission: the file's own is asked here.
    if (replacing && ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(errno);

    // Only the user may read the old content's successor until it has the old file's mode.
    const mode_t initialMode = replacing ? 0600 : 0666;
    constexpr int attempts = 100;
    for (int i = 0; i < attempts && fd < 0; ++i) {
        makeTemporaryName(temporary);
        fd = ::openat(folder, temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, initialMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        temporary[0] = '\0';
        return fail(errno);
    }
    cleanupSlot = claimSlot(folder, temporary);
    if (replacing) {
        // The owner first: changing it clears the set-user-ID bits the mode may hold.
        if (::fchown(fd, endSt.st_uid, endSt.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), endSt.st_gid);
        ::fchmod(fd, endSt.st_mode & 07777);
        hardLinked = endSt.st_nlink > 1;
        replacedDevice = endSt.st_dev;
        replacedInode = endSt.st_ino;
    }
    writing = true;
    return true;
}

bool File::commit()
{
    if (fd < 0 || !writing)
        return fail(EBADF);
    bool ok = !failed;
    if (!temporary[0]) {
        if (::close(fd) != 0)
            ok = fail(errno);
        fd = -1;
        writing = false;
        return ok;
    }
    if (ok && ::fsync(fd) != 0)
        ok = fail(errno);
    if (ok)
        ok = hardLinked ? rewriteInPlace() : putInPlace();
    close();
    return ok;
}

// Renames the temporary file over the file written.
bool File::putInPlace()
{
    const int written = fd;
    fd = -1;
    if (::close(written) != 0)
        return fail(errno);
    if (::renameat(folder, temporary, folder, name.c_str()) != 0)
        return fail(errno);
    forgetTemporary();
    return true;
}

// The file has other names: its content is replaced in place, so that every name shows the
// new one. The new content is complete in the temporary file; room for it is reserved first
// where the file system can, so that the rewrite does not run out of room half way.
bool File::rewriteInPlace()
{
    const int target = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0)
        return fail(errno);
    struct stat now {};
    if (::fstat(target, &now) != 0 || now.st_dev != replacedDevice || now.st_ino != replacedInode) {
        // Another file took the name meanwhile: it has no other names to keep.
        ::close(target);
        return putInPlace();
    }
    struct stat written {};
    if (::fstat(fd, &written) != 0) {
        ::close(target);
        return fail(errno);
    }
    const off_t bytes = written.st_size;
    if (bytes > 0 && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, bytes) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int why = errno;
        ::close(target);
        return fail(why);
    }
    holdSignals();
    bool ok = true;
    char buffer[64 * 1024];
    for (off_t at = 0; ok && at < bytes;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = fail(got < 0 ? errno : EIO);
            break;
        }
        for (ssize_t put = 0; ok && put < got;) {
            const ssize_t w = ::pwrite(target, buffer + put, static_cast<std::size_t>(got - put), at + put);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                ok = fail(w < 0 ? errno : EIO);
            else
                put += w;
        }
        at += got;
    }
    if (ok && (::ftruncate(target, bytes) != 0 || ::fsync(target) != 0))
        ok = fail(errno);
    if (::close(target) != 0 && ok)
        ok = fail(errno);
    // Rewritten or not, the temporary file holds the complete new content. After a failure
    // half way it is kept (the file itself is then damaged); otherwise it goes.
    if (ok) {
        ::unlinkat(folder, temporary, 0);
        forgetTemporary();
    } else {
        releaseSlot(cleanupSlot);
        cleanupSlot = -1;
        temporary[0] = '\0';
    }
    releaseSignals();
    return ok;
}

void File::forgetTemporary()
{
    releaseSlot(cleanupSlot);
    cleanupSlot = -1;
    temporary[0] = '\0';
}

std::size_t File::read(void* buffer, std::size_t n)
{
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (fd >= 0 && done < n) {
        ssize_t r = ::read(fd, out + done, n - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            fail(errno);
        if (r <= 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

bool File::write(const void* buffer, std::size_t n)
{
    const auto* in = static_cast<const char*>(buffer);
    while (fd >= 0 && n > 0) {
        ssize_t w = ::write(fd, in, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return fail(w < 0 ? errno : ENOSPC);
        in += w;
        n -= static_cast<std::size_t>(w);
    }
    return fd >= 0;
}

bool File::seek(std::uint64_t offset)
{
    if (fd >= 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0)
        return true;
    return fail(fd >= 0 ? errno : EBADF);
}

std::uint64_t File::size() const
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

void File::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (temporary[0])
        ::unlinkat(folder, temporary, 0);
    forgetTemporary();
    if (folder >= 0)
        ::close(folder);
    folder = -1;
    writing = false;
    replacing = false;
    hardLinked = false;
}

bool isRegularFile(const char* path)
{
    struct stat st {};
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void removeTemporaryFilesOnSignals(void (*beforeEnd)())
{
    beforeSignalEnd = beforeEnd;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    // A signal held back during a rewrite returns to the interrupted call, which goes on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : endingSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : endingSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
