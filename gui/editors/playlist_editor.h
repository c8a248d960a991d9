#pragma once
// The grid editor of the song view: its rows are the song's patterns, its columns the
// playlist positions, its sequence the song. A filled cell plays its row's pattern at its
// column's position (several patterns may play at one position). Positions are shaded in
// groups of four.
//
// A tap on a pattern's label opens that pattern in the pattern editor, which this editor owns
// and shows over itself (view Pattern). Pressing or dragging along the ruler moves playback;
// holding the ruler opens the loop menu for the column held ("Loop", "Begin Loop", "End
// Loop", "Default"), whose commands set the song's loop markers.
#include "gui/editors/grid_editor.h"
#include "gui/editors/pattern_editor.h"
#include "platform/shell/menu.h"
#include "song/song_watcher.h"

class Song;
class SongEngine;
struct Skin;

// The loop menu's commands, as the application's command messages carry them.
namespace loop_command {
constexpr std::int32_t loop = 40300;
constexpr std::int32_t beginLoop = 40301;
constexpr std::int32_t endLoop = 40302;
constexpr std::int32_t reset = 40303;
constexpr bool contains(std::uint32_t id) { return id >= loop && id <= reset; }
} // namespace loop_command

class PlaylistEditor : public GridEditor, private SongWatcher {
public:
    // skin: the images it and the pattern editor draw with (loaded before init).
    PlaylistEditor(EditorHost& host, SongEngine& engine, Skin& skin);
    ~PlaylistEditor();

    // After the skin is loaded.
    void init();
    PatternEditor& patternEditor() { return patterns; }

    // Goes to a view the way the view selector does: back to the song or the pattern, or on
    // from the song to the last selected pattern and from there to its last selected track.
    void switchView(EditorView target);

    // For itself and the pattern editor.
    void setTool(EditTool tool) override;

    // The pattern editor shares the area.
    void setRect(const platform::Rect& rect) override;
    void closeModal() override;
    void onRowSelected() override;
    // The pattern's name, else "patt N".
    const char* rowLabel(std::int32_t row) override;
    bool setCellOn(std::int32_t row, std::int32_t column, bool on) override;
    bool isCellOn(std::int32_t row, std::int32_t column) override;
    void beginMove() override;
    bool moveCell(std::int32_t fromRow, std::int32_t fromColumn, std::int32_t toRow, std::int32_t toColumn) override;
    // Held on the ruler: the loop menu, just right of the cell held, and its command; elsewhere
    // the base's rename.
    void holdAction(std::int32_t x, std::int32_t y) override;
    // The loop commands, on the column the loop menu was opened for.
    void onCommand(std::int32_t id) override;
    // Copies a pattern (its notes, and its label, the name or else "patt N", with " copy" after
    // it, cut to the name's 31 units) into the lowest-numbered pattern with no notes and no name: in the pattern view
    // the pattern open, which the copy then replaces in the editor; in the song view the
    // pattern of the selected row. The copy's number; -1 when no pattern is free (nothing
    // changes).
    std::int32_t duplicatePattern();
    // "Loop", a separator, "Begin Loop", "End Loop", a separator, "Default".
    const platform::Menu& loopCommandMenu() const { return loopMenu; }

private:
    // The song was given another state (undo, redo): the open pattern's caption and the grid
    // are shown again (the pattern editor shows its own part).
    void songRestored() override;
    float cellValue(std::int32_t row, std::int32_t column);
    // Stores the value; true when the cell changed.
    bool storeCell(std::int32_t row, std::int32_t column, float value);

    SongEngine& engine;
    Song& song;
    PatternEditor patterns;
    platform::Menu loopMenu;
    float moveScratch = 0.0f;
    // The pattern opened last (-1: none yet).
    std::int32_t lastOpened = -1;
    // The playlist column of the last loop menu.
    std::int32_t menuColumn = 0;
};
