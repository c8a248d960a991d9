#pragma once
// The editors as the composer shows them: a window element holding the playlist editor (and in
// it the pattern editor) at the application's editor rectangle, below the 18-pixel view
// selector and the 18-pixel control bar, in the application's font (Arial, 11 pixels), with a
// recording host. The strip above the editors is left to the skin's background here.
//
// The headless tests drive it with the stylus and the manual clock; its sample song is the
// picture of the golden images playlist.png, pattern.png and instrument.png, shown the same in
// a real window (gui_editors, under Xvfb) and repainted by the benchmark.
#include "gui/editors/playlist_editor.h"
#include "gui/skin.h"
#include "gui/window_element.h"
#include "platform/draw/font.h"
#include "tests/gui/editors/recording_editor_host.h"

#include <string>

class SongEngine;

class EditorScreen : public WindowElement {
public:
    // The skin must be loaded.
    explicit EditorScreen(SongEngine& engine);

    // The golden images' song (the pattern's second track plays samplePath, a copy of a demo
    // sample named drum.loop.wav in a folder "Samples of the golden screens"), the playlist
    // scrolled by 2 columns and 1 row. A tap on (labelX, patternLabelY) opens pattern 1; there,
    // a tap on (labelX, trackLabelY) opens track 1's instrument.
    void showSample(const std::string& samplePath);
    // Copies the demo's Kick1.wav into folder as "Samples of the golden screens/drum.loop.wav"
    // and returns its path: long enough that the dialog shows only its fixed end.
    static std::string placeSample(const std::string& dataFolder, const std::string& folder);
    static constexpr std::int32_t labelX = 24;
    static constexpr std::int32_t patternLabelY = 54;
    static constexpr std::int32_t trackLabelY = 66;

    // The application's layout: the editors below the view selector and the control bar, 18
    // pixels less at the bottom for each Liveact fader.
    void setRect(const platform::Rect& rect) override;
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;

    SongEngine& engine;
    RecordingEditorHost host;
    PlaylistEditor playlist{host, engine, skin()};
    PatternEditor& patterns;

private:
    platform::Font font;
};
