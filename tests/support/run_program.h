#pragma once
// Runs a real program of the build with an argument vector, without a shell, and collects
// what it printed and its exit status. Standard input is /dev/null.
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1; // exit status; 128 + signal when it was killed
    std::string out;
    std::string err;
};

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args);

#ifdef VELOTUNE_BINARY
// The velotune binary of the build; a test target that uses it defines VELOTUNE_BINARY.
inline ProgramResult runVelotune(const std::vector<std::string>& args)
{
    return runProgram(VELOTUNE_BINARY, args);
}
#endif
