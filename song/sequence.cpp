/*
 * Default behaviour for sources that play a grid, with the loop bounds and row names they share.
 * Row and column counts live in the grid itself, so each setter reads the other count back from
 * it.
 */
#include "song/sequence.h"

#include "song/utf16.h"

float Sequence::getTempo() { return 0.0f; }

void Sequence::setTempo(float) {}

int Sequence::getPlayingColumn() { return getColumn(); }

void Sequence::setColumnCount(std::uint32_t columns) { getGrid().resize(getRowCount(), columns); }

void Sequence::setRowCount(std::uint32_t rows)
{
    getGrid().resize(rows, getColumnCount());
    // Keeps one name slot per row. Until this has run there are no slots, and setName ignores
    // every row.
    rowNames.assign(rows, std::string());
}

void Sequence::selectRow(int, int) {}

int Sequence::getLoopBegin() { return loopBegin; }

void Sequence::setLoopBegin(int column) { loopBegin = column; }

int Sequence::getLoopEnd() { return loopEnd; }

void Sequence::setLoopEnd(int column) { loopEnd = column; }

const char* Sequence::getName(std::uint32_t row) const
{
    // An empty name is reported as null, the same as a row that does not exist.
    return row < rowNames.size() && !rowNames[row].empty() ? rowNames[row].c_str() : nullptr;
}

void Sequence::setName(std::uint32_t row, const char* text)
{
    if (row >= rowNames.size())
        return;
    // 31 UTF-16 code units are at most 93 bytes of UTF-8. Copied out first: text may be the
    // row's own name.
    char kept[128];
    copyLimitedUtf16(text, nameUnits, kept, sizeof kept);
    rowNames[row] = kept;
}
