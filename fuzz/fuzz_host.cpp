/*
 * Gives the fuzz targets one platform host, one temporary folder and checks for loaded samples. A
 * target fetches the host first, which also resets it, then writes its input into the folder and
 * runs the code under test. Findings and harness failures both end in abort, after a line on
 * stderr.
 */
#include "fuzz/fuzz_host.h"

#include "sound/wave_sample.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

void FuzzHost::endProcess(int exitCode)
{
    // Throwing keeps the promise not to return, but the target that sets the flag has to catch
    // FatalReport.
    if (fatalEndsInput)
        throw FatalReport{};
    std::fprintf(stderr, "fuzz: the program ended itself (exit code %d) after: %s\n", exitCode,
                 boxes.empty() ? "(no message)" : boxes.back().text.c_str());
    std::abort();
}

FuzzHost& fuzzHost()
{
    static FuzzHost host;
    platform::install(host);
    host.boxes.clear();
    host.answers.clear();
    // Cleared on each call, so a target sets this flag after fetching the host, not before.
    host.fatalEndsInput = false;
    return host;
}

namespace {

std::string makeFolder()
{
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "velotune-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in pattern itself.
    if (!::mkdtemp(pattern.data())) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    return pattern + "/";
}

} // namespace

const std::string& fuzzFolder()
{
    static const std::string folder = makeFolder();
    // Being static, this registers the removal once. It comes after folder is built, so at exit
    // the handler runs before that string is destroyed.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

void writeFuzzFile(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so the check below also sees a write that fails only
    // then.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: can't write %s\n", path.c_str());
        std::abort();
    }
}

void playSampleEnd(WaveSample& sample, const AudioFormat& format)
{
    // Room for 512 frames of two channels; format.channels must not be higher.
    static float block[2 * 512];
    const float speeds[] = {1.0f, 0.5f, 1.7f};
    for (Interpolation interpolation : {Interpolation::None, Interpolation::Linear}) {
        sample.setInterpolation(interpolation);
        for (float speed : speeds) {
            sample.setSpeed(speed);
            // At most 200 frames are left while 512 are asked for, so mixing has to deal with the
            // end of the sample within the block.
            sample.setPosition(sample.getLength() > 200 ? sample.getLength() - 200 : 0);
            sample.start();
            sample.mix(block, 512, format.channels);
            sample.stop();
        }
    }
    sample.setSpeed(1.0f);
}

void checkConverted(const WaveSample& sample, const AudioFormat& format)
{
    const int bits = sample.getFileBits();
    if (bits != 4 && bits != 8 && bits != 16 && bits != 24)
        return;
    const float* values = sample.frames();
    const long count = long(sample.frameCount()) * format.channels;
    for (long i = 0; i < count; ++i) {
        // Written as a negated range so that NaN, which fails both comparisons, is caught too. The
        // lowest valid value, -32768/32767, is about -1.00003 and passes.
        if (!(values[i] >= -1.0001f && values[i] <= 1.0f)) {
            std::fprintf(stderr, "fuzz: converted value %ld is %g\n", i, double(values[i]));
            std::abort();
        }
    }
}

void loadInEveryFormat(const std::string& path)
{
    static AudioFormat formats[] = {{44100, 32, 1}, {44100, 32, 2}, {22050, 32, 1},
                                    {22050, 32, 2}, {11025, 32, 1}, {11025, 32, 2}};
    WaveSample sample;
    for (AudioFormat& format : formats) {
        sample.setFormat(&format);
        // An empty path means nothing is loaded: the first round, or a load that failed. The check
        // and the playing below run in either case.
        if (*sample.getPath() == '\0')
            sample.load(path.c_str());
        checkConverted(sample, format);
        playSampleEnd(sample, format);
    }
}
