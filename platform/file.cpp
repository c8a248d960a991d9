#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool File::openRead(const char* path)
{
    close();
    int f = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f < 0)
        return false;
    struct stat st {};
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        return false;
    }
    // Regular files never block; clear the flag so reads behave normally.
    ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) & ~O_NONBLOCK);
    fd = f;
    return true;
}

bool File::create(const char* path)
{
    close();
    failed = false;
    struct stat st {};
    const bool exists = ::stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        fd = ::open(path, O_WRONLY | O_CLOEXEC);
        writing = fd >= 0;
        return writing;
    }
    target = path;
    temporary = target + ".XXXXXX";
    fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        temporary.clear();
        return false;
    }
    // mkstemp makes the file private; give it the mode the old file had, or the usual one.
    mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    writing = true;
    return true;
}

bool File::commit()
{
    if (fd < 0 || !writing)
        return false;
    bool ok = !failed;
    if (!temporary.empty())
        ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    fd = -1;
    writing = false;
    if (!temporary.empty()) {
        if (ok)
            ok = ::rename(temporary.c_str(), target.c_str()) == 0;
        if (!ok)
            ::unlink(temporary.c_str());
        temporary.clear();
    }
    return ok;
}

std::size_t File::read(void* buffer, std::size_t n)
{
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (fd >= 0 && done < n) {
        ssize_t r = ::read(fd, out + done, n - done);
        if (r < 0 && errno == EINTR)
            continue;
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
        if (w <= 0) {
            failed = true;
            return false;
        }
        in += w;
        n -= static_cast<std::size_t>(w);
    }
    return fd >= 0;
}

bool File::seek(std::uint64_t offset)
{
    return fd >= 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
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
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    temporary.clear();
    writing = false;
}

bool isRegularFile(const char* path)
{
    struct stat st {};
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace platform
