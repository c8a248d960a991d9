/*
 * Plays either one selected pattern or the whole playlist through the player's single working
 * pattern. While selectedPattern is negative, onWrap merges the patterns set in the next playlist
 * column into the working pattern, one track per call, and a call with -1 then makes the step to
 * that column final. Code that jumps to a column therefore sets playlistPosition one lower before
 * reloadAllTracks.
 */
#include "song/song.h"

#include "core/error_report.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// Frame counts are computed in 64 bits and limited here, so a very long song reports INT_MAX
// instead of a wrapped, negative value.
int saturated(std::int64_t frames)
{
    return static_cast<int>(std::clamp<std::int64_t>(frames, INT_MIN, INT_MAX));
}

} // namespace

Song::Song()
{
    loopBegin = 0;
    loopEnd = 1;
}

void Song::setPatternCount(std::uint32_t count)
{
    Sequence::setRowCount(count);
    patterns.clear();
    patterns.resize(count);
    NoteGrid& working = player.pattern();
    for (std::unique_ptr<NoteGrid>& pattern : patterns) {
        pattern.reset(new (std::nothrow) NoteGrid);
        // A pattern that cannot be had stays missing; playing and editing skip it.
        if (!pattern) {
            ReportOutOfMemory();
            // The slot stays in place as null, so pattern indexes still match playlist rows.
            continue;
        }
        pattern->resize(working.getRows(), working.getColumns());
    }
}

NoteGrid* Song::getPattern(std::uint32_t index) const
{
    return index < patterns.size() ? patterns[index].get() : nullptr;
}

void Song::setStepsPerPattern(std::uint32_t steps)
{
    // The working pattern and the stored ones must have the same number of steps, because onWrap
    // walks the stored ones by the working pattern's count.
    NoteGrid& working = player.pattern();
    working.resize(working.getRows(), steps);
    for (std::uint32_t i = 0; i < getPatternCount(); ++i)
        if (NoteGrid* pattern = getPattern(i))
            pattern->resize(pattern->getRows(), steps);
}

int Song::getLoopEnd() { return loopEnd >= 0 ? loopEnd : playlist.lastUsedColumn(); }

void Song::setPlayedRange(int first, int last)
{
    rangeFirst = first;
    // A negative first turns the range off.
    rangeLast = first >= 0 ? last : -1;
}

std::int32_t Song::nextPlaylistPosition()
{
    const std::int32_t current = playlistPosition;
    // A played range runs straight on, with no loop or return to the start.
    if (rangeFirst >= 0)
        return current < INT32_MAX ? current + 1 : current;
    // Tested before the last used column, so the loop wins when both are the same. With a loop
    // from 2 to 5 and last used column 8, 5 goes to 2, while 8 goes to 0.
    if (current == getLoopEnd())
        return getLoopBegin();
    if (current == playlist.lastUsedColumn())
        return 0;
    return current < INT32_MAX ? current + 1 : 0;
}

void Song::onWrap(int track)
{
    if (selectedPattern >= 0)
        return;
    // Each track call steps forward to find its column and steps back before returning, so the
    // next track finds the same one. After a loop jump to column 4 the position is left at 3, from
    // which the next track reaches 4 again.
    playlistPosition = nextPlaylistPosition();
    if (track < 0)
        return;
    const auto row = static_cast<std::uint32_t>(track);
    const auto column = static_cast<std::uint32_t>(playlistPosition);
    NoteGrid& working = player.pattern();
    const std::uint32_t steps = working.getColumns();
    // Cleared first, since the merge below writes only cells that hold a note and would leave the
    // previous column's notes in the others.
    for (std::uint32_t s = 0; s < steps; ++s)
        working.setNote(row, s, emptyNoteCell);
    // Outside the played range the track stays empty, so it is silent there.
    if (rangeFirst >= 0 && (playlistPosition < rangeFirst || playlistPosition > rangeLast)) {
        --playlistPosition;
        return;
    }
    // Patterns in order, so that a later pattern overrides an earlier one in the same cell.
    for (std::uint32_t j = 0; j < getPatternCount(); ++j) {
        const NoteGrid* pattern = getPattern(j);
        if (!pattern || playlist.getCell(j, column) <= 0.0f)
            continue;
        for (std::uint32_t s = 0; s < steps; ++s) {
            NoteCell note;
            pattern->getNote(row, s, note);
            if (note.holdsNote())
                working.setNote(row, s, note);
        }
    }
    --playlistPosition;
}

void Song::reloadAllTracks()
{
    const auto tracks = static_cast<int>(player.pattern().getRows());
    for (int t = 0; t < tracks; ++t)
        onWrap(t);
    // Must come last: it keeps the step that the track calls above each took back.
    onWrap(-1);
}

bool Song::setState(PlayState state)
{
    if (player.getState() != PlayState::Playing && state == PlayState::Playing) {
        --playlistPosition;
        reloadAllTracks();
    }
    return player.setState(state);
}

void Song::setColumn(int position)
{
    playlistPosition = position - 1;
    player.moveTo(0);
    reloadAllTracks();
}

int Song::getLength() { return saturated(lengthFrames()); }

std::int64_t Song::lengthFrames()
{
    if (selectedPattern >= 0)
        return player.getLength();
    // Columns count from 0, so last used column 3 means four pattern lengths. An empty playlist
    // still counts as one.
    return std::int64_t(player.getLength()) * (std::int64_t(playlist.lastUsedColumn()) + 1);
}

int Song::getPosition()
{
    if (selectedPattern >= 0)
        return player.getPosition();
    // The start of the current column, without the frames already played in it.
    return saturated(std::int64_t(player.getLength()) * playlistPosition);
}

int Song::setPosition(int frame)
{
    if (selectedPattern >= 0)
        return player.setPosition(frame);
    // A negative frame (the position before the first reload) counts as the start.
    const std::int64_t frames = std::max(frame, 0);
    const std::int64_t patternLength = player.getLength();
    // With patterns of 1000 frames, frame 2500 gives column 2 here and frame 500 within the
    // pattern below. The tracks are reloaded only when the column changes.
    const std::int64_t target = patternLength > 0 ? frames / patternLength : 0;
    if (target != playlistPosition) {
        playlistPosition = static_cast<std::int32_t>(target - 1);
        reloadAllTracks();
    }
    player.moveTo(static_cast<std::uint32_t>(patternLength > 0 ? frames % patternLength : 0));
    return 0;
}

void Song::storeEditedPattern()
{
    if (NoteGrid* edited = selectedPattern >= 0 ? getPattern(static_cast<std::uint32_t>(selectedPattern)) : nullptr)
        edited->copyFrom(player.pattern());
}

void Song::selectRow(int row, int)
{
    const bool keepPosition = player.getLiveact();
    if (row == -1) {
        // The order matters: storing needs the old selectedPattern, and onWrap loads nothing until
        // it is negative. From position -1 the reload then steps to column 0.
        storeEditedPattern();
        selectedPattern = -1;
        playlistPosition = -1;
        reloadAllTracks();
        if (!keepPosition)
            player.moveTo(0);
        return;
    }
    const NoteGrid* pattern = row >= 0 ? getPattern(static_cast<std::uint32_t>(row)) : nullptr;
    if (!pattern)
        return;
    selectedPattern = row;
    if (!keepPosition)
        player.moveTo(0);
    // The player works on a copy; storeEditedPattern brings changes back to the stored pattern.
    player.pattern().copyFrom(*pattern);
}
