#pragma once
// A small file system of its own (tmpfs) mounted over a folder, so that a test fills a disk
// for real. It is seen only by the test's process and the programs it starts: the process
// enters a mount namespace of its own (and, when not root, a user namespace too). ctest runs
// every test case in a process of its own, so the namespace ends with the test; the mount is
// taken away when the object goes.
//
//     SmallFileSystem disk(folder.path("disk"), 256 * 1024);
//     if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
#include <cstddef>
#include <string>

class SmallFileSystem {
public:
    // folder must exist; bytes is the file system's size.
    SmallFileSystem(const std::string& folder, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return isMounted; }
    // Why there is no file system where mounting was not permitted.
    const std::string& whyNot() const { return problem; }
    // Fills it with one file, "filler", until `room` bytes are left.
    bool fillLeaving(std::size_t room) const;

private:
    std::string folder;
    bool isMounted = false;
    std::string problem;
};
