/*
 * Writes and decodes audio files through libsndfile and measures their level. The write functions
 * differ only in value type: each hands its matching sf_write function to one template, which does
 * the opening, counting and closing. read decodes a file twice through one handle, first as floats
 * to learn its real length, then as shorts.
 */
#include "support/sound_files.h"

#include <cmath>

namespace sound_files {

namespace {

template <typename Value, typename Write>
bool writeWith(const std::string& path, int format, int rate, int channels, const std::vector<Value>& values, Write put)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const auto count = static_cast<sf_count_t>(values.size());
    // The count is of single values, not frames, and libsndfile wants it to be a multiple of
    // channels.
    const bool written = put(file, values.data(), count) == count;
    // sf_close stands first so that the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

template <typename Values>
double rms(const Values& values, double scale)
{
    double sum = 0.0;
    for (const auto v : values)
        sum += (double(v) / scale) * (double(v) / scale);
    // The 1e-30 keeps the logarithm finite: silence gives -300 dB, while no values at all give
    // -1000. Values that are all half of scale give 10 * log10(0.25), about -6.02 dB.
    return values.empty() ? -1000.0 : 10.0 * std::log10(sum / double(values.size()) + 1e-30);
}

} // namespace

bool write(const std::string& path, int format, int rate, int channels, const std::vector<int>& values)
{
    return writeWith(path, format, rate, channels, values, sf_write_int);
}

bool write(const std::string& path, int format, int rate, int channels, const std::vector<float>& values)
{
    return writeWith(path, format, rate, channels, values, sf_write_float);
}

bool writeDoubles(const std::string& path, int format, int rate, int channels, const std::vector<double>& values)
{
    return writeWith(path, format, rate, channels, values, sf_write_double);
}

bool read(const std::string& path, Decoded& decoded, std::string& why)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // There is no handle after a failed open; a null one asks for the error of that open.
        why = sf_strerror(nullptr);
        return false;
    }
    decoded.format = info.format;
    decoded.rate = info.samplerate;
    decoded.channels = info.channels;
    // The frame count of a header may be an estimate: read to the end.
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    decoded.floats.clear();
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;)
        decoded.floats.insert(decoded.floats.end(), block.begin(), block.begin() + got * info.channels);
    decoded.frames = static_cast<std::int64_t>(decoded.floats.size()) / info.channels;
    decoded.shorts.assign(decoded.floats.size(), 0);
    // The float pass ended at the last frame, so the second pass has to start again from frame 0.
    sf_seek(file, 0, SEEK_SET);
    sf_read_short(file, decoded.shorts.data(), static_cast<sf_count_t>(decoded.shorts.size()));
    sf_close(file);
    return true;
}

double rmsDb(const std::vector<float>& values, double scale) { return rms(values, scale); }
double rmsDb(const std::vector<std::int32_t>& values, double scale) { return rms(values, scale); }

} // namespace sound_files
