// Writes the seeds of the sound_file fuzz target: 20 ms of a tone in every format the sample
// loader takes, as libsndfile writes it, into the folder given (fuzz/corpus/sound_file).
//   build/bin/make_sound_corpus fuzz/corpus/sound_file
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One file to write: its name in the folder, the libsndfile container and encoding combined in
// format, the sample rate in Hz and the channel count.
struct Seed {
    const char* name;
    int format;
    int rate;
    int channels;
};

// Each encoding must accept the rate and channels beside it, or the file is not written. Opus, for
// one, takes only 8000, 12000, 16000, 24000 or 48000 Hz.
constexpr Seed seeds[] = {
    {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2},
    {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 22050, 1},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1},
    {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 11025, 2},
    {"alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 1},
    {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1},
    {"ima-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 2},
    {"ms-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 22050, 1},
    {"six-channels.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 6},
    {"extensible24.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 48000, 2},
    {"pcm16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1},
    {"pcm8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 22050, 1},
    {"ulaw.aifc", SF_FORMAT_AIFF | SF_FORMAT_ULAW, 22050, 2},
    {"float.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 44100, 1},
    {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2},
    {"pcm24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 1},
    {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1},
    {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2},
    {"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1},
};

} // namespace

// A seed that fails is reported and counted while the others are still written. The exit code is 1
// when at least one failed and 2 for wrong arguments. The folder must exist already, as sf_open
// does not create it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_corpus FOLDER\n");
        return 2;
    }
    int failed = 0;
    for (const Seed& seed : seeds) {
        // A fiftieth of a second, rounded down: 882 frames at 44100 Hz, 220 at 11025 Hz.
        const int frames = seed.rate / 50;
        std::vector<float> values;
        // Frames outside and channels inside give the interleaved order libsndfile expects.
        // Channel c runs at c + 1 times the pitch of the first, so channels differ, and the peak
        // of 0.6 leaves headroom in the integer formats.
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < seed.channels; ++c)
                values.push_back(static_cast<float>(0.6 * std::sin(i * 0.07 * (c + 1))));
        SF_INFO info{};
        info.samplerate = seed.rate;
        info.channels = seed.channels;
        info.format = seed.format;
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // The order matters: the file must be open before writing, and closing completes it.
        // sf_writef_float counts frames, not values, so six channels at 44100 Hz answer 882 for
        // 5292 values.
        if (!file || sf_writef_float(file, values.data(), frames) != frames || sf_close(file) != 0) {
            std::fprintf(stderr, "make_sound_corpus: %s: %s\n", path.c_str(), sf_strerror(file));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
