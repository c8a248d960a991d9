/*
 * Turns a WAV byte stream into libsndfile calls. write drops the header, cuts the rest into whole
 * frames however the caller's writes are split, and passes them to encode, which hands over shorts
 * or floats; encodeFloats resamples first where Opus needs it. A failure is remembered and refuses
 * later writes. finish must come last, since it adds the resampler's closing frames and closes the
 * stream.
 */
#include "sound/encoded_output.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int32_t opusRates[] = {8000, 12000, 16000, 24000, 48000};
constexpr std::int32_t opusRate = 48000;

int libraryFormat(FileType type)
{
    switch (type) {
    case FileType::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case FileType::Ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case FileType::Opus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case FileType::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case FileType::Wav: break;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

} // namespace

EncodedOutput::EncodedOutput(platform::File& file, FileType type, int quality, int frameChannels, std::int32_t rate)
    : target(file), io(file), samples(encodedSamples(type)), channels(frameChannels)
{
    WaveHeader header;
    // Built only to learn how many header bytes write has to skip, so the frame count of 0 does
    // not matter.
    makeWaveHeader(header, samples, channels, static_cast<std::uint32_t>(rate), 0);
    headerLeft = header.size;
    frameBytes = std::size_t(bytesPerValue(samples)) * channels;
    resampling = type == FileType::Opus && std::find(std::begin(opusRates), std::end(opusRates), rate) == std::end(opusRates);
    SF_INFO info{};
    info.samplerate = resampling ? opusRate : rate;
    info.channels = channels;
    info.format = libraryFormat(type);
    if (!io.open(SFM_WRITE, info)) {
        why = io.lastError();
        return;
    }
    if (type != FileType::Flac) {
        if (type == FileType::Mp3) {
            int mode = SF_BITRATE_MODE_VARIABLE;
            sf_command(io.handle(), SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        }
        double level = std::clamp(quality, lowestQuality, highestQuality) / double(highestQuality);
        sf_command(io.handle(), SFC_SET_VBR_ENCODING_QUALITY, &level, sizeof level);
    }
    // Input frames per output frame: 44100 / 48000 = 0.91875. Used only when resampling.
    step = static_cast<double>(rate) / opusRate;
    started = true;
}

bool EncodedOutput::fail()
{
    // Keeps the words of the first failure, and leaves them out when the file itself has the
    // error. Returning false lets callers write "|| fail()".
    if (!failed && !target.error())
        why = io.lastError();
    failed = true;
    return false;
}

bool EncodedOutput::write(const void* data, std::size_t n)
{
    if (!started || failed)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The header may arrive over several writes; headerLeft counts down to 0 and then nothing more
    // is skipped.
    const std::size_t skipped = std::min(n, headerLeft);
    headerLeft -= skipped;
    bytes += skipped;
    n -= skipped;
    if (!pending.empty()) {
        // Completes the frame the last write ended within. With 4-byte frames, a write of 10 bytes
        // encodes 2 frames and leaves 2 bytes pending; the next write's first 2 bytes finish that
        // frame.
        const std::size_t taken = std::min(n, frameBytes - pending.size());
        pending.insert(pending.end(), bytes, bytes + taken);
        bytes += taken;
        n -= taken;
        if (pending.size() < frameBytes)
            return true;
        if (!encode(pending.data(), 1))
            return false;
        pending.clear();
    }
    const std::size_t frames = n / frameBytes;
    if (frames && !encode(bytes, frames))
        return false;
    pending.assign(bytes + frames * frameBytes, bytes + n);
    return true;
}

bool EncodedOutput::encode(const unsigned char* bytes, std::size_t frames)
{
    const std::size_t values = frames * channels;
    if (samples == SampleFormat::Pcm16) {
        shorts.resize(values);
        // Copied rather than cast, because the incoming bytes need not be aligned for a short or a
        // float.
        std::memcpy(shorts.data(), bytes, values * sizeof(short));
        return sf_writef_short(io.handle(), shorts.data(), static_cast<sf_count_t>(frames)) ==
                   static_cast<sf_count_t>(frames) ||
               fail();
    }
    floats.resize(values);
    std::memcpy(floats.data(), bytes, values * sizeof(float));
    return encodeFloats(floats.data(), frames);
}

bool EncodedOutput::encodeFloats(const float* values, std::size_t frames)
{
    if (!resampling)
        return sf_writef_float(io.handle(), values, static_cast<sf_count_t>(frames)) ==
                   static_cast<sf_count_t>(frames) ||
               fail();
    // Output frame k lies at k × step input frames: between the received frames j and j + 1,
    // it needs frame j + 1 to have arrived (frame -1 is frame 0).
    if (previous.empty())
        previous.assign(values, values + channels);
    resampled.clear();
    for (std::size_t i = 0; i < frames; ++i) {
        const float* current = values + i * channels;
        const double at = static_cast<double>(received);
        // One input frame may complete several output frames or none. Here position lies above at
        // - 1, so f is above 0 and at most 1. With step 0.91875, the first output is frame 0
        // itself and the second lies 0.91875 of the way from frame 0 to frame 1.
        while (position <= at) {
            const double f = position - (at - 1.0);
            for (int c = 0; c < channels; ++c)
                resampled.push_back(static_cast<float>(previous[c] + f * (current[c] - previous[c])));
            position += step;
        }
        // previous, received and position outlast the call, so the result does not depend on how
        // the input was split into writes.
        previous.assign(current, current + channels);
        ++received;
    }
    const auto count = static_cast<sf_count_t>(resampled.size() / channels);
    return sf_writef_float(io.handle(), resampled.data(), count) == count || fail();
}

bool EncodedOutput::finish()
{
    if (!started)
        return false;
    // Output frames beyond the last input frame hold it.
    if (!failed && resampling && received > 0) {
        resampled.clear();
        const double end = static_cast<double>(received);
        // After 2 input frames at step 0.91875 position is 1.8375, still below 2, so one more
        // output frame repeats the last input frame.
        for (; position < end; position += step)
            resampled.insert(resampled.end(), previous.begin(), previous.end());
        const auto count = static_cast<sf_count_t>(resampled.size() / channels);
        if (count && sf_writef_float(io.handle(), resampled.data(), count) != count)
            fail();
    }
    // The stream is closed even after a failed write, and an error in closing makes the whole
    // output fail.
    if (!io.close() && !failed)
        fail();
    return !failed && !target.error();
}
