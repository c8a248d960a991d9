#pragma once
// What the benchmarks that run the velotune program share: a program run timed from outside
// (wall time and peak resident memory), the dense song's files in a folder, and the figures of
// several runs. Times are only ever reported, never asserted.
#include "bench/dense_song.h"

#include <filesystem>
#include <string>
#include <vector>

struct TimedRun {
    double seconds = 0.0;
    long peakKb = 0;
    bool ok = false;
};

// Runs the program with its output thrown away.
TimedRun runTimed(const std::vector<std::string>& argv);

// A fresh folder, in /dev/shm where there is one (so that no run waits for a disk), holding
// the song's samples (samples/trackNN.wav) and the song file dense.vlu. Empty, after saying
// why on stderr in program's name, when it could not be made.
std::filesystem::path denseSongFolder(const char* program, const DenseSong& dense);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

double median(std::vector<double> values);
