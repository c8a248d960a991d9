/*
 * Keeps sound running by letting each played buffer trigger the rendering of the next. Starting
 * opens the output, sizes the buffers and queues two blocks; after that, done notices drive the
 * same render, clip, convert and queue step. The state decides what a notice leads to: a refill
 * while streaming, a stop while draining on the GUI path.
 */
#include "sound/output/wave_out_device.h"

#include "core/error_report.h"
#include "platform/services.h"
#include "sound/pcm16.h"

#include <cmath>

// Virtual calls made from here reach this class's empty meters, not a derived class's overrides,
// since that part is already destroyed.
WaveOutDevice::~WaveOutDevice() { stopOutput(); }

bool WaveOutDevice::setFormat(AudioFormat* newFormat)
{
    format = newFormat;
    if (source)
        source->setFormat(newFormat);
    return true;
}

void WaveOutDevice::showLevels(float, float) {}

void WaveOutDevice::showLoad(float) {}

void WaveOutDevice::bufferDone() {}

bool WaveOutDevice::open()
{
    if (state == Streaming || handle)
        stopOutput();
    // The peak meter in fillNextBuffer has two slots, so more channels would write past it.
    if (format->channels < 1 || format->channels > 2 || format->rate <= 0)
        return false;
    const auto description = platform::pcm16Format(static_cast<std::uint32_t>(format->rate), format->channels);
    // Kept for this output, since notices may be changed while it is open.
    noticesOnOpen = notices;
    auto& out = platform::waveOut();
    handle = out.open(description, {&WaveOutDevice::onNotice, this, noticesOnOpen});
    if (!handle)
        return false;

    // 44100 Hz, 200 ms: 8800 values mono, 17632 stereo.
    const std::int64_t values = (std::int64_t(format->rate) * bufferMs / 1000) * format->channels / 32 * 32;
    const auto count = static_cast<std::uint32_t>(values > 0 ? values : 0);
    mix.resize(count * sizeof(float));
    for (int k = 0; k < 2; ++k) {
        pcm[k].resize(count * sizeof(std::int16_t));
        headers[k] = platform::WaveHeader{pcm[k].data(), pcm[k].size()};
    }
    bool prepared = mix.size() == count * sizeof(float);
    for (auto& header : headers)
        prepared = prepared && out.prepare(handle, header);
    if (prepared)
        return true;
    // Nothing is queued yet: the output closes at once and is not left open behind a
    // device that reports itself closed.
    closeOutput();
    return false;
}

bool WaveOutDevice::closeOutput()
{
    auto& out = platform::waveOut();
    for (auto& header : headers)
        if ((header.flags & platform::waveflag::Prepared) && !out.unprepare(handle, header))
            return false;
    // Handle and state change only after a successful close, so a caller can try again with the
    // same output.
    if (!out.close(handle))
        return false;
    handle = 0;
    state = Closed;
    return true;
}

bool WaveOutDevice::startOutput()
{
    if (state == Streaming)
        return true;
    // The output is still open, and the streaming state alone makes its next done notice refill
    // again.
    if (state == Draining) {
        state = Streaming;
        return true;
    }
    if (!open())
        return false;
    current = 0;
    // Set before the first write, because a done notice refills only in this state.
    state = Streaming;
    // No notice started these two renders: their load is measured from now.
    stopwatch.stamp(platform::services().tickCount());
    fillNextBuffer();
    fillNextBuffer();
    return true;
}

void WaveOutDevice::fillNextBuffer()
{
    const int channels = format->channels;
    const int frames = static_cast<int>(mix.count<float>()) / channels;
    float* block = mix.as<float>();
    // The overlay adds to the block, so without a source the previous block must be cleared first.
    if (source)
        source->render(block, frames, channels);
    else
        mix.zero();
    if (overlay)
        overlay->mix(block, frames, channels);

    float peak[2] = {0.0f, 0.0f};
    auto* out = pcm[current].as<std::int16_t>();
    for (int i = 0; i < frames; ++i) {
        for (int ch = 0; ch < channels; ++ch) {
            // Clipping comes before metering, so 1.3 counts as a peak of 1.0 and is written as
            // 32767.
            const float s = clipToFullScale(*block++);
            const float magnitude = std::fabs(s);
            if (magnitude > peak[ch])
                peak[ch] = magnitude;
            *out++ = pcm16(s);
        }
    }
    clipped = std::fmax(peak[0], peak[1]) >= 1.0f;
    showLevels(peak[0], channels >= 2 ? peak[1] : peak[0]);

    platform::waveOut().write(handle, headers[current]);
    current = static_cast<std::int16_t>((current + 1) % 2);

    // Counted from the notice's time, so any delay before the render is included: 50 ms with 200
    // ms buffers shows 0.25.
    const std::uint32_t took = platform::services().tickCount() - stopwatch.armedAt();
    showLoad(static_cast<float>(took) / static_cast<float>(bufferMs));
}

void WaveOutDevice::onNotice(void* instance, const platform::WaveNotice& notice)
{
    auto* device = static_cast<WaveOutDevice*>(instance);
    device->stopwatch.stamp(notice.time);
    // A notice of an output closed since (a reset hands back what was queued) concerns no
    // buffer of the open one.
    if (notice.kind != platform::WaveNotice::Kind::Done || notice.handle != device->handle)
        return;
    device->bufferDone();
    if (device->state == Streaming)
        device->fillNextBuffer();
    else if (device->state == Draining && device->noticesOnOpen == platform::NoticeThread::Gui)
        device->stopOutput();
}

void WaveOutDevice::stopOutput()
{
    if (state == Closed)
        return;
    // Done notices raised by the reset below are ignored.
    state = Closing;
    if (handle) {
        auto& out = platform::waveOut();
        out.pause(handle);
        out.reset(handle);
        if (!closeOutput()) {
            REPORT_ERROR(Fatal, "Close");
            return;
        }
    }
    state = Closed;
    showLevels(0.0f, 0.0f);
    clipped = false;
    showLoad(0.0f);
}

bool WaveOutDevice::setBufferLength(int ms)
{
    if (source)
        source->prepare(ms);
    // open sizes the buffers from bufferMs, so the new length is set between stopping and
    // starting.
    if (state == Streaming) {
        stopOutput();
        bufferMs = static_cast<std::int16_t>(ms);
        startOutput();
    }
    bufferMs = static_cast<std::int16_t>(ms);
    return true;
}

bool WaveOutDevice::drain()
{
    if (state != Streaming)
        return true;
    // Ends the refilling; otherwise the queue would never empty and the loop below could not
    // finish.
    state = Draining;
    // Here the notice arrives through the message loop, which waiting would block.
    if (noticesOnOpen == platform::NoticeThread::Gui)
        return true;
    while (!closeOutput())
        platform::waveOut().waitDone(handle, 20);
    return true;
}
