// Writes the demo content: the synthesized samples as 16-bit WAV files into SAMPLE_FOLDER and
// the demo song's JSON form into SONG_JSON. `velotune build SONG_JSON -o SAMPLE_FOLDER/zzzDemo.vlu`
// then makes the song file (the "demo-content" build target runs both).
#include "tools/demo/demo_samples.h"
#include "tools/demo/demo_song.h"
#include "tools/demo/pcm_wav.h"
#include "tools/demo/synth.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make_demo SAMPLE_FOLDER SONG_JSON\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const demo::Sample& sample : demo::makeSamples()) {
        const std::string path = folder + "/" + sample.fileName;
        if (!pcm_wav::write(path, {synth::rate, 1, synth::toPcm(sample.sound, 0.9)})) {
            std::fprintf(stderr, "make_demo: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::ofstream json(argv[2], std::ios::trunc);
    json << cli::formatJson(demo::makeSong());
    json.close();
    if (!json) {
        std::fprintf(stderr, "make_demo: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
