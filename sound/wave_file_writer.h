#pragma once
// Renders a whole source (the song) into a 16-bit PCM WAV file, faster than real time: in
// chunks of about 200 ms through the source's render, clipped to 16 bits, the last 30 ms faded
// out linearly. The file has a 46-byte header (18-byte format chunk) written before the
// samples, with sizes from the source's length.
#include "platform/file.h"
#include "sound/audio_sink.h"
#include "sound/sound_source.h"

#include <cstdint>

class WaveFileWriter : public AudioSink {
public:
    // The writer's format sets the chunk and fade lengths; the file's rate and channels are
    // those of the source's format.
    bool setFormat(AudioFormat* newFormat) override
    {
        format = newFormat;
        return true;
    }
    AudioFormat* getFormat() override { return format; }
    // Writes the file and returns when it is complete. The file replaces an older one only when
    // everything was written; otherwise the report, naming the file and the system's reason,
    // is shown (recoverable), the old file is untouched and the result is false. Also false, without a report, when no source or format
    // is attached.
    bool startOutput() override;
    void stopOutput() override {}

    // The path to write; it must stay valid until startOutput returns.
    void setFileName(const char* path) { fileName = path; }
    void setSource(SoundSource* rendered) { source = rendered; }

    static constexpr int headerBytes = 46;
    // Frames rendered at once: about 200 ms, a multiple of 32 (44100 Hz: 8800). The song's
    // sound depends on where its blocks begin, so what must sound exactly like the export
    // (velotune play) renders in these chunks too.
    static std::int32_t chunkFrames(std::int32_t rate);

private:
    bool writeSamples(platform::File& file, int channels, std::int32_t total);

    AudioFormat* format = nullptr;
    SoundSource* source = nullptr;
    const char* fileName = nullptr;
};
