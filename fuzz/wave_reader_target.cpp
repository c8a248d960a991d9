// The WAV reader: the input is loaded as a sample file in each output format the program
// offers, the way a format change reloads every sample, and the end of what was loaded is
// played at a few speeds.
#include "fuzz/fuzz_host.h"
#include "fuzz/targets.h"
#include "sound/audio_format.h"
#include "sound/wave_sample.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Converted 8- and 16-bit values lie within -32768/32767 .. 1; the interpolation between two
// of them stays inside. Anything else was read from memory the file never filled.
void checkConverted(const WaveSample& sample, const AudioFormat& format)
{
    const float* values = sample.frames();
    const long count = long(sample.frameCount()) * format.channels;
    for (long i = 0; i < count; ++i) {
        if (!(values[i] >= -1.0001f && values[i] <= 1.0f)) {
            std::fprintf(stderr, "fuzz: converted value %ld is %g\n", i, double(values[i]));
            std::abort();
        }
    }
}

// Plays the last frames of the sample (and past them) as a voice would.
void playEnd(WaveSample& sample, const AudioFormat& format)
{
    static float block[2 * 512];
    const float speeds[] = {1.0f, 0.5f, 1.7f};
    for (int interpolate = 0; interpolate < 2; ++interpolate) {
        sample.setInterpolation(interpolate);
        for (float speed : speeds) {
            sample.setSpeed(speed);
            sample.setPosition(sample.getLength() > 200 ? sample.getLength() - 200 : 0);
            sample.start();
            sample.mix(block, 512, format.channels);
            sample.stop();
        }
    }
    sample.setSpeed(1.0f);
}

} // namespace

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
        if (sample.getFileBits() != 32)
            checkConverted(sample, format);
        playEnd(sample, format);
    }
    return 0;
}
