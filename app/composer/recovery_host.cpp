// The application as the recovery copies' host (recovery.h): the copy written as a save writes
// the song, and opened as the changed song it stands for.
#include "app/composer/application.h"

#include "app/composer/transcript.h"
#include "platform/window.h"

bool Application::writeRecoveryCopy(const char* path)
{
    writingRecovery = true;
    // Written behind the user's back: the view and playback stay as they are.
    const bool saved = songFile.saveCopy(path);
    writingRecovery = false;
    return saved;
}

RecoveryInfo Application::recoveryInfo()
{
    RecoveryInfo info;
    info.untitled = untitled || songPath.empty();
    if (!info.untitled)
        info.songPath = songPath.str();
    return info;
}

bool Application::openRecoveryCopy(const char* path, const RecoveryInfo& info)
{
    // The song's own path first: samples a copy names relative to it are looked for there.
    songPath.assign(info.songPath.c_str());
    if (!songFile.load(path)) {
        songPath.clear();
        return false;
    }
    songEngine.applyPanelValues();
    untitled = info.untitled;
    if (untitled)
        baseName.clear();
    modified = true;
    updateTitle();
    invalidate(area);
    playlistEditor.setCursor(0, 0);
    playlistEditor.patternEditor().setCursor(0, 0);
    return true;
}

bool Application::stylusHeld()
{
    const platform::Window* window = nativeWindow();
    return window && window->hasCapture();
}
