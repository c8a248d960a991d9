#pragma once
// Runs the real velotune binary (its path comes from the build) with an argument vector,
// without a shell, and collects what it printed and its exit status.
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1; // exit status; 128 + signal when it was killed
    std::string out;
    std::string err;
};

ProgramResult runVelotune(const std::vector<std::string>& args);
