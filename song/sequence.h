#pragma once
// A sound source that plays a grid: the pattern player (tracks against steps) or the song
// (patterns against playlist positions). The editors work on either through these operations
// without knowing which one they hold.
#include "song/grid.h"
#include "sound/sound_source.h"

#include <cstdint>
#include <string>
#include <vector>

class Sequence : public SoundSource {
public:
    // A row name holds at most 31 UTF-16 code units, as the song file counts them.
    static constexpr std::uint32_t nameUnits = 31;

    virtual float getTempo();
    virtual void setTempo(float bpm);
    virtual Grid& getGrid() = 0;
    virtual void setColumn(int column) = 0;
    virtual int getColumn() = 0;
    // The column to show as playing, which may run ahead of getColumn between two blocks.
    virtual int getPlayingColumn();
    virtual void setColumnCount(std::uint32_t columns);
    // Resizes the grid to the new row count; every row name is cleared.
    virtual void setRowCount(std::uint32_t rows);
    virtual void selectRow(int row, int mode);
    virtual int getLoopBegin();
    virtual void setLoopBegin(int column);
    virtual int getLoopEnd();
    // -1: no loop end set.
    virtual void setLoopEnd(int column);
    // The loop end as set (-1: none), where getLoopEnd may give a column standing in for it.
    int loopEndMarker() const { return loopEnd; }

    // Null for a row without a name (or outside the grid); valid until the row's name changes.
    const char* getName(std::uint32_t row) const;
    // Keeps the first 31 UTF-16 code units of text; null makes the name empty.
    void setName(std::uint32_t row, const char* text);
    std::uint32_t getColumnCount() { return getGrid().getColumns(); }
    std::uint32_t getRowCount() { return getGrid().getRows(); }

protected:
    Sequence() = default;
    ~Sequence() = default;

    std::int32_t loopBegin = -1;
    std::int32_t loopEnd = -1;

private:
    // One per row; empty: no name.
    std::vector<std::string> rowNames;
};
