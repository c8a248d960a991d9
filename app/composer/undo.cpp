// The application's undo and redo. Nothing that changes the song knows of them: a change
// marks the song modified, and once the program waits for input again (the stylus up, the key
// or command done, a dialog closed) the song's state is compared with the last step taken; if
// it differs it is the next step. The modified mark follows the history: back at the state
// last saved it goes, one step away it comes again.
#include "app/composer/application.h"

#include "app/composer/transcript.h"
#include "platform/window.h"

void Application::startHistory()
{
    history.reset(captureSong(songEngine, nullptr), !modified);
    changesPending = false;
}

void Application::commitChanges()
{
    changesPending = false;
    if (history.commit(captureSong(songEngine, history.current())))
        transcript().say("undo history %zu steps, %zu bytes", history.steps(), history.bytes());
}

void Application::settleChanges()
{
    const platform::Window* window = nativeWindow();
    if (changesPending && !(window && window->hasCapture()))
        commitChanges();
}

void Application::moveInHistory(const SongState* (SongHistory::*move)(), const char* what)
{
    // In the middle of a stroke or a drag the song is not yet where a step ends.
    if (const platform::Window* window = nativeWindow(); window && window->hasCapture())
        return;
    if (changesPending)
        commitChanges();
    const SongState* state = (history.*move)();
    if (!state)
        return;
    // An open pop-up slider would show the value from before.
    if (modalChild())
        closeModal();
    restoreSong(*this, *state);
    // A song still changed after the move needs its recovery copy brought up to date; back at
    // the saved state the title's update below removes the copy.
    recovery.changed();
    // The fine tempo fader is centred on the tempo the song has again.
    tempoFaders.rebase(songEngine.song().getTempo());
    invalidate(area);
    transcript().say("%s, undo history at %zu of %zu", what, history.undoable(), history.steps());
    const bool changed = !history.atSaved();
    if (changed != modified) {
        modified = changed;
        updateTitle();
    }
}
