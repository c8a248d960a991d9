#pragma once
// What an exported song must contain, computed from the program's documented arithmetic
// (step timing, sample scaling, note lengths, the cut tail, the export's clipping and fade),
// written down here on its own, without any of the engine's code, so that the end-to-end tests
// check the engine against it.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace arithmetic {

struct Timing {
    int rate;
    int steps;
    double stepLength;   // frames per step
    int L;               // stepLength truncated
    int cycle;           // L × steps: where the player's position wraps
    int patternLength;   // steps × stepLength truncated: one playlist position of the song
    int exportChunk;     // frames the WAV export renders at a time
    int fade;            // frames of the export's fade-out
    float stepRate;      // steps per minute, for note lengths
};

Timing timing(int rate, float tempo, int steps, int beats);

// A 16-bit sample value as the loader stores it.
float loaded(std::int16_t value);

// The frames a note of length (1/256 steps) may last.
int noteFrames(const Timing& t, int length);

// The frames of the export at which each (playlist position, step) starts, for a song of
// `positions` playlist positions played from the start without loop markers: the sequencer's
// walk over the steps of each export chunk, with its wrap to the next position. The export
// lasts a little longer than the positions' steps, so the first steps of position 0 start
// again before its end.
using Onsets = std::map<std::pair<int, int>, std::vector<std::int64_t>>;
Onsets onsets(const Timing& t, int positions);

// The export of a mix: clipped, faded over the last t.fade frames, truncated to 16 bits.
std::vector<std::int16_t> exported(const Timing& t, const std::vector<float>& mix, int channels);

} // namespace arithmetic
