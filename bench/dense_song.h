#pragma once
// The dense song the render benchmarks play: every one of the 40 tracks retriggers its own
// 0.5 s sample on every step, at a random pitch between half and double speed, for 184 s at
// 44100 Hz (150 BPM, 40 steps of 0.1 s per pattern, 46 playlist positions over 40 patterns).
// The same notes and samples are written as a Velotune song and as an Impulse Tracker module,
// so that both renderers play the same music.
//
// A pitch is a semitone offset (-12 ... 11) on the track's detuned base rate, so that the
// module can name it as a note and the song as the same ratio.
#include <cstdint>
#include <string>
#include <vector>

class SongEngine;

struct DenseSong {
    static constexpr int tracks = 40;
    static constexpr int patterns = 40;
    static constexpr int steps = 40;
    static constexpr int beats = 10;
    static constexpr int tempo = 150;
    static constexpr int sampleRate = 44100;
    static constexpr int sampleFrames = sampleRate / 2;
    // 184 s of music.
    static constexpr int fullPositions = 46;

    int positions = fullPositions;
    // Per track: 16-bit mono values at sampleRate.
    std::vector<std::vector<std::int16_t>> samples;
    // Per track: the rate in Hz its sample plays at for semitone 0 (a few cents above the
    // recorded rate, so that no note plays at exactly the recorded pitch).
    std::vector<std::uint32_t> baseRate;
    // Per pattern, track and step: the note's semitone offset.
    std::vector<std::int8_t> semitones;

    int semitone(int pattern, int track, int step) const
    {
        return semitones[(std::size_t(pattern) * tracks + track) * steps + step];
    }
    // The playback-rate ratio of a note: (baseRate / sampleRate) × 2^(semitone / 12).
    float pitch(int pattern, int track, int step) const;
    // The pattern playing at a playlist position.
    static int patternAt(int position) { return position % patterns; }
    // The music's length: 0.1 s per step.
    double seconds() const { return positions * steps * 0.1; }
};

// The same song for the same seed, always.
DenseSong makeDenseSong(int positions = DenseSong::fullPositions, std::uint32_t seed = 20240611);

// A 16-bit mono PCM WAV file.
std::string waveFileBytes(const std::vector<std::int16_t>& values, int rate);

// Puts the song into the engine (tempo, steps, beats, notes, playlist, track volumes) with
// track t playing the sample file samplePaths[t]. Sample volumes and the master volume are
// the new song's (0.7).
void buildDenseSong(SongEngine& engine, const DenseSong& song, const std::vector<std::string>& samplePaths);

// 64-bit FNV-1a of a byte string: the fingerprint of a rendered file.
std::uint64_t fingerprint(const std::string& bytes);
