#pragma once
// Plays a source (the song), and an overlay over it, in real time through the platform's wave
// output. Two 16-bit buffers are kept queued; each time one has played, the next block of the
// source is rendered, the overlay mixed into it, converted with clipping, measured (peak
// levels, render time against the buffer length) and queued again. The output's notices reach
// the device by one path, its notice function: on the GUI thread (through the message loop),
// so rendering happens there, or on the audio thread.
#include "core/mem_block.h"
#include "core/timer.h"
#include "platform/audio/wave_out.h"
#include "sound/audio_format.h"
#include "sound/audio_sink.h"
#include "sound/sound_source.h"

#include <atomic>
#include <cstdint>

class WaveOutDevice : public AudioSink {
public:
    enum State : std::int16_t { Closed = 0, Streaming = 1, Draining = 2, Closing = 3 };

    WaveOutDevice() = default;
    // Stops the output; the buffers go with their blocks.
    ~WaveOutDevice();

    // Passed on to the source; takes effect at the next startOutput.
    bool setFormat(AudioFormat* newFormat) override;
    AudioFormat* getFormat() override { return format; }
    // Opens the output if need be and queues two freshly rendered buffers; false (without a
    // message) when the output cannot be opened or prepared. While draining it only cancels
    // the pending stop.
    bool startOutput() override;
    // Stops at once: what is queued is dropped and the output closed.
    void stopOutput() override;
    // Meters of the application; the device itself shows nothing.
    virtual void showLevels(float left, float right);
    virtual void showLoad(float load);
    // A buffer of the open output was heard (its done notice), before the next is rendered.
    virtual void bufferDone();

    bool setBufferLength(int ms);
    // Stops after the buffer now playing. With the notices on the GUI thread the next done
    // notice closes the output; on the audio thread it waits here until the output is free.
    bool drain();

    State getState() const { return state; }
    // The last buffer reached full scale.
    bool isClipped() const { return clipped; }
    int getBufferLength() const { return bufferMs; }

    // What is played; null until the application attaches the song.
    SoundSource* source = nullptr;
    // Mixed over each block once the source has rendered it (the composer's preview of a
    // sound file), so that the source's own sound is the same with it or without it; null for
    // none. Its format is its owner's business.
    SoundSource* overlay = nullptr;
    // Where the output's notices reach the device; takes effect at the next open. On the GUI
    // thread its message loop must run (a tool's loop may serve a window never shown); on the
    // audio thread (the SDL output's) nothing else may touch the source while it streams.
    platform::NoticeThread notices = platform::NoticeThread::Raising;

private:
    bool open();
    // Unprepares the buffers and closes the output; false while a buffer is still queued.
    bool closeOutput();
    void fillNextBuffer();
    static void onNotice(void* instance, const platform::WaveNotice& notice);

    // Until the application hands over its own format.
    AudioFormat builtInFormat{44100, 16, 1};
    AudioFormat* format = &builtInFormat;
    MemBlock pcm[2]{MemBlock(16), MemBlock(16)};
    platform::WaveHeader headers[2];
    MemBlock mix{4};
    std::int16_t current = 0;
    platform::WaveHandle handle = 0;
    // Where the open output's notices arrive (notices as it was at the open).
    platform::NoticeThread noticesOnOpen = platform::NoticeThread::Raising;
    std::int16_t bufferMs = 200;
    // Read by the notice function on the audio thread when there is no window.
    std::atomic<State> state{Closed};
    bool clipped = false;
    // The tick at which the current done notice was raised.
    Timer stopwatch;
};
