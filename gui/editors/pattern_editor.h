#pragma once
// The grid editor of one pattern: its rows are the song's tracks (one instrument each), its
// columns the pattern's steps, its sequence the pattern player, whose working pattern is the
// pattern being edited. A stroke fills cells with the new-note template (new_note.h: the
// pitch, volume and length of the note last entered or edited) or clears them; the hand tool
// carries a note along its row. Columns are shaded by beat.
//
// The cursor cell (cursor(), in screen-order rows) is the cell last tapped with the pen, or
// the one a paste or a keyboard note (enterNote) left; the note panel shows it.
//
// Below the grid, the note panel shows the cursor cell and edits it. A tap on a track's label
// opens the instrument dialog over the whole editor (view Instrument) and lets that track
// sound alone; closing it returns to the pattern (view Pattern). A right-click on a track's
// label opens the track's menu (track_menu.h): Rename, Mute, Solo, Pan. A muted track's label
// has a red stripe, a soloed one's a yellow stripe, and the name of every track that does
// not sound is grey.
//
// The playlist editor owns this editor and opens it over itself for one pattern.
#include "gui/editors/grid_editor.h"
#include "gui/editors/instrument_dialog.h"
#include "gui/editors/new_note.h"
#include "gui/editors/note_info_panel.h"
#include "platform/shell/menu.h"
#include "song/song_watcher.h"
#include "sound/note_cell.h"

class PatternPlayer;
class SongEngine;
struct Skin;

class PatternEditor : public GridEditor, private SongWatcher {
public:
    // skin: the images it and its panel and dialog draw with.
    PatternEditor(EditorHost& host, SongEngine& engine, Skin& skin);
    ~PatternEditor();

    // After the skin is loaded (the note panel's controls and height).
    void init();
    // The caption shown by the view selector while the pattern is open (a copy is kept).
    void setCaption(const char* text);
    // Shows the cursor cell of the pattern now in the working pattern in the note panel.
    void showCursorCell();

    // The note a new note copies (pitch, volume, length).
    const NoteCell& newNote() const { return newNoteTemplate.note(); }
    // Makes a note the one new notes copy (a cell without a note changes nothing).
    void rememberNote(const NoteCell& note) { newNoteTemplate.remember(note); }
    // A note entered from outside the grid (a keyboard note) at (column, row), screen-order
    // row, both inside the grid: the cell takes it, new notes copy it, the cursor moves there
    // and the song is marked modified when the cell changed. True when it changed.
    bool enterNote(std::int32_t column, std::int32_t row, const NoteCell& note);

    NoteInfoPanel& notePanel() { return panel; }
    InstrumentDialog& instrumentDialog() { return dialog; }

    // The whole area, note panel included.
    const platform::Rect& getRect() const override { return fullRect; }
    void setRect(const platform::Rect& rect) override;
    void closeModal() override;
    void onRowSelected() override;
    // The track's name, else its sample's name, else "smp N".
    const char* rowLabel(std::int32_t row) override;
    void setCursor(std::int32_t column, std::int32_t row) override;
    // Filling stores the new-note template and leaves a note that is there as it is.
    bool setCellOn(std::int32_t row, std::int32_t column, bool on) override;
    bool isCellOn(std::int32_t row, std::int32_t column) override;
    void beginMove() override;
    bool moveCell(std::int32_t fromRow, std::int32_t fromColumn, std::int32_t toRow, std::int32_t toColumn) override;
    // The steps of one beat.
    std::int32_t groupSize() override;
    // Over a track's label: the track's menu; elsewhere as the grid editor does.
    void rightClickAction(std::int32_t x, std::int32_t y) override;
    RowLook rowLook(std::int32_t row) override;

    // The track menu's items on a row (screen order), as the menu does them: each that changes
    // the song marks it modified once. A pan item's id is track_menu::panFirst + its place.
    void trackMenuCommand(std::int32_t row, std::uint32_t id);
    void setTrackMuted(std::int32_t row, bool on);
    void setTrackSoloed(std::int32_t row, bool on);
    void setTrackPan(std::int32_t row, float pan);
    // The track menu, its checks as the last right-click set them.
    const platform::Menu& trackMenu() const { return rowMenu; }

    // Moves the notes of the selection (else of the cursor cell) by semitones, each kept
    // within C1 ... B8; true when a note changed (the host is told).
    bool transpose(std::int32_t semitones);

protected:
    GridClip::Kind clipKind() const override { return GridClip::Kind::Notes; }
    void copyClipCell(GridClip& clip, std::int32_t row, std::int32_t column) override;
    bool storeClipCell(const GridClip& clip, std::int32_t index, std::int32_t row, std::int32_t column) override;
    void showCursorNote() override { showCursorCell(); }
    // A note below 100 % volume is filled that much of its height, from the bottom; a note off
    // the sample's own pitch has a dark corner, top right when higher, bottom right when lower.
    void drawCellMarks(platform::DeviceContext& dc, std::int32_t row, std::int32_t column,
                       const platform::Rect& box) override;

private:
    // The song was given another state (undo, redo): the open instrument's caption, sample and
    // volume, the cursor cell and the grid are shown again.
    void songRestored() override;
    void noteChanged();
    // Every track label again (a solo changes how the others look).
    void invalidateLabels();
    NoteCell noteAt(std::int32_t row, std::int32_t column) const;
    // Stores the note; true when the cell changed.
    bool storeNote(std::int32_t row, std::int32_t column, const NoteCell& note);

    SongEngine& engine;
    PatternPlayer& player;
    InstrumentDialog dialog;
    NoteInfoPanel panel;
    platform::Rect fullRect;
    NoteCell moveScratch = emptyNoteCell;
    NewNoteTemplate newNoteTemplate;
    TextBuffer<64> captionText;
    platform::Menu rowMenu;
};
