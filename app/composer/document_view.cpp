// The application as the document's view: what New, Open, undo and a failed load show on the
// screen.
#include "app/composer/application.h"

#include "platform/window.h"

void Application::showTitle(const char* title)
{
    if (platform::Window* window = nativeWindow())
        window->setTitle(title);
}

void Application::showEmptySong()
{
    resetSong();
    applyTempo(SongEngine::initialTempo);
    applyMasterVolume(SongEngine::initialMasterVolume);
    player.applyPanelValues();
}

void Application::showUntitledSong()
{
    playlistEditor.switchView(EditorView::Pattern);
    playlistEditor.scrollTo(0, playlistEditor.firstRow());
    playlistEditor.setCursor(0, 0);
    playlistEditor.patternEditor().setCursor(0, 0);
}

void Application::showOpenedSong()
{
    invalidate(area);
    playlistEditor.setCursor(0, 0);
    playlistEditor.patternEditor().setCursor(0, 0);
}

void Application::showRestoredSong(const SongState& state)
{
    // An open pop-up slider would show the value from before.
    if (modalChild())
        closeModal();
    restoreSong(*this, state);
    // The fine tempo fader is centred on the tempo the song has again.
    tempoFaders.rebase(songEngine.song().getTempo());
    invalidate(area);
}

ScreenPlaces Application::screenPlaces()
{
    ScreenPlaces places;
    places.volumePanel = songEngine.volumePanelValue();
    for (const GridEditorId editor : {GridEditorId::Playlist, GridEditorId::Pattern}) {
        const auto i = static_cast<std::size_t>(editor == GridEditorId::Pattern);
        getScroll(editor, places.scroll[i][0], places.scroll[i][1]);
        places.rows[i] = selectedRow(editor);
    }
    return places;
}

void Application::showSongKept(const SongState* kept, const ScreenPlaces& places)
{
    if (kept) {
        restoreSong(*this, *kept);
        tempoFaders.rebase(songEngine.song().getTempo());
    }
    applyMasterVolume(1.0 - places.volumePanel);
    for (const GridEditorId editor : {GridEditorId::Playlist, GridEditorId::Pattern}) {
        const auto i = static_cast<std::size_t>(editor == GridEditorId::Pattern);
        setSelectedRow(editor, places.rows[i]);
        scrollTo(editor, places.scroll[i][0], places.scroll[i][1]);
    }
    playlistEditor.invalidate(playlistEditor.getRect());
    playlistEditor.patternEditor().invalidate(playlistEditor.patternEditor().getRect());
    invalidate(area);
}

bool Application::stylusHeld()
{
    // A take being recorded is one step, like a stroke.
    const platform::Window* window = nativeWindow();
    return (window && window->hasCapture()) || live.takeOpen();
}
