#pragma once
// The fuzz targets: each takes one input as libFuzzer hands it over and returns 0. A fault
// shows as a sanitizer report or an abort. The robustness tests replay the committed corpora
// through the same functions in every build.
#include <cstddef>
#include <cstdint>

int fuzzWaveReader(const std::uint8_t* data, std::size_t size);
int fuzzSongReader(const std::uint8_t* data, std::size_t size);
int fuzzBitmap(const std::uint8_t* data, std::size_t size);
int fuzzSoundFile(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name; // the folder of its corpus and regression inputs under fuzz/
    int (*run)(const std::uint8_t* data, std::size_t size);
};

inline constexpr FuzzTarget fuzzTargets[] = {
    {"wave_reader", fuzzWaveReader},
    {"song_reader", fuzzSongReader},
    {"bitmap", fuzzBitmap},
    {"sound_file", fuzzSoundFile},
};
