#pragma once
// The recovery copies on disk: one slot per running composer in the state folder (folders.h),
// each of three files named after the slot ("recovery-PID-NNNNNNNN"):
//   SLOT.lock      held (flock) by its composer for as long as it runs; the system lets go of
//                  it however the process ends, a crash and SIGKILL included
//   SLOT.vlu       the changed song, a song file like any other
//   SLOT.recovery  what the copy stands for, "Name=value" lines: "Song" the song's file (an
//                  absolute path, empty for an untitled song) and "Untitled" 0 or 1
// Both the song and its description are written completely or not at all (platform/file.h);
// the song first, so that a description always has its song. A slot with a description whose
// lock nobody holds is left over from a composer that did not end properly: leftOvers() finds
// them and holds their locks while the program offers them, so that no other composer that
// starts meanwhile offers them too, and a running composer's copy is never taken.
#include <string>
#include <vector>

struct RecoveryInfo {
    // The song's file; empty for an untitled song.
    std::string songPath;
    bool untitled = false;
};

// The description's text and its reading; false for a text that is not one.
std::string recoveryText(const RecoveryInfo& info);
bool readRecoveryText(const std::string& text, RecoveryInfo& info);

class RecoveryStore {
public:
    // A copy left over by a composer that ended without cleaning up; its lock is held by this
    // store until it is discarded or the store ends.
    struct LeftOver {
        std::string slot;
        std::string songCopy;
        RecoveryInfo info;
    };

    RecoveryStore() = default;
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;
    // Lets go of every lock; leaves the files (end() removes this composer's own).
    ~RecoveryStore();

    // Creates the folder (mode 0700) and claims this composer's slot. False, with the reason,
    // when neither can be had.
    bool open(const char* folder, std::string& reason);
    bool isOpen() const { return ownLock >= 0; }
    // Where this composer's song copy goes.
    const std::string& songCopy() const { return ownSong; }
    // After the song copy was written: its description. False with the system's reason.
    bool describe(const RecoveryInfo& info, std::string& reason);
    // This composer's copy is gone (the song was saved or dropped).
    void removeCopy();
    // At a clean end: the copy and the lock removed.
    void end();

    // The copies left over, newest first, each locked by this store now.
    std::vector<LeftOver> leftOvers();
    // Removes a left-over copy's files and lets go of its lock.
    void discard(const LeftOver& copy);
    // Lets go of a left-over copy's lock, the files kept for a later start.
    void keep(const LeftOver& copy);

private:
    std::string path(const std::string& slot, const char* ending) const;

    std::string folder;
    std::string ownSlot;
    std::string ownSong;
    int ownLock = -1;
    // The locks of left-over slots being offered: slot and descriptor.
    std::vector<std::pair<std::string, int>> held;
};
