/*
 * Edits the notes of the player's working pattern on a grid, turning each screen row into a track
 * with dataRow before touching song data. Strokes, moves, pastes, transposition and note panel
 * edits end in storeNote, whose answer tells the caller whether the song really changed; noteAt is
 * the matching read. Moving the cursor fills the note panel, and a change in the panel flows back
 * through noteChanged into both the template and the cell. The instrument dialog is a modal child:
 * onRowSelected sets the view and the player's selected row before opening it, and closeModal
 * takes both back.
 */
#include "gui/editors/pattern_editor.h"

#include "gui/editors/note_values.h"
#include "gui/editors/track_menu.h"
#include "gui/skin.h"
#include "gui/window_element.h"
#include "platform/draw/device_context.h"
#include "platform/shell/menu.h"
#include "platform/shell/menu_tracker.h"
#include "platform/window.h"
#include "song/song_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Compares bits, not values, so even 0.0 and -0.0 count as different. Code that should give "the
// same note" therefore has to arrive at exactly the same floating-point result.
bool sameCell(const NoteCell& a, const NoteCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

PatternEditor::PatternEditor(EditorHost& editorHost, SongEngine& songEngine, Skin& skin)
    : GridEditor(editorHost, songEngine.player(), skin.patternCells, skin.background), engine(songEngine),
      player(songEngine.player()), dialog(editorHost, *this, skin), panel(skin)
{
    dialog.setFlags(dialog.flags().with(ElementFlag::Exclusive));
    panel.onNoteChanged = [this] { noteChanged(); };
    addChild(panel);
    // Menu ids are the Item values themselves, while the Pan row becomes a submenu with ids
    // counting up from panFirst in table order. trackMenuCommand relies on that order to get back
    // from an id to a place.
    for (const track_menu::Row& item : track_menu::rows) {
        if (item.item != track_menu::Item::Pan) {
            rowMenu.append(static_cast<std::uint32_t>(item.item), item.label);
            continue;
        }
        platform::Menu& places = rowMenu.appendSubmenu(item.label);
        for (std::uint32_t k = 0; k < std::size(track_menu::panPlaces); ++k)
            places.append(track_menu::panFirst + k, track_menu::panPlaces[k].label);
    }
    // Registered last because songRestored uses the dialog and the panel, which are set up by now.
    engine.watch(*this);
}

PatternEditor::~PatternEditor() { engine.unwatch(*this); }

void PatternEditor::init() { panel.init(); }

void PatternEditor::setCaption(const char* text)
{
    captionText.assign(text ? text : "");
    // Points at the editor's own copy, so the caller's string need not outlive the call.
    caption = captionText.str();
}

// The panel keeps its height and sits at the bottom; the grid gives up that height only while the
// panel is visible. With r.h 600 and a panel of 100, the grid is 500 high, or 600 while the panel
// is hidden.
void PatternEditor::setRect(const platform::Rect& r)
{
    dialog.setRect(r);
    const std::int32_t p = panel.getRect().h;
    panel.setRect({r.x, r.y + r.h - p, r.w, p});
    // Kept whole because getRect returns it and setCursor lays the editor out again from it once
    // the panel appears.
    fullRect = r;
    platform::Rect gridRect = r;
    if (panel.isVisible())
        gridRect.h -= p;
    GridEditor::setRect(gridRect);
}

void PatternEditor::closeModal()
{
    // Tested before the base class closes the child, while modalChild still names the dialog. The
    // -1 below undoes the row selection made by onRowSelected.
    if (modalChild() == &dialog) {
        host.setView(EditorView::Pattern);
        host.invalidateApplication();
        player.selectRow(-1, 0);
    }
    GridEditor::closeModal();
}

void PatternEditor::onRowSelected()
{
    const std::int32_t track = dataRow(selectedRow());
    if (track < 0 || static_cast<std::uint32_t>(track) >= SongEngine::trackCount)
        return;
    host.setView(EditorView::Instrument);
    player.selectRow(track, 0);
    dialog.setCaption(rowLabel(selectedRow()));
    dialog.setVoice(&engine.instrument(static_cast<std::uint32_t>(track)));
    openModal(dialog);
    host.invalidateApplication();
}

const char* PatternEditor::rowLabel(std::int32_t row)
{
    const std::int32_t track = dataRow(row);
    if (track < 0 || static_cast<std::uint32_t>(track) >= SongEngine::trackCount)
        return nullptr;
    const char* name = player.getName(static_cast<std::uint32_t>(track));
    if (name && *name)
        return name;
    const char* sampleName = engine.instrument(static_cast<std::uint32_t>(track)).sample().getDisplayName();
    if (sampleName && *sampleName)
        return sampleName;
    // All unnamed rows share this one buffer, so a returned label holds only until the next such
    // row is asked for. The number is the screen row plus one, not the track: row 2 reads "smp 3"
    // whatever track it shows.
    labelText.clear();
    labelText << "smp ";
    labelText.appendNumber(row + 1);
    return labelText.str();
}

void PatternEditor::setCursor(std::int32_t column, std::int32_t row)
{
    GridEditor::setCursor(column, row);
    // The first cursor placement reveals the panel, and the layout has to run again so that the
    // grid makes room for it.
    if (!panel.isVisible()) {
        panel.setVisible(true);
        setRect(fullRect);
    }
    panel.setFromCell(noteAt(row, column));
    panel.invalidate(panel.getRect());
}

void PatternEditor::showCursorCell() { setCursor(cursor().column, cursor().row); }

void PatternEditor::songRestored()
{
    if (host.view() == EditorView::Instrument)
        dialog.songRestored(rowLabel(selectedRow()));
    showCursorCell();
    invalidate(getRect());
}

NoteCell PatternEditor::noteAt(std::int32_t row, std::int32_t column) const
{
    // Starts empty, so a row without a track or a negative column reads as a cell without a note
    // instead of failing.
    NoteCell note = emptyNoteCell;
    const std::int32_t track = dataRow(row);
    if (track >= 0 && column >= 0)
        player.pattern().getNote(static_cast<std::uint32_t>(track), static_cast<std::uint32_t>(column), note);
    return note;
}

// False covers a place outside the pattern as well as a cell that already holds this very note.
// Repainting and marking the song modified are left to the caller, which lets a change to many
// cells be reported once.
bool PatternEditor::storeNote(std::int32_t row, std::int32_t column, const NoteCell& note)
{
    const std::int32_t track = dataRow(row);
    if (track < 0 || column < 0 || column >= columnCount() || sameCell(noteAt(row, column), note))
        return false;
    player.pattern().setNote(static_cast<std::uint32_t>(track), static_cast<std::uint32_t>(column), note);
    return true;
}

bool PatternEditor::setCellOn(std::int32_t row, std::int32_t column, bool on)
{
    if (on && isCellOn(row, column))
        return false;
    return storeNote(row, column, on ? newNoteTemplate.note() : emptyNoteCell);
}

bool PatternEditor::isCellOn(std::int32_t row, std::int32_t column) { return noteAt(row, column).holdsNote(); }

void PatternEditor::beginMove() { moveScratch = emptyNoteCell; }

// Carries a note one step and puts back what it covered; moveScratch holds the covered note
// between steps. With A, B and an empty cell in columns 0 to 2, moving 0 to 1 leaves empty, A and
// keeps B; moving 1 to 2 then restores B in column 1 and puts A in column 2. Both cells must be
// read before they are overwritten, and beginMove must empty the scratch before each new carry.
bool PatternEditor::moveCell(std::int32_t fromRow, std::int32_t fromColumn, std::int32_t toRow, std::int32_t toColumn)
{
    const NoteCell moving = noteAt(fromRow, fromColumn);
    bool changed = storeNote(fromRow, fromColumn, moveScratch);
    moveScratch = noteAt(toRow, toColumn);
    changed |= storeNote(toRow, toColumn, moving);
    return changed;
}

std::int32_t PatternEditor::groupSize()
{
    const std::int32_t beats = player.getBeatsPerPattern();
    // 64 columns in 4 beats give groups of 16. A beat count of zero, or one larger than the column
    // count, gives 1, so users of the group size never divide by zero.
    return beats > 0 ? std::max(columnCount() / beats, 1) : 1;
}

// The note panel changed the note under the cursor.
void PatternEditor::noteChanged()
{
    // An empty cell shows in the panel as a negative volume; without this return, touching the
    // panel there would write a cell without a note.
    if (!panel.values().holdsNote())
        return;
    const Cell c = cursor();
    newNoteTemplate.remember(panel.toCell());
    if (storeNote(c.row, c.column, panel.toCell())) {
        invalidateCell(c.column, c.row);
        host.markModified();
    }
}

void PatternEditor::rightClickAction(std::int32_t x, std::int32_t y)
{
    const std::int32_t row = labelRowAt(x, y);
    WindowElement* frame = getWindow();
    if (row < 0 || modalChild() || !frame || !frame->nativeWindow()) {
        GridEditor::rightClickAction(x, y);
        return;
    }
    const auto track = static_cast<std::uint32_t>(dataRow(row));
    platform::Menu& menu = rowMenu;
    // Checks are set afresh before each showing, since pan, mute and solo can change between
    // clicks. Pan is matched exactly, so a value equal to none of the places leaves them all
    // unchecked.
    for (std::uint32_t k = 0; k < std::size(track_menu::panPlaces); ++k)
        menu.check(track_menu::panFirst + k, engine.instrument(track).getPan() == track_menu::panPlaces[k].pan);
    menu.check(static_cast<std::uint32_t>(track_menu::Item::Mute), player.isMuted(track));
    menu.check(static_cast<std::uint32_t>(track_menu::Item::Solo), player.isSoloed(track));
    // Just right of the label, at the row.
    const platform::Rect label = cellRect(firstColumn(), row);
    if (const std::uint32_t id = platform::trackPopupMenu(*frame->nativeWindow(), menu, label.x, label.y)) {
        // Rename goes to holdAction with the point of the click, as trackMenuCommand has no branch
        // for it. An id of 0 runs nothing.
        if (id == static_cast<std::uint32_t>(track_menu::Item::Rename))
            holdAction(x, y);
        else
            trackMenuCommand(row, id);
    }
}

// The lower bound on a pan id is tested before the subtraction, because an unsigned id below
// panFirst would wrap round to a huge index. An id of panFirst + 2 picks place 2; an unknown id
// does nothing.
void PatternEditor::trackMenuCommand(std::int32_t row, std::uint32_t id)
{
    const std::int32_t track = dataRow(row);
    if (track < 0)
        return;
    const auto t = static_cast<std::uint32_t>(track);
    if (id == static_cast<std::uint32_t>(track_menu::Item::Mute))
        setTrackMuted(row, !player.isMuted(t));
    else if (id == static_cast<std::uint32_t>(track_menu::Item::Solo))
        setTrackSoloed(row, !player.isSoloed(t));
    else if (id >= track_menu::panFirst && id - track_menu::panFirst < std::size(track_menu::panPlaces))
        setTrackPan(row, track_menu::panPlaces[id - track_menu::panFirst].pan);
}

void PatternEditor::setTrackMuted(std::int32_t row, bool on)
{
    const std::int32_t track = dataRow(row);
    if (track < 0 || player.isMuted(static_cast<std::uint32_t>(track)) == on)
        return;
    player.setMuted(static_cast<std::uint32_t>(track), on);
    invalidateLabels();
    host.markModified();
}

void PatternEditor::setTrackSoloed(std::int32_t row, bool on)
{
    const std::int32_t track = dataRow(row);
    if (track < 0 || player.isSoloed(static_cast<std::uint32_t>(track)) == on)
        return;
    player.setSoloed(static_cast<std::uint32_t>(track), on);
    invalidateLabels();
    host.markModified();
}

void PatternEditor::setTrackPan(std::int32_t row, float pan)
{
    const std::int32_t track = dataRow(row);
    if (track < 0)
        return;
    Instrument& instrument = engine.instrument(static_cast<std::uint32_t>(track));
    // Asks the instrument before and after, so the value it really holds decides whether the song
    // changed, not the argument.
    const float before = instrument.getPan();
    instrument.setPan(pan);
    if (instrument.getPan() != before)
        host.markModified();
}

GridEditor::RowLook PatternEditor::rowLook(std::int32_t row)
{
    const std::int32_t track = dataRow(row);
    if (track < 0)
        return RowLook::Plain;
    const auto t = static_cast<std::uint32_t>(track);
    // Mute is asked first: a track both muted and soloed looks muted.
    if (player.isMuted(t))
        return RowLook::Muted;
    if (player.isSoloed(t))
        return RowLook::Soloed;
    return player.trackSounds(t) ? RowLook::Plain : RowLook::Silenced;
}

void PatternEditor::invalidateLabels()
{
    // The base class's rectangle is the grid alone; this class's getRect would take in the note
    // panel too.
    const platform::Rect& r = GridEditor::getRect();
    invalidate({r.x, r.y, layout().headerWidth, r.h});
}

bool PatternEditor::enterNote(std::int32_t column, std::int32_t row, const NoteCell& note)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    // Remembered even when the cell already holds the same note, so the next new note copies the
    // one just played.
    newNoteTemplate.remember(note);
    const bool changed = storeNote(row, column, note);
    invalidateCell(column, row);
    // Has to follow storeNote, because the panel reads the cell again from the pattern.
    setCursor(column, row);
    if (changed)
        host.markModified();
    return changed;
}

void PatternEditor::copyClipCell(GridClip& clip, std::int32_t row, std::int32_t column)
{
    // Empty cells are appended too, which keeps a cell's index in step with its place in the
    // copied block; pasting one clears its target.
    clip.notes.push_back(noteAt(row, column));
}

bool PatternEditor::storeClipCell(const GridClip& clip, std::int32_t index, std::int32_t row, std::int32_t column)
{
    if (index < 0 || static_cast<std::size_t>(index) >= clip.notes.size())
        return false;
    return storeNote(row, column, clip.notes[static_cast<std::size_t>(index)]);
}

namespace {
// C1 and B8: the note panel's eight octaves, as pitches of the sample's own (C5 is 1.0).
constexpr std::int32_t highestSemitone = NoteValues::octaves * NoteValues::semitones - 1;

// Goes through noteCellOf so that the result matches the panel's bit for bit, as sameCell demands.
// Semitone 48 is note 0 of octave 4, giving 16 / 16 = 1.0.
float pitchOfSemitone(std::int32_t m)
{
    NoteValues v;
    v.note = m % NoteValues::semitones;
    v.octave = m / NoteValues::semitones;
    return noteCellOf(v).pitch;
}

// The pitch moved by semitones and kept on the keyboard. A pitch on a semitone (all the note
// panel sets) lands on the note panel's own value for the new one, so that moving up and down
// again gives the very same note.
float transposed(float pitch, std::int32_t semitones)
{
    // Pitch 1.0 gives 12 * log2(16) = 48; up 12 semitones is 60, which is pitch 2.0. The tolerance
    // below absorbs float rounding. A pitch of 0 gives minus infinity, fails the tolerance test as
    // NaN, and ends on semitone 0 through the clamp.
    const double m = 12.0 * std::log2(16.0 * static_cast<double>(pitch));
    const double whole = std::round(m);
    if (std::abs(m - whole) < 1e-3)
        return pitchOfSemitone(std::clamp(static_cast<std::int32_t>(whole) + semitones, 0, highestSemitone));
    const double moved = std::clamp(m + semitones, 0.0, static_cast<double>(highestSemitone));
    if (moved <= 0.0)
        return pitchOfSemitone(0);
    if (moved >= highestSemitone)
        return pitchOfSemitone(highestSemitone);
    return static_cast<float>(std::exp2(moved / 12.0) / 16.0);
}
} // namespace

bool PatternEditor::transpose(std::int32_t semitones)
{
    CellRange range = selection();
    if (range.empty())
        range = {cursor().column, cursor().row, cursor().column, cursor().row};
    bool changed = false;
    for (std::int32_t row = range.firstRow; row <= range.lastRow; ++row)
        for (std::int32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            NoteCell note = noteAt(row, column);
            if (!note.holdsNote())
                continue;
            // Each note is clamped by itself, so intervals can shrink at the ends: semitones 90
            // and 95 moved up by 7 both land on 95. A note already at the end comes back unchanged
            // and is not counted.
            note.pitch = transposed(note.pitch, semitones);
            if (storeNote(row, column, note)) {
                changed = true;
                invalidateCell(column, row);
            }
        }
    if (changed) {
        showCursorCell();
        host.markModified();
    }
    return changed;
}

void PatternEditor::drawCellMarks(platform::DeviceContext& dc, std::int32_t row, std::int32_t column,
                                  const platform::Rect& box)
{
    const NoteCell note = noteAt(row, column);
    if (!note.holdsNote())
        return;
    CellImage& image = cellImage();
    const std::int32_t cw = image.cellWidth();
    const std::int32_t group = std::max(groupSize(), 1);
    const std::int32_t filled = grid_cell::index(column, group, true, row) * cw;
    const std::int32_t empty = grid_cell::index(column, group, false, row) * cw;
    if (note.volume < 1.0f) {
        // The note's rows: where its image differs from the empty cell's.
        const platform::Surface& pixels = image.image.surface();
        std::int32_t top = -1;
        std::int32_t bottom = -1;
        for (std::int32_t y = 0; y < box.h && y < image.cellHeight(); ++y)
            for (std::int32_t x = 0; x < cw; ++x)
                if (pixels.pixel(filled + x, y) != pixels.pixel(empty + x, y)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
        if (top >= 0) {
            // The volume is shown by painting the empty cell over the note's upper part. With top
            // 2, bottom 13 and volume 0.5, the height is 12, 6 rows are kept and cut is 8, so rows
            // 0 to 7 are covered and 8 to 13 stay.
            const std::int32_t height = bottom - top + 1;
            // At least one row for a note of any volume, so that a silent note still shows.
            const std::int32_t kept = std::max(1, static_cast<std::int32_t>(std::lround(std::max(note.volume, 0.0f) * height)));
            const std::int32_t cut = top + height - std::min(kept, height);
            image.image.blit(dc, empty, 0, box.w, cut, box.x, box.y);
        }
    }
    if (note.pitch != 1.0f) {
        // A wedge of 4, 3, 2 and 1 pixels into the corner.
        const bool higher = note.pitch > 1.0f;
        const std::int32_t right = box.x + std::min(box.w, cw - 1);
        // Each row starts one pixel further right and is one shorter, so the right edge stays
        // straight. The lower wedge grows upwards from the last row but one.
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t y = higher ? box.y + k : box.y + box.h - 2 - k;
            dc.fillRect({right - 4 + k, y, 4 - k, 1}, platform::stock::blackBrush);
        }
    }
}
