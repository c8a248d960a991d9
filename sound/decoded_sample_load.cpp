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
// Memory: the blocks are decoded into address space reserved for the source frames (at the
// file's rate, in the output's channel count), and each block is resampled into the converted
// sample as soon as the frames it completes allow; the source pages behind the resampler are
// given back. The load holds the converted sample (grown by a quarter at a time while its
// length is learnt, then cut to it), one block and a few pages of the source: below 2 × the
// converted data + 16 MB for a file of any rate. The frames are the same as one resampling of
// the whole file would make (resampling_mixer.h: extendLinearRun).
#include "sound/wave_sample.h"

#include "core/error_report.h"
#include "core/reserved_memory.h"
#include "sound/resampling_mixer.h"
#include "sound/sound_file_info.h"
#include "sound/sound_file_io.h"
#include "sound/truncate.h"

#include <algorithm>
#include <vector>

namespace {

// Values decoded at once: 256 KB as floats, whatever the channel count.
constexpr int blockValues = 65536;

// The smallest growth of the converted sample when the frames made no longer fit (makeRoom).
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

// A file's values, a block at a time, as floats in the output's channel count.
template <typename Value, typename Read, typename Convert>
class BlockDecoder {
public:
    BlockDecoder(SNDFILE* sound, int fileChannels, Read read, Convert convert)
        : sound(sound), fileChannels(fileChannels), blockFrames(std::max(blockValues / fileChannels, 1)),
          block(std::size_t(blockFrames) * fileChannels), read(read), convert(convert)
    {
    }
    // Up to maxFrames frames into out; how many came (0 at the end, or when the library
    // stopped on an error).
    std::int64_t next(float* out, std::int64_t maxFrames, int outChannels)
    {
        const sf_count_t got = read(sound, block.data(), std::min<std::int64_t>(blockFrames, maxFrames));
        if (got <= 0)
            return 0;
        convertBlock(block.data(), got, fileChannels, out, outChannels, convert);
        return got;
    }

private:
    SNDFILE* sound;
    int fileChannels;
    int blockFrames;
    std::vector<Value> block;
    Read read;
    Convert convert;
};

template <typename Value, typename Read, typename Convert>
BlockDecoder<Value, Read, Convert> decoderOf(SNDFILE* sound, int fileChannels, Read read, Convert convert)
{
    return BlockDecoder<Value, Read, Convert>(sound, fileChannels, read, convert);
}

// Calls use with the decoder of the file's values (its type depends on their width).
template <typename Use>
auto withDecoder(SNDFILE* sound, int subtype, int fileChannels, Use use)
{
    switch (widthOf(subtype)) {
    case Width::Short:
        return use(decoderOf<short>(sound, fileChannels, sf_readf_short, [](short v) { return toFloat(v); }));
    case Width::Int24:
        return use(decoderOf<int>(sound, fileChannels, sf_readf_int,
                                  [](int v) { return static_cast<float>(v >> 8) * fromPcm24; }));
    case Width::Int32:
        return use(decoderOf<int>(sound, fileChannels, sf_readf_int,
                                  [](int v) { return static_cast<float>(v) * fromPcm32; }));
    case Width::Float:
        break;
    }
    return use(decoderOf<float>(sound, fileChannels, sf_readf_float, [](float v) { return toFloat(v); }));
}

// The converted sample, grown as its frames are made (the file's frame count is learnt only at
// its end: a header's is not trusted): a quarter more, at least 1 MB. False after the
// out-of-memory report.
bool makeRoom(MemBlock& data, std::uint64_t bytes)
{
    if (bytes <= data.capacity())
        return true;
    if (bytes > UINT32_MAX) {
        ReportOutOfMemory();
        return false;
    }
    const std::uint64_t grown =
        std::max<std::uint64_t>({bytes, std::uint64_t(data.capacity()) + data.capacity() / 4, smallestGrowth});
    return data.setCapacity(static_cast<std::uint32_t>(std::min<std::uint64_t>(grown, UINT32_MAX))) != 0;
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
    const std::uint64_t frameBytes = std::uint64_t(outChannels) * sizeof(float);
    // As the WAV reader resamples: L = (int)(n × ratio) frames at step (float)(1 / ratio), the
    // source followed by silence as far as the running position may reach.
    const double ratio = static_cast<double>(format->rate) / static_cast<double>(info.rate);
    const float step = static_cast<float>(1.0 / ratio);
    const SourceReach reach{step};
    // The source frames at the file's rate, as the WAV reader holds them: address space for as
    // many as a sample may have, of which only the pages the resampler still reads take memory.
    const std::uint64_t sourceLimit = UINT32_MAX / frameBytes;
    ReservedMemory decoded(static_cast<std::size_t>(sourceLimit * frameBytes));
    if (!decoded.data()) {
        ReportOutOfMemory();
        return nullptr;
    }
    float* source = decoded.as<float>();

    // Each block is made into the output frames whose source frames (and the one after each)
    // are all in, among those the file certainly has ((int)(frames decoded × ratio)); the
    // source behind them is given back. So the load holds the converted sample, one block and a
    // few pages of the source, whatever the file's rate.
    MixRun run;
    double running = 0.0;
    std::int32_t produced = 0;
    bool outOfMemory = false;
    const auto produceUpTo = [&](std::int32_t ready) {
        if (ready <= produced)
            return true;
        if (!makeRoom(into.data, (std::uint64_t(ready) + guardFrames) * frameBytes))
            return false;
        if (produced == 0) {
            double sourcePosition = 0.0;
            run = planLinearInterpolation(outChannels, source, &sourcePosition, ready, step, 1.0f);
            running = run.start;
        } else {
            extendLinearRun(run, running, produced, ready);
        }
        produceInOrder(run, running, into.data.as<float>(), produced, ready);
        produced = ready;
        const std::uint64_t lowest = static_cast<std::uint64_t>(static_cast<double>(produced) * step);
        const std::uint64_t slack = (std::uint64_t(produced) >> 20) + 2;
        decoded.releaseBelow(static_cast<std::size_t>((lowest > slack ? lowest - slack : 0) * frameBytes));
        return true;
    };
    const std::uint64_t n = withDecoder(io.handle(), header.format & SF_FORMAT_SUBMASK, header.channels, [&](auto decoder) {
        std::uint64_t done = 0;
        for (;;) {
            // Room for the block and, after it, the frames the resampler reads past the end.
            const std::uint64_t room = sourceLimit - std::min(sourceLimit, done + 1 + guardFrames);
            if (room == 0) {
                ReportOutOfMemory();
                outOfMemory = true;
                return done;
            }
            const std::int64_t got = decoder.next(source + done * outChannels, static_cast<std::int64_t>(room), outChannels);
            if (got <= 0)
                return done;
            done += std::uint64_t(got);
            const std::int32_t certain = truncateToInt(static_cast<double>(done) * ratio);
            // A sample of fewer than 2 frames is made at the end (it is not interpolated).
            if (certain < 2)
                continue;
            if (!produceUpTo(reach.readyUpTo(produced, certain, done))) {
                outOfMemory = true;
                return done;
            }
        }
    });
    if (outOfMemory)
        return nullptr;
    if (n == 0 && sf_error(io.handle()) != SF_ERR_NO_ERROR) {
        reason = io.lastError();
        return "Can't read sound file.";
    }
    io.close();

    std::int32_t frames = truncateToInt(static_cast<double>(n) * ratio);
    if (frames < 0)
        frames = 0;
    if (std::max<std::uint64_t>(reach(std::uint64_t(frames)), n) + 1 + guardFrames > sourceLimit) {
        ReportOutOfMemory();
        return nullptr;
    }
    if (frames < 2) {
        // Nothing was made yet: the whole source is still there.
        if (!sizeData(into, static_cast<std::uint32_t>(frames), outChannels) || frames == 0)
            return nullptr;
        double sourcePosition = 0.0;
        LinearInterpolation({into.data.as<float>(), frames, outChannels}, source, &sourcePosition, frames, step, 1.0f);
        into.length = frames;
        return nullptr;
    }
    if (!produceUpTo(frames))
        return nullptr;
    // Exactly the sample and its silent guard frames: what grew beyond them goes back.
    if (into.data.resize(static_cast<std::uint32_t>((std::uint64_t(frames) + guardFrames) * frameBytes)) == 0)
        return nullptr;
    into.dataChannels = outChannels;
    into.dataRate = format->rate;
    into.length = frames;
    return nullptr;
}
