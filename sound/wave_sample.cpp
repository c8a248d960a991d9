#include "sound/wave_sample.h"

#include "sound/resampling_mixer.h"
#include "sound/truncate.h"

namespace {

// What every sample without a file holds.
const std::shared_ptr<const LoadedWave>& noWave()
{
    static const std::shared_ptr<const LoadedWave> none = std::make_shared<const LoadedWave>();
    return none;
}

} // namespace

WaveSample::WaveSample() { use(noWave()); }

bool WaveSample::setFormat(AudioFormat* newFormat)
{
    format = newFormat;
    // The path stays valid through the load: the wave it lies in is replaced at its end.
    if (!wave->path.empty())
        load(wave->path.str());
    return true;
}

void WaveSample::use(std::shared_ptr<const LoadedWave> loaded)
{
    wave = std::move(loaded);
    displayName = wave->name.str();
}

void WaveSample::adopt(std::shared_ptr<const LoadedWave> loaded)
{
    position = 0.0;
    if (!loaded || loaded->path.empty()) {
        use(noWave());
        return;
    }
    if (format && loaded->dataRate == format->rate && loaded->dataChannels == format->channels) {
        use(std::move(loaded));
        return;
    }
    // Converted for another format (or not at all, for want of memory): the file again.
    load(loaded->path.str());
}

int WaveSample::mix(float* out, int frames, int channels)
{
    MixRun run;
    const int result = planMix(frames, channels, run);
    produce(run, out, 0, run.frames);
    return result;
}

int WaveSample::planMix(int frames, int channels, MixRun& run)
{
    // An empty run of the right width: produced into a cleared buffer it still clears it.
    run = MixRun{};
    run.channels = channels;
    if (state != PlayState::Playing)
        return 0;
    // Data converted for another channel layout (a format change not yet reloaded) are never
    // read: the sample plays as if empty until it is loaded for this one.
    if (channels != wave->dataChannels) {
        if (frames != 0)
            stop();
        return -1;
    }
    const float* samples = wave->data.as<float>();
    const std::int32_t length = wave->length;
    int leftover;
    if (speed == 1.0f) {
        const int avail = static_cast<int>(static_cast<double>(length) - position);
        int n = frames * channels < avail * channels ? frames * channels : avail * channels;
        if (n < 0)
            n = 0;
        const int j = static_cast<int>(position);
        position += static_cast<double>(n / channels);
        run.kind = MixRun::Direct;
        run.channels = channels;
        run.frames = n / channels;
        run.source = samples + j * channels;
        run.volume = volume;
        leftover = frames * channels - n;
    } else {
        int g = truncateToInt((static_cast<double>(length) - position) / static_cast<double>(speed));
        if (g > frames)
            g = frames;
        // Nothing to mix (also a speed that is no positive number): the position stays.
        if (g > 0) {
            run = interpolation == Interpolation::Linear ? planLinearInterpolation(channels, samples, &position, g, speed, volume)
                              : planNoInterpolation(channels, samples, &position, g, speed, volume);
        } else {
            g = 0;
        }
        leftover = frames - g;
    }
    if (leftover != 0)
        stop();
    return -1;
}

int WaveSample::getLength() { return truncateToInt(static_cast<float>(wave->length) / speed); }

int WaveSample::setPosition(int outFrame)
{
    const std::uint32_t p = truncateToUnsigned(speed * static_cast<float>(outFrame));
    if (p > static_cast<std::uint32_t>(wave->length)) {
        position = 0.0;
        return -1;
    }
    position = p;
    return static_cast<int>(p);
}

int WaveSample::getPosition() { return truncateToInt(position / static_cast<double>(speed)); }

void WaveSample::unload()
{
    position = 0.0;
    use(noWave());
}
