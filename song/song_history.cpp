/*
 * Keeps a song's states in a deque with an index for the current one, which undo and redo move.
 * States enter through add() and leave through the two drop methods; all three call count(), so
 * the byte total and the per-part user counts follow the deque. A commit cuts off the redo states,
 * appends, then trims the oldest until both limits hold.
 */
#include "song/song_history.h"

#include <unordered_set>
#include <utility>

void SongHistory::reset(SongState state, bool isSaved)
{
    while (!states.empty())
        dropBack();
    add(std::move(state));
    position = 0;
    saved = 0;
    hasSaved = isSaved;
}

bool SongHistory::commit(SongState state)
{
    if (states.empty()) {
        reset(std::move(state), false);
        return false;
    }
    if (state == states[position])
        return false;
    while (canRedo())
        dropBack();
    add(std::move(state));
    position = states.size() - 1;
    // The current state is the newest here, so trimming stops before it. With a limit of 500
    // steps, 502 states make 501 steps and one is dropped.
    while (position > 0 && (steps() > limit.steps || bytes() > limit.bytes))
        dropFront();
    return true;
}

std::size_t SongHistory::bytes() const
{
    if (states.empty())
        return 0;
    const SongState& now = states[position];
    std::size_t own = now.ownBytes();
    // A part used twice within the current state is in totalBytes once, so it must be subtracted
    // once.
    std::unordered_set<const void*> seen;
    now.forEachPart([&](const void* part, std::size_t size) {
        if (seen.insert(part).second)
            own += size;
    });
    return totalBytes - own;
}

const SongState* SongHistory::undo()
{
    if (!canUndo())
        return nullptr;
    return &states[--position];
}

const SongState* SongHistory::redo()
{
    if (!canRedo())
        return nullptr;
    return &states[++position];
}

void SongHistory::markSaved()
{
    saved = position;
    hasSaved = !states.empty();
}

void SongHistory::add(SongState state)
{
    states.push_back(std::move(state));
    // Counted after the move, so ownBytes() sees the same capacities as when the state is dropped.
    count(states.back(), +1);
}

void SongHistory::dropFront()
{
    count(states.front(), -1);
    states.pop_front();
    // Both indices shift with the front; position must be above 0 here.
    --position;
    if (hasSaved && saved == 0)
        hasSaved = false;
    else if (hasSaved)
        --saved;
}

void SongHistory::dropBack()
{
    if (hasSaved && saved == states.size() - 1)
        hasSaved = false;
    count(states.back(), -1);
    states.pop_back();
}

void SongHistory::count(const SongState& state, int direction)
{
    if (direction > 0)
        totalBytes += state.ownBytes();
    else
        totalBytes -= state.ownBytes();
    state.forEachPart([&](const void* part, std::size_t size) {
        std::size_t& n = users[part];
        if (direction > 0) {
            if (n++ == 0)
                totalBytes += size;
        } else if (--n == 0) {
            totalBytes -= size;
            users.erase(part);
        }
    });
}
