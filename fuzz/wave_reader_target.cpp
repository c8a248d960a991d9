// The WAV reader: the input is loaded as a sample file in each output format the program
// offers, the way a format change reloads every sample, and the end of what was loaded is
// played at a few speeds.
#include "fuzz/fuzz_host.h"
#include "fuzz/targets.h"

int fuzzWaveReader(const std::uint8_t* data, std::size_t size)
{
    fuzzHost();
    static const std::string path = fuzzFolder() + "sample.wav";
    writeFuzzFile(path, data, size);
    loadInEveryFormat(path);
    return 0;
}
