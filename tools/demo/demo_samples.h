#pragma once
// The instruments of the demo song, synthesized: drums and four tonal samples, each recorded
// at a C (pitch 1.0 in a note plays that C).
#include <string>
#include <vector>

namespace demo {

struct Sample {
    std::string fileName;
    std::vector<double> sound; // mono, synth::rate frames per second
};

std::vector<Sample> makeSamples();

} // namespace demo
