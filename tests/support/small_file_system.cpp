/*
 * Mounts a size-limited tmpfs over an existing folder, in a mount namespace that the calling
 * process enters first, and fills it on request. The constructor enters the namespace, makes its
 * mounts private and then mounts, in that order. A step that fails leaves its reason in problem
 * and skips the rest, so isMounted is true only after all three, and only then does the destructor
 * unmount.
 */
#include "tests/support/small_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool writeTo(const char* file, const std::string& text)
{
    FILE* f = std::fopen(file, "w");
    if (!f)
        return false;
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    // stdio buffers the text, so a refusal by the kernel, as for an id map, may first show when
    // fclose flushes it.
    return std::fclose(f) == 0 && ok;
}

// The process gets mounts of its own: as root a mount namespace; otherwise a user namespace,
// in which the user is root, with a mount namespace.
std::string enterNamespace()
{
    // Read before unshare: in a new user namespace without maps these calls no longer give the
    // outside ids that the maps need.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0)
        return ::unshare(CLONE_NEWNS) == 0 ? "" : std::string("unshare: ") + std::strerror(errno);
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    // Without privileges in the parent namespace, gid_map can be written only after setgroups is
    // denied.
    writeTo("/proc/self/setgroups", "deny");
    if (!writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return "the user namespace's id maps could not be written";
    return "";
}

} // namespace

SmallFileSystem::SmallFileSystem(const std::string& where, std::size_t bytes) : folder(where)
{
    problem = enterNamespace();
    if (!problem.empty())
        return;
    // Nothing mounted here reaches the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        problem = std::string("mount: ") + std::strerror(errno);
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        problem = std::string("mount tmpfs: ") + std::strerror(errno);
        return;
    }
    isMounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    if (isMounted)
        ::umount2(folder.c_str(), MNT_DETACH);
}

bool SmallFileSystem::fillLeaving(std::size_t room) const
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return false;
    const std::size_t free = std::size_t(info.f_bavail) * info.f_frsize;
    FILE* filler = std::fopen((folder + "/filler").c_str(), "w");
    if (!filler)
        return false;
    const std::string block(4096, 'x');
    // The last write is cut to fit: with 10000 bytes free and room 1000 it writes 4096, 4096 and
    // 808. When room is at least what is free, the filler stays empty.
    for (std::size_t written = 0; written + room < free; written += block.size())
        std::fwrite(block.data(), 1, std::min(block.size(), free - room - written), filler);
    std::fclose(filler);
    return true;
}
