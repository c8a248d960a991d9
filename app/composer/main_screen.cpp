/*
 * Owns the screen's widgets and passes control between them. The view selector fetches its text
 * through `viewCaption` and reports taps through `viewTapped`; a tap leaves `shown` as it is until
 * `showView` is called. `shown` then decides both the caption and which grid `scrollGrid` moves.
 */
#include "app/composer/main_screen.h"

#include "gui/skin.h"

#include <algorithm>

MainScreen::MainScreen(Container& window, EditorHost& editorHost, SongEngine& engine, ControlBarHost& controls,
                       TempoFaderHost& faders, SongPropertiesHost& songShape)
    : playlistEditor(editorHost, engine, skin()), controlBar(controls, skin()), tempoFaders(faders),
      songProperties(songShape, window, skin())
{
    // Both callbacks capture `this`, so the object has to stay at its address while the selector
    // can call them.
    viewSelector.viewCaption = [this] { return viewCaption(); };
    viewSelector.onViewTapped = [this](EditorView tapped) {
        if (viewTapped)
            viewTapped(tapped);
    };
}

void MainScreen::addTo(Container& window)
{
    window.addChild(playlistEditor);
    window.addChild(controlBar);
    window.addChild(viewSelector);
    window.addChild(tempoFaders);
}

void MainScreen::init(int patterns, int tracks)
{
    controlBar.init();
    viewSelector.setImage(skin().viewSelectorImage, skin().background);
    playlistEditor.init();
    playlistEditor.setRowOrder(patterns);
    playlistEditor.patternEditor().setRowOrder(tracks);
    font.create("Arial", -11, 400);
}

void MainScreen::layout(const platform::Rect& r, bool liveact)
{
    // The selector's present height serves for both bars, so it must be set before the first
    // layout.
    const std::int32_t b = viewSelector.getRect().h;
    const std::int32_t f = liveact ? TempoFaders::faderHeight : 0;
    viewSelector.setRect({r.x, r.y, r.w, b});
    controlBar.setRect({r.x, r.y + b, r.w, b});
    // With a height of 400, bars of 30 and faders of 18 the editors get 400 - 2 * 48 = 304, from
    // 60 down to 364, where the faders begin. The clamp keeps a small window from giving a
    // negative height.
    playlistEditor.setRect({r.x, r.y + 2 * b, r.w, std::max(0, r.h - 2 * (b + f))});
    tempoFaders.setVisible(liveact);
    tempoFaders.setRect({r.x, r.y + r.h - 2 * f, r.w, std::min(r.h, 2 * f)});
    songProperties.setRect({r.x + 10, r.y + (r.h - SongPropertiesPanel::height) / 2, r.w - 20,
                            SongPropertiesPanel::height});
}

platform::Rect MainScreen::topRow(const platform::Rect& area) const
{
    return {area.x, area.y, area.w, controlBar.volumeRect().h};
}

void MainScreen::showView(EditorView view)
{
    shown = view;
    viewSelector.showView(view);
}


const char* MainScreen::viewCaption()
{
    PatternEditor& patterns = playlistEditor.patternEditor();
    switch (shown) {
    case EditorView::Song: return playlistEditor.caption;
    case EditorView::Pattern: return patterns.caption;
    case EditorView::Instrument: return patterns.instrumentDialog().caption;
    }
    return nullptr;
}

void MainScreen::scrollGrid(std::int32_t columns, std::int32_t rows)
{
    // The instrument view has no grid here, so the arrows' scroll does nothing in it.
    if (shown == EditorView::Song)
        playlistEditor.scrollBy(columns, rows);
    else if (shown == EditorView::Pattern)
        playlistEditor.patternEditor().scrollBy(columns, rows);
}

GridEditor& MainScreen::gridEditor(GridEditorId editor)
{
    if (editor == GridEditorId::Playlist)
        return playlistEditor;
    return playlistEditor.patternEditor();
}
