// Loading a WaveSample from a sound file: the choice of reader (sound_file_info.h), and the
// files libsndfile decodes, a block at a time, into float frames that are then resampled to
// the output format exactly as the WAV reader's are.
//
// Values map as the WAV reader's 16-bit ones do: a w of b bits becomes (float)w × (1 / (2^(b-1)
// - 1) as a float), so that a 16-bit FLAC file plays the same floats as the same 16-bit WAV.
// 8-bit files become (float)(w × 256) × (1/32767), as an 8-bit WAV does. Float files (and the
// lossy codecs, which decode to floats) are taken as they are; 64-bit values are narrowed.
// Of more than two channels the first two play (left, right).
//
// Memory: the decoded frames are kept once, at the file's rate in the output's channel count,
// and grown as blocks arrive (a header's frame count is not trusted); the resampled sample is
// the second copy, so the peak is about twice the sample for a file at the output rate.
#include "sound/wave_sample.h"

#include "core/error_report.h"
#include "sound/resampling_mixer.h"
#include "sound/sound_file_info.h"
#include "sound/sound_file_io.h"
#include "sound/truncate.h"

#include <algorithm>
#include <vector>

namespace {

// Values decoded at once: 256 KB as floats, whatever the channel count.
constexpr int blockValues = 65536;

// The growth of the decoded frames when a block no longer fits: a quarter more, at least 1 MB.
constexpr std::uint64_t smallestGrowth = 1 << 20;

enum class Width { Short, Int24, Int32, Float };

Width widthOf(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_DWVW_24:
    case SF_FORMAT_ALAC_24:
        return Width::Int24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32:
        return Width::Int32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
    case SF_FORMAT_DWVW_N:
    case SF_FORMAT_ALAC_20:
        return Width::Float;
    default:
        // 8- and 16-bit PCM and everything that decodes to 16 bits: A-law, µ-law, the ADPCMs.
        return Width::Short;
    }
}

constexpr float fromPcm16 = 1.0f / 32767.0f;
constexpr float fromPcm24 = static_cast<float>(1.0 / 8388607.0);
constexpr float fromPcm32 = static_cast<float>(1.0 / 2147483647.0);

float toFloat(short v) { return static_cast<float>(v) * fromPcm16; }
float toFloat(float v) { return v; }

// One block of frames of fileChannels values each into outChannels floats a frame.
template <typename Value, typename Convert>
void convertBlock(const Value* in, std::int64_t frames, int fileChannels, float* out, int outChannels, Convert value)
{
    for (std::int64_t i = 0; i < frames; ++i, in += fileChannels, out += outChannels) {
        if (fileChannels == 1) {
            const float v = value(in[0]);
            out[0] = v;
            if (outChannels == 2)
                out[1] = v;
            continue;
        }
        const float left = value(in[0]);
        const float right = value(in[1]);
        if (outChannels == 1) {
            out[0] = static_cast<float>((left + right) * 0.5);
        } else {
            out[0] = left;
            out[1] = right;
        }
    }
}

// The decoded frames, grown as they come. False after the out-of-memory report.
bool makeRoom(MemBlock& decoded, std::uint64_t bytes)
{
    if (bytes <= decoded.capacity())
        return true;
    if (bytes > UINT32_MAX) {
        ReportOutOfMemory();
        return false;
    }
    const std::uint64_t grown = std::max<std::uint64_t>(
        {bytes, std::uint64_t(decoded.capacity()) + decoded.capacity() / 4, smallestGrowth});
    return decoded.setCapacity(static_cast<std::uint32_t>(std::min<std::uint64_t>(grown, UINT32_MAX))) != 0;
}

// Decodes the whole file into decoded (frames × outChannels floats); the frames decoded, or -1
// after the out-of-memory report.
template <typename Value, typename Read, typename Convert>
std::int64_t decodeAll(SNDFILE* sound, int fileChannels, int outChannels, MemBlock& decoded, Read read,
                       Convert value)
{
    const int blockFrames = std::max(blockValues / fileChannels, 1);
    std::vector<Value> block(std::size_t(blockFrames) * fileChannels);
    std::uint64_t frames = 0;
    for (;;) {
        const sf_count_t got = read(sound, block.data(), blockFrames);
        if (got <= 0)
            return static_cast<std::int64_t>(frames);
        const std::uint64_t bytes = (frames + std::uint64_t(got)) * outChannels * sizeof(float);
        if (!makeRoom(decoded, bytes))
            return -1;
        convertBlock(block.data(), got, fileChannels, decoded.as<float>() + frames * outChannels, outChannels, value);
        frames += std::uint64_t(got);
    }
}

std::int64_t decode(SNDFILE* sound, int subtype, int fileChannels, int outChannels, MemBlock& decoded)
{
    switch (widthOf(subtype)) {
    case Width::Short:
        return decodeAll<short>(sound, fileChannels, outChannels, decoded, sf_readf_short,
                                [](short v) { return toFloat(v); });
    case Width::Int24:
        return decodeAll<int>(sound, fileChannels, outChannels, decoded, sf_readf_int,
                              [](int v) { return static_cast<float>(v >> 8) * fromPcm24; });
    case Width::Int32:
        return decodeAll<int>(sound, fileChannels, outChannels, decoded, sf_readf_int,
                              [](int v) { return static_cast<float>(v) * fromPcm32; });
    case Width::Float:
        break;
    }
    return decodeAll<float>(sound, fileChannels, outChannels, decoded, sf_readf_float,
                            [](float v) { return toFloat(v); });
}

} // namespace

const char* WaveSample::loadSoundFile(platform::File& file, const char* filePath, LoadedWave& into, std::string& reason)
{
    SoundFileInfo info;
    if (const char* problem = readSoundFileInfo(file, filePath, info, reason))
        return problem;
    if (info.reader == SoundReader::Wave)
        return loadFrames(file, into);
    return loadDecoded(file, info, into, reason);
}

const char* WaveSample::loadDecoded(platform::File& file, const SoundFileInfo& info, LoadedWave& into,
                                    std::string& reason)
{
    into.fileRate = static_cast<std::int32_t>(info.rate);
    into.fileChannels = static_cast<std::uint8_t>(std::min<std::uint32_t>(info.channels, 255));
    into.fileBits = static_cast<std::uint8_t>(info.bits);
    if (const char* problem = soundFileProblem(info, *format))
        return problem;
    SoundFileIo io(file);
    SF_INFO header{};
    if (!io.open(SFM_READ, header)) {
        reason = io.lastError();
        return "Can't read sound file.";
    }
    const int outChannels = format->channels;
    MemBlock decoded(64);
    const std::int64_t n = decode(io.handle(), header.format & SF_FORMAT_SUBMASK, header.channels, outChannels, decoded);
    if (n < 0)
        return nullptr;
    if (n == 0 && sf_error(io.handle()) != SF_ERR_NO_ERROR) {
        reason = io.lastError();
        return "Can't read sound file.";
    }
    io.close();

    // As the WAV reader resamples: L = (int)(n × ratio) frames at step (float)(1 / ratio), the
    // source followed by silence as far as the running position may reach.
    const double ratio = static_cast<double>(format->rate) / static_cast<double>(info.rate);
    std::int32_t frames = truncateToInt(static_cast<double>(n) * ratio);
    if (frames < 0)
        frames = 0;
    const float step = static_cast<float>(1.0 / ratio);
    const std::uint64_t reach = static_cast<std::uint64_t>(static_cast<double>(frames) * step) +
                                (static_cast<std::uint64_t>(frames) >> 20);
    const std::uint64_t sourceFrames = std::max<std::uint64_t>(reach, std::uint64_t(n)) + 1 + guardFrames;
    const std::uint64_t sourceBytes = sourceFrames * outChannels * sizeof(float);
    if (sourceBytes > UINT32_MAX) {
        ReportOutOfMemory();
        return nullptr;
    }
    // Exactly the frames the resampler reads: what grew beyond them goes back before the
    // sample is made, and what is added is silence.
    if (decoded.setCapacity(static_cast<std::uint32_t>(sourceBytes)) == 0)
        return nullptr;
    if (!sizeData(into, static_cast<std::uint32_t>(frames), outChannels) || n == 0 || frames == 0)
        return nullptr;
    double sourcePosition = 0.0;
    LinearInterpolation({into.data.as<float>(), frames, outChannels}, decoded.as<float>(), &sourcePosition, frames,
                        step, 1.0f);
    into.length = frames;
    return nullptr;
}
