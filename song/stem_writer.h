#pragma once
// A song's tracks rendered each into a WAV file of its own (stems), in one pass of the
// sequencer: every block, each track's voice mixes into a buffer of its own
// (PatternPlayer::mixTracks), so that a stem is exactly what the span of the song sounds like
// with only that track playing, and the float stems of a render add up to its mix within
// float rounding. Chunks, fade and encoding are those of the WAV writer, which renders the
// mix (wave_file_writer.h); as there, two threads mix whole chunks while this one records the
// next.
#include "song/song_span.h"
#include "sound/byte_output.h"
#include "sound/wave_encoding.h"

#include <cstdint>
#include <functional>
#include <span>

struct Stem {
    std::uint32_t track = 0;
    // Takes the whole WAV, header first; the caller creates and commits what lies behind it.
    ByteOutput* out = nullptr;
    // After the write: what the stem held, and whether its output took all of it.
    WaveLevels levels;
    bool written = false;
};

// Frames rendered so far of the total.
using RenderProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Renders the span from its start once and writes every stem. False when an output did not
// take all of its stem (the stems not written say which), when the song is too long for a WAV
// file (reported, recoverable) or when the memory could not be had (after the out-of-memory
// report). format sets the chunk and fade lengths, as the writer's format does.
bool writeStems(SongSpan& span, const AudioFormat& format, std::span<Stem> stems, SampleFormat samples, float gain,
                const RenderProgress& progress);
