// Loading a WaveSample: reading a WAV file and converting it to the output format (other sound
// files: decoded_sample_load.cpp).
#include "sound/wave_sample.h"

#include "core/error_report.h"
#include "core/path.h"
#include "core/reserved_memory.h"
#include "platform/file.h"
#include "sound/pcm_to_float.h"
#include "sound/resampling_mixer.h"
#include "sound/sound_file_info.h"
#include "sound/truncate.h"
#include "sound/wave_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The file's values are read and converted in pieces of this size.
constexpr std::uint32_t rawPieceBytes = 1 << 20;

std::uint8_t bitsPerValue(const WaveFileInfo& info)
{
    return static_cast<std::uint8_t>(info.channels ? info.blockAlign / info.channels * 8 : 0);
}

} // namespace

const char* WaveSample::formatProblem(const WaveFileInfo& info, const AudioFormat& output)
{
    if (info.channels < 1 || info.channels > 2 || output.channels < 1 || output.channels > 2)
        return "Only mono and stereo samples supported";
    if (info.rate == 0)
        return "Sample rate 0: Can't read WAV file.";
    if (info.rate < minimumSoundFileRate)
        return "Sample rate too low: Can't read WAV file.";
    if (bitsPerValue(info) != 8 && bitsPerValue(info) != 16)
        return "Only 8 and 16 bit waves supported";
    return nullptr;
}

void WaveSample::load(const char* filePath) { loadFile(filePath, nullptr); }

bool WaveSample::loadQuietly(const char* filePath, std::string& problem) { return loadFile(filePath, &problem); }

// load and loadQuietly: the report is made, or its text kept in quietProblem.
bool WaveSample::loadFile(const char* filePath, std::string* quietProblem)
{
    errorContext().setWavePath(filePath);
    position = 0.0;
    if (!format)
        REPORT_ERROR(Fatal, "No output format specified");

    // A new wave each time: the one played until now may be kept by the song's history.
    const auto fresh = std::make_shared<LoadedWave>();
    platform::File file;
    const char* problem = nullptr;
    const char* reason = nullptr;
    std::string decoderReason;
    if (std::strlen(filePath) >= PathBuffer::capacity || !file.openRead(filePath)) {
        problem = "can't open wave file";
        reason = file.error() ? file.reason() : platform::errorText(ENAMETOOLONG);
    } else {
        fresh->path.assign(filePath);
        setName(*fresh, filePath);
        problem = loadSoundFile(file, filePath, *fresh, decoderReason);
        // A read that failed, not a file that ends early, says why; else the decoder's words.
        if (problem && file.error())
            reason = file.reason();
        else if (problem && !decoderReason.empty())
            reason = decoderReason.c_str();
    }
    if (problem) {
        if (quietProblem)
            *quietProblem = std::string(problem) + (reason && *reason ? std::string(": ") + reason : "");
        else
            REPORT_FILE_ERROR(Recoverable, problem, filePath, reason);
        fresh->path.clear();
        fresh->name.clear();
        fresh->length = 0;
    }
    use(fresh);
    return problem == nullptr;
}

// Returns the text to report, or null when the frames are in place or the load gave up after
// the out-of-memory report (or on an empty data chunk, which needs no report).
const char* WaveSample::loadFrames(platform::File& file, LoadedWave& into)
{
    WaveFileInfo info;
    if (const char* problem = readWaveFileInfo(file, info))
        return problem;
    into.fileRate = static_cast<std::int32_t>(info.rate);
    into.fileChannels = static_cast<std::uint8_t>(info.channels);
    into.fileBits = bitsPerValue(info);
    const int outChannels = format->channels;
    if (const char* problem = formatProblem(info, *format))
        return problem;

    const double ratio = static_cast<double>(format->rate) / static_cast<double>(info.rate);
    std::uint32_t n = info.dataSize / info.channels;
    std::int32_t frames = truncateToInt(static_cast<double>(n) * ratio);
    if (into.fileBits == 16) {
        n /= 2;
        frames /= 2;
    }
    if (frames < 0)
        frames = 0;
    if (!sizeData(into, static_cast<std::uint32_t>(frames), outChannels) || n == 0 || frames == 0)
        return nullptr;

    // The file's values become the same frames as floats in the output layout, a piece at a
    // time, in address space reserved for all of them: only the pieces the resampler still
    // reads hold memory, so that a sample takes little more than its converted frames however
    // large it is. Values a failing read does not deliver stay 0 (silence), as do the frames
    // after the converted ones that the resampler may read: one past its running position,
    // which exceeds frames × step by its accumulated rounding, far less than frames / 2^20.
    const float step = static_cast<float>(1.0 / ratio);
    const SourceReach reach{step};
    const std::uint64_t sourceFrames = std::max<std::uint64_t>(reach(std::uint64_t(frames)), n) + 1 + guardFrames;
    const std::uint64_t frameBytes = std::uint64_t(outChannels) * sizeof(float);
    if (sourceFrames * frameBytes > UINT32_MAX) {
        ReportOutOfMemory();
        return nullptr;
    }
    ReservedMemory converted(static_cast<std::size_t>(sourceFrames * frameBytes));
    MemBlock raw(64);
    const std::uint32_t fileFrameBytes = info.channels * (into.fileBits / 8u);
    const std::uint32_t pieceFrames = std::max<std::uint32_t>(1, rawPieceBytes / fileFrameBytes);
    if (!converted.data() || raw.resize(pieceFrames * fileFrameBytes) == 0) {
        ReportOutOfMemory();
        return nullptr;
    }
    float* source = converted.as<float>();

    double sourcePosition = 0.0;
    const MixRun run = planLinearInterpolation(outChannels, source, &sourcePosition, frames, step, 1.0f);
    double running = run.start;
    std::int32_t produced = 0;
    bool readAll = true;
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t piece = std::min(pieceFrames, n - done);
        const std::size_t bytes = std::size_t(piece) * fileFrameBytes;
        if (readAll && file.read(raw.data(), bytes) == bytes)
            pcmToFloat(raw.as<unsigned char>(), into.fileBits, info.channels, piece,
                       source + std::size_t(done) * outChannels, outChannels);
        else
            readAll = false;
        done += piece;
        // The output frames whose source frames (and the one after each) are all converted.
        const std::int32_t ready = reach.readyUpTo(produced, frames, done);
        produceInOrder(run, running, into.data.as<float>(), produced, ready);
        produced = ready;
        // No frame still to come reads below k × step less its rounding.
        const std::uint64_t lowest = static_cast<std::uint64_t>(static_cast<double>(produced) * step);
        const std::uint64_t slack = (std::uint64_t(produced) >> 20) + 2;
        converted.releaseBelow(static_cast<std::size_t>((lowest > slack ? lowest - slack : 0) * frameBytes));
    }
    produceInOrder(run, running, into.data.as<float>(), produced, frames);
    into.length = frames;
    return nullptr;
}

// Makes the data hold frameCount frames of silence plus the guard frames. False after the
// out-of-memory report.
bool WaveSample::sizeData(LoadedWave& into, std::uint32_t frameCount, int channels)
{
    const std::uint64_t bytes = (std::uint64_t(frameCount) + guardFrames) * channels * sizeof(float);
    if (bytes > UINT32_MAX) {
        ReportOutOfMemory();
        return false;
    }
    if (into.data.resize(static_cast<std::uint32_t>(bytes)) != bytes)
        return false;
    into.data.zero();
    into.dataChannels = channels;
    into.dataRate = format->rate;
    return true;
}

// The file name without folder, cut at its first '.', at most nameLimit UTF-16 code units and
// always whole characters.
void WaveSample::setName(LoadedWave& into, const char* filePath)
{
    TextBuffer<nameLimit * 3 + 1>& name = into.name;
    name.clear();
    int units = 0;
    const char* p = fileNamePart(filePath);
    while (*p && *p != '.') {
        const char* next = p + 1;
        while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80)
            ++next;
        const int charUnits = static_cast<unsigned char>(*p) >= 0xF0 ? 2 : 1;
        const std::size_t bytes = static_cast<std::size_t>(next - p);
        if (units + charUnits > nameLimit || name.length() + bytes + 1 > name.capacity)
            break;
        for (; p < next; ++p)
            name.appendChar(*p);
        units += charUnits;
    }
}
