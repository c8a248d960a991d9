#include "song/sequence.h"

#include "song/utf16.h"

float Sequence::getTempo() { return 0.0f; }

void Sequence::setTempo(float) {}

int Sequence::getPlayingColumn() { return getColumn(); }

void Sequence::setColumnCount(std::uint32_t columns) { getGrid().resize(getRowCount(), columns); }

void Sequence::setRowCount(std::uint32_t rows)
{
    getGrid().resize(rows, getColumnCount());
    const std::uint64_t bytes = std::uint64_t(rows) * nameSlotBytes;
    rowNames.resize(bytes <= UINT32_MAX ? static_cast<std::uint32_t>(bytes) : 0);
    rowNames.zero();
}

void Sequence::selectRow(int, int) {}

int Sequence::getLoopBegin() { return loopBegin; }

void Sequence::setLoopBegin(int column) { loopBegin = column; }

int Sequence::getLoopEnd() { return loopEnd; }

void Sequence::setLoopEnd(int column) { loopEnd = column; }

char* Sequence::nameSlot(std::uint32_t row) const
{
    if (std::uint64_t(row + 1ull) * nameSlotBytes > rowNames.size())
        return nullptr;
    return rowNames.as<char>() + std::uint64_t(row) * nameSlotBytes;
}

const char* Sequence::getName(std::uint32_t row) const
{
    const char* slot = nameSlot(row);
    return slot && slot[0] ? slot : nullptr;
}

void Sequence::setName(std::uint32_t row, const char* text)
{
    if (char* slot = nameSlot(row))
        copyLimitedUtf16(text, nameUnits, slot, nameSlotBytes);
}
