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
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd >= 0;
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
        if (w <= 0)
            return false;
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

bool File::close()
{
    if (fd < 0)
        return true;
    struct stat st {};
    bool ok = true;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY)
        ok = ::fsync(fd) == 0 || errno == EINVAL;
    ok = (::close(fd) == 0) && ok;
    fd = -1;
    return ok;
}

bool isRegularFile(const char* path)
{
    struct stat st {};
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace platform
