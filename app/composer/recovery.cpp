/*
 * Keeps a recovery copy of a song with unsaved changes. `changed` sets a timer that leads to
 * `write`, `writeNow` skips the wait, and `follow(false)` clears everything once the song is
 * unmodified. `pending` means changes wait to be copied, `written` that a copy was made, and
 * `failed` stops further attempts until `follow(false)`. `adopted` holds a recovered older copy
 * until it can be dropped.
 */
#include "app/composer/recovery.h"

#include "app/composer/document_names.h"
#include "app/composer/transcript.h"
#include "core/error_report.h"
#include "platform/services.h"

#include <algorithm>
#include <cstdio>

void Recovery::start(const char* folder)
{
    std::string reason;
    if (!store.open(folder, reason))
        std::fprintf(stderr, "velotune: changed songs get no recovery copies: %s\n", reason.c_str());
}

bool Recovery::offerLeftOvers()
{
    bool recovered = false;
    for (const RecoveryStore::LeftOver& copy : store.leftOvers()) {
        // One song at most is recovered per start; the remaining copies are kept without a
        // question.
        if (recovered) {
            store.keep(copy);
            continue;
        }
        std::string question;
        if (copy.info.untitled) {
            question = "Velotune ended before the changes to an untitled song were saved. Recover them?";
        } else {
            PathBuffer name;
            titleName(copy.info.songPath.c_str(), name);
            question = std::string("Velotune ended before the changes to \"") + name.str() +
                       "\" were saved. Recover them?";
        }
        const platform::Answer answer =
            platform::services().messageBox(question.c_str(), "Recover", platform::Buttons::YesNoCancel);
        if (answer == platform::Answer::No) {
            store.discard(copy);
            transcript().say("recovery copy deleted %s", copy.songCopy.c_str());
            continue;
        }
        // Cancel (Escape, the box closed) keeps it for the next start.
        if (answer != platform::Answer::Yes || !host.openRecoveryCopy(copy.songCopy.c_str(), copy.info)) {
            // A copy that could not be opened comes here too and is not lost.
            store.keep(copy);
            continue;
        }
        recovered = true;
        transcript().say("recovered %s", copy.songCopy.c_str());
        // The changes go into this composer's own copy before the old one is given up.
        pending = true;
        pendingSince = platform::services().tickCount();
        // `writeNow` returns at once unless `pending` is set, and `written` tells afterwards
        // whether the write succeeded.
        writeNow();
        if (written)
            store.discard(copy);
        else
            adopted = copy; // its lock held until a copy of this one's is written, or no changes are left

    }
    return recovered;
}

void Recovery::changed()
{
    if (!store.isOpen() || failed)
        return;
    const std::uint32_t now = platform::services().tickCount();
    if (!pending) {
        pending = true;
        pendingSince = now;
    }
    // The unsigned difference holds when the tick count wraps: from 0xFFFFFFFB to 5 is 10.
    // `pendingSince` stays at the first change, so steady editing cannot put the write off beyond
    // `longestMs`.
    const auto waited = static_cast<std::int32_t>(now - pendingSince);
    schedule(std::min(quietMs, longestMs - waited));
}

void Recovery::follow(bool modified)
{
    if (modified) {
        // Asked again while changes wait, this must not restart the quiet time.
        if (!pending)
            changed();
        return;
    }
    setTimer(0);
    pending = false;
    failed = false;
    dropAdopted();
    if (written) {
        store.removeCopy();
        written = false;
        transcript().say("recovery copy removed");
    }
}

void Recovery::writeNow()
{
    if (!pending || failed || !store.isOpen())
        return;
    setTimer(0);
    write();
}

void Recovery::end()
{
    setTimer(0);
    pending = false;
    // The user has saved the changes or declined to.
    dropAdopted();
    store.end();
    if (written)
        transcript().say("recovery copy removed");
    written = false;
}

// The delay is negative once `longestMs` has passed, and 0 would stop the timer, so 1 is the
// least.
void Recovery::schedule(std::int32_t delay) { setTimer(std::max<std::int32_t>(1, delay)); }

std::int32_t Recovery::onTimer()
{
    // Stopped first: a report of a failed write runs a modal loop, whose timers must not come
    // back here.
    setTimer(0);
    if (host.stylusHeld()) {
        schedule(heldRetryMs);
        return 0;
    }
    write();
    return -1;
}

void Recovery::write()
{
    // Cleared before the host is called, so that a change reported meanwhile starts a new wait.
    pending = false;
    const std::string& path = store.songCopy();
    if (!host.writeRecoveryCopy(path.c_str())) {
        failed = true;
        return;
    }
    std::string reason;
    if (!store.describe(host.recoveryInfo(), reason)) {
        // Set before the report, whose modal loop could otherwise let `changed` schedule another
        // write.
        failed = true;
        REPORT_FILE_ERROR(Recoverable, "the recovery copy could not be written", path.c_str(), reason.c_str());
        return;
    }
    written = true;
    transcript().say("recovery copy written %s", path.c_str());
    // The older copy goes only after both the song and its description are written.
    dropAdopted();
}

void Recovery::dropAdopted()
{
    if (!adopted)
        return;
    store.discard(*adopted);
    adopted.reset();
}
