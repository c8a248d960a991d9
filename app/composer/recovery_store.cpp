/*
 * Keeps the crash copies of a composer on disk, one slot of three files each, and uses a flock on
 * the slot's lock file to tell a live owner from a dead one. open() claims a fresh slot, after
 * which describe() and removeCopy() work on it until end() gives it up. leftOvers() scans the same
 * folder for slots whose lock can be had and records their descriptors in held. discard() and
 * keep() take them out again, and the destructor closes whatever remains.
 */
#include "app/composer/recovery_store.h"

#include "app/composer/folders.h"
#include "core/path.h"
#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* slotPrefix = "recovery-";
constexpr const char* lockEnding = ".lock";
constexpr const char* songEnding = ".vlu";
constexpr const char* infoEnding = ".recovery";
// A description is a few lines; anything much larger is not one.
constexpr std::size_t largestInfo = 16 * 1024;

// "recovery-PID-8 hex digits": the process, and a number that tells apart the slots of two
// processes that had the same id (one left over, one running).
std::string newSlotName()
{
    // The random part is padded to eight hex digits, so process 812 might get
    // "recovery-812-0000002a". A clash is not ruled out here: open() notices it and asks for
    // another name.
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "%s%ld-%08x", slotPrefix, static_cast<long>(getpid()),
                  static_cast<unsigned>(random()));
    return name;
}

// The slot a file of the folder belongs to; empty for other files.
std::string slotOf(const std::string& file)
{
    // rfind with position 0 only tests the start of the name. "recovery-812-0000002a.vlu" gives
    // "recovery-812-0000002a", as do its two sister files.
    if (file.rfind(slotPrefix, 0) != 0)
        return {};
    for (const char* ending : {lockEnding, songEnding, infoEnding}) {
        const std::string tail = ending;
        if (file.size() > tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0)
            return file.substr(0, file.size() - tail.size());
    }
    return {};
}

// The size is checked before the buffer is allocated, so a huge file costs no memory. A short read
// counts as failure.
bool readSmallFile(const std::string& path, std::string& content)
{
    platform::File file;
    if (!file.openRead(path.c_str()) || file.size() > largestInfo)
        return false;
    content.assign(static_cast<std::size_t>(file.size()), '\0');
    return file.read(content.data(), content.size()) == content.size();
}

// In nanoseconds, so that copies written within the same second still sort. A file that cannot be
// examined gives 0 and so sorts as the oldest.
std::int64_t modifiedAt(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

std::string recoveryText(const RecoveryInfo& info)
{
    return std::string("# Velotune: the song this recovery copy stands for\nSong=") + info.songPath +
           "\nUntitled=" + (info.untitled ? "1" : "0") + "\n";
}

// Parsed into a local first, so info is untouched when false is returned. Names it does not know
// are skipped, and of a repeated name the last one counts.
bool readRecoveryText(const std::string& text, RecoveryInfo& info)
{
    RecoveryInfo read;
    bool untitledSeen = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // Split at the first '=' only, so a path may contain one: "Song=/a=b.vlu" gives
        // "/a=b.vlu".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (name == "Song") {
            if (!value.empty() && !isAbsolutePath(value.c_str()))
                return false;
            read.songPath = value;
        } else if (name == "Untitled") {
            if (value != "0" && value != "1")
                return false;
            read.untitled = value == "1";
            untitledSeen = true;
        }
    }
    // A titled song needs its file.
    if (!untitledSeen || (!read.untitled && read.songPath.empty()))
        return false;
    if (read.untitled)
        read.songPath.clear();
    info = read;
    return true;
}

RecoveryStore::~RecoveryStore()
{
    for (const auto& [slot, fd] : held)
        close(fd);
    if (ownLock >= 0)
        close(ownLock);
}

std::string RecoveryStore::path(const std::string& slot, const char* ending) const
{
    return folder + "/" + slot + ending;
}

bool RecoveryStore::open(const char* where, std::string& reason)
{
    if (!makeFolders(where, reason))
        return false;
    folder = where;
    // Only a name already taken (EEXIST) is worth another try; any other error would come back
    // with each new name and ends the claim at once. Eight clashes in a row fall through to the
    // check below.
    for (int attempt = 0; attempt < 8 && ownLock < 0; ++attempt) {
        ownSlot = newSlotName();
        // A new file: no other composer can hold its lock.
        ownLock = ::open(path(ownSlot, lockEnding).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (ownLock < 0 && errno != EEXIST) {
            reason = folder + ": " + platform::errorText(errno);
            return false;
        }
    }
    if (ownLock < 0 || flock(ownLock, LOCK_EX | LOCK_NB) != 0) {
        reason = folder + ": no slot for a recovery copy can be had";
        if (ownLock >= 0)
            close(ownLock);
        ownLock = -1;
        return false;
    }
    ownSong = path(ownSlot, songEnding);
    return true;
}

// Call this only once the song copy is in place: the description is what makes leftOvers() offer
// the slot. The file is created anew each time, so it replaces the one for an earlier copy.
bool RecoveryStore::describe(const RecoveryInfo& info, std::string& reason)
{
    const std::string text = recoveryText(info);
    platform::File file;
    if (!file.create(path(ownSlot, infoEnding).c_str()) || !file.write(text.data(), text.size()) || !file.commit()) {
        reason = file.reason();
        return false;
    }
    return true;
}

// The lock stays held, so the slot can take another copy later. Files that do not exist are no
// error here.
void RecoveryStore::removeCopy()
{
    if (ownLock < 0)
        return;
    // The description first: a song copy without one is never offered.
    unlink(path(ownSlot, infoEnding).c_str());
    unlink(ownSong.c_str());
}

// The lock file is removed while its lock is still held, and the descriptor closed last. Setting
// ownLock to -1 makes a second call do nothing and keeps the destructor from closing the
// descriptor twice.
void RecoveryStore::end()
{
    if (ownLock < 0)
        return;
    removeCopy();
    unlink(path(ownSlot, lockEnding).c_str());
    close(ownLock);
    ownLock = -1;
}

std::vector<RecoveryStore::LeftOver> RecoveryStore::leftOvers()
{
    // The names are gathered before any slot is touched, since opening locks creates files and
    // discarding removes them, which would disturb a directory scan still under way. Three files
    // of one slot give one entry.
    std::vector<std::string> slots;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string slot = slotOf(entry->d_name);
            if (!slot.empty() && slot != ownSlot && std::find(slots.begin(), slots.end(), slot) == slots.end())
                slots.push_back(slot);
        }
        closedir(dir);
    }
    std::vector<LeftOver> found;
    for (const std::string& slot : slots) {
        // Slots this store already holds, such as an opened copy not yet dropped, are not offered
        // again.
        if (std::any_of(held.begin(), held.end(), [&slot](const auto& h) { return h.first == slot; }))
            continue;
        // O_CREAT lets a slot be claimed even when its lock file is missing and only the song or
        // the description is left.
        const int fd = ::open(path(slot, lockEnding).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // LOCK_NB makes the attempt return at once instead of waiting until the running composer
        // ends.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A composer that runs: its copy is its own.
            close(fd);
            continue;
        }
        // Recorded before the files are read, because discard() finds the descriptor to close
        // through held.
        held.emplace_back(slot, fd);
        LeftOver copy{slot, path(slot, songEnding), {}};
        std::string text;
        if (readSmallFile(path(slot, infoEnding), text) && readRecoveryText(text, copy.info) &&
            platform::isRegularFile(copy.songCopy.c_str()))
            found.push_back(copy);
        else
            discard(copy); // a song never described (the composer ended while writing it)
    }
    std::sort(found.begin(), found.end(), [this](const LeftOver& a, const LeftOver& b) {
        return modifiedAt(path(a.slot, infoEnding)) > modifiedAt(path(b.slot, infoEnding));
    });
    return found;
}

void RecoveryStore::discard(const LeftOver& copy)
{
    unlink(path(copy.slot, infoEnding).c_str());
    unlink(copy.songCopy.c_str());
    unlink(path(copy.slot, lockEnding).c_str());
    keep(copy);
}

// Closing the only descriptor of the lock releases it. A slot not in held is ignored, so a second
// call for the same copy is harmless.
void RecoveryStore::keep(const LeftOver& copy)
{
    const auto at =
        std::find_if(held.begin(), held.end(), [&copy](const auto& h) { return h.first == copy.slot; });
    if (at == held.end())
        return;
    close(at->second);
    held.erase(at);
}
