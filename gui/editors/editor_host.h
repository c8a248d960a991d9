#pragma once
// What the editors, the note panel and the instrument dialog ask of the program around them.
// The composer's application implements it; the tests implement it with a recorder. The
// editors change the song only through the song model (grids, sequences, instruments) and
// tell the host afterwards.
#include "song/editor_view.h"

class EditorHost {
public:
    // The song was changed (the title gets its "*" once).
    virtual void markModified() = 0;
    // The view shown by the view selector. The editors record it whenever they open or close
    // the pattern editor or the instrument dialog.
    virtual EditorView view() const = 0;
    virtual void setView(EditorView view) = 0;
    // The whole application area is to be painted again (the view selector's caption and
    // segments change with the view).
    virtual void invalidateApplication() = 0;
    // The live-performance mode: playback keeps its place and nothing is re-cued.
    virtual bool liveact() const = 0;
    // Re-cues playback: in the instrument view the previewed track from its start, else the
    // song from the start of its playlist position; the audio output is started.
    virtual void startPlayback() = 0;
    // The audio output alone, closed while a sample loads and opened again afterwards.
    virtual void stopOutput() = 0;
    virtual void startOutput() = 0;
    // The instrument dialog's open dialog plays the sound file the user selects, once, over
    // whatever plays (a second one replaces it; a file that cannot be loaded plays nothing);
    // stopPreview silences it when the dialog ends.
    virtual void previewSound(const char* path) = 0;
    virtual void stopPreview() = 0;

protected:
    ~EditorHost() = default;
};
