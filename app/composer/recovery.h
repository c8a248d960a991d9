#pragma once
// Recovery copies of a changed song, so that a crash, a kill or a logout loses no work.
//
// While the song has changes, a copy of it is written into this composer's slot of the state
// folder (recovery_store.h) once the changes have rested for quietMs, and at the latest
// longestMs after the first change not yet in a copy, so that a long stream of edits is saved
// too. A copy is never written while the stylus holds something, so that a stroke or a slider
// goes into it whole, once released. The copy is written without leaving the pattern being
// edited (SongFile::saveCopy): the user's view and playback go on untouched, where a save
// would start the pattern again. The copy is brought up to date at once before a save
// question: the session's SIGTERM at a logout asks it (Exit), and the session may kill the
// program before anyone answers. The copy goes when the song has no changes any more (saved,
// replaced by New or Open, changes undone) and at the program's clean end.
//
// At start, copies left over by a composer that did not end properly are offered, newest
// first ("Recover"): Yes opens the copy as the changed song it was (its own file name and
// title, or untitled); No deletes it; Cancel (Escape) keeps it for the next start, as it
// keeps a copy that cannot be opened. Once one is opened, the others wait for a later start.
// The copy opened goes once this composer's own copy of the changes is written; until then
// (its own copy failed: a full disk) it stays, locked, so that a kill loses nothing, and goes
// once the song has no changes any more or at the clean end.
//
// A copy that cannot be written is reported once; no more are tried until the song has no
// changes again.
#include "app/composer/recovery_store.h"
#include "core/timer.h"

#include <cstdint>
#include <optional>

// What the copies need of the program.
class RecoveryHost {
public:
    // Writes the song, as a song file, to path; false when it could not (reported).
    virtual bool writeRecoveryCopy(const char* path) = 0;
    // What the copy stands for.
    virtual RecoveryInfo recoveryInfo() = 0;
    // Opens a copy as the changed song described; false when it cannot be opened (reported).
    virtual bool openRecoveryCopy(const char* path, const RecoveryInfo& info) = 0;
    // A stroke or a drag is under way (the stylus is held).
    virtual bool stylusHeld() = 0;

protected:
    ~RecoveryHost() = default;
};

class Recovery : private Timer {
public:
    static constexpr std::int32_t quietMs = 3000;
    static constexpr std::int32_t longestMs = 30000;
    // While the stylus is held, the next look.
    static constexpr std::int32_t heldRetryMs = 500;

    explicit Recovery(RecoveryHost& program) : host(program) {}

    // Claims this composer's slot in folder; without one (said on stderr) no copies are made.
    void start(const char* folder);
    // Offers the copies left over, newest first; true when one was opened.
    bool offerLeftOvers();
    // The song changed.
    void changed();
    // The document's state (after a load, a save, New, a change of title): without changes the
    // copy goes; with changes not yet in a copy, one is due.
    void follow(bool modified);
    // Writes a copy now if changes are not in one yet.
    void writeNow();
    // The clean end: the copy and the slot removed.
    void end();

    const char* songCopy() const { return store.songCopy().c_str(); }

private:
    std::int32_t onTimer() override;
    void schedule(std::int32_t delay);
    void write();
    // The copy recovered at start is no longer needed.
    void dropAdopted();

    RecoveryHost& host;
    RecoveryStore store;
    // Changes not yet in a copy, and since when (tick count).
    bool pending = false;
    std::uint32_t pendingSince = 0;
    // A copy exists in the slot.
    bool written = false;
    // A write failed: none until the song has no changes again.
    bool failed = false;
    // The left-over copy opened at start, while this composer has no copy of its own.
    std::optional<RecoveryStore::LeftOver> adopted;
};
