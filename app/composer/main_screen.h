#pragma once
// The main screen: the view selector across the top, the control bar below it, the editors
// (the playlist editor, which owns the pattern editor and the instrument dialog) under them,
// the Liveact mode's tempo faders across the bottom and the song properties panel over it all
// when it is open; which view is shown and what its caption is; where each goes.
//
// A new widget of the main screen is a member here, added to the window in `addTo` and given
// its place in `layout`.
#include "gui/editors/editor_host.h"
#include "gui/editors/playlist_editor.h"
#include "gui/main_screen/control_bar.h"
#include "gui/main_screen/tempo_faders.h"
#include "gui/main_screen/view_selector.h"
#include "gui/song_properties_panel.h"
#include "platform/draw/font.h"
#include "song/editor_view_state.h"

#include <cstdint>
#include <functional>

class Container;
class SongEngine;

class MainScreen {
public:
    // window: the element the widgets are added to, over which the song properties panel opens.
    MainScreen(Container& window, EditorHost& editorHost, SongEngine& engine, ControlBarHost& controls,
               TempoFaderHost& faders, SongPropertiesHost& songShape);

    // A tap on the view selector's segment of a view passed.
    std::function<void(EditorView)> viewTapped;

    // The widgets become the window's children (the one added last is hit first: the editors
    // lie under the bars).
    void addTo(Container& window);
    // After the skin is loaded: the widgets take their images, the editors their row orders;
    // the font of the screen's texts is made.
    void init(int patterns, int tracks);
    // Places the widgets in the window's area; in the Liveact mode the tempo faders, 18 pixels
    // each, take the bottom.
    void layout(const platform::Rect& area, bool liveact);

    EditorView view() const { return shown; }
    // The view selector shows the view as current.
    void showView(EditorView view);
    // The arrows' scroll: the grid in view moves by columns and rows.
    void scrollGrid(std::int32_t columns, std::int32_t rows);
    GridEditor& gridEditor(GridEditorId editor);
    // The top row, round which the clipping outline is drawn.
    platform::Rect topRow(const platform::Rect& area) const;

    PlaylistEditor playlistEditor;
    ControlBar controlBar;
    TempoFaders tempoFaders;
    SongPropertiesPanel songProperties;
    platform::Font font;

private:
    // What is in view: the playlist's, the pattern's or the instrument's name.
    const char* viewCaption();

    ViewSelector viewSelector;
    EditorView shown = EditorView::Song;
};
