// The WAV reader: the input is loaded as a sample file in each output format the program
// offers, the way a format change reloads every sample, and the end of what was loaded is
// played at a few speeds.
#include "fuzz/fuzz_host.h"
#include "fuzz/targets.h"
#include "sound/audio_format.h"
#include "sound/wave_sample.h"


int fuzzWaveReader(const std::uint8_t* data, std::size_t size)
{
    fuzzHost();
    static const std::string path = fuzzFolder() + "sample.wav";
    writeFuzzFile(path, data, size);

    static AudioFormat formats[] = {{44100, 32, 1}, {44100, 32, 2}, {22050, 32, 1},
                                    {22050, 32, 2}, {11025, 32, 1}, {11025, 32, 2}};
    WaveSample sample;
    for (AudioFormat& format : formats) {
        // A format change reloads a loaded sample; a sample that failed is loaded again.
        sample.setFormat(&format);
        if (*sample.getPath() == '\0')
            sample.load(path.c_str());
        checkConverted(sample, format);
        playSampleEnd(sample, format);
    }
    return 0;
}
