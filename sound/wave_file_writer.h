#pragma once
// Renders a whole source (the song) into a WAV file, faster than real time: in chunks of about
// 200 ms through the source's render, the last 30 ms faded out linearly. The composer's export
// is 16-bit PCM with a 46-byte header (18-byte format chunk) written before the samples, with
// sizes from the source's length; the command line also asks for 24-bit or float samples and a
// gain (wave_encoding.h), for standard output as the target, and for a render that is only
// measured. startOutput also writes FLAC, Ogg Vorbis, Opus and MP3 (encoded_output.h).
#include "platform/file.h"
#include "sound/audio_sink.h"
#include "sound/byte_output.h"
#include "sound/file_type.h"
#include "sound/sound_source.h"
#include "sound/wave_encoding.h"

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
    // is shown (recoverable), the old file is untouched and the result is false. Also false,
    // without a report, when no source or format is attached.
    bool startOutput() override;
    void stopOutput() override {}

    // The path to write; it must stay valid until startOutput returns.
    void setFileName(const char* path) { fileName = path; }
    void setSource(SoundSource* rendered) { source = rendered; }
    // How the next renders turn values into samples: the sample format and a gain applied
    // before everything else. The composer's export: 16-bit PCM, gain 1.0.
    void setEncoding(SampleFormat sampleFormat, float gain = 1.0f)
    {
        samples = sampleFormat;
        valueGain = gain;
    }
    // The kind of file startOutput writes, and the encoder's quality (0 to 10) for the lossy
    // ones. Other than WAV, the samples are encodedSamples(type) whatever setEncoding said.
    // The composer's export: WAV.
    void setFileType(FileType type, int quality = defaultQuality)
    {
        fileType = type;
        encoderQuality = quality;
    }

    // The whole WAV into out, header first. False when out did not take it all (out knows
    // why), when the song is too long for a WAV file (reported, recoverable) or when the
    // memory for the render could not be had (after the out-of-memory report).
    bool writeTo(ByteOutput& out);
    // Renders as a write does, writing nothing, for the levels; false as writeTo.
    bool measure();
    // What the last write or measure rendered.
    const WaveLevels& levels() const { return rendered; }

    // The header of the composer's 16-bit export.
    static constexpr int headerBytes = 46;
    // Frames rendered at once: about 200 ms, a multiple of 32 (44100 Hz: 8800). The song's
    // sound depends on where its blocks begin, so what must sound exactly like the export
    // (velotune play, the stems) renders in these chunks too.
    static std::int32_t chunkFrames(std::int32_t rate);
    // Frames of the fade at the end: 30 ms (44100 Hz: 1323).
    static std::int32_t fadeFrames(std::int32_t rate);

private:
    bool ready() const { return format && source && source->getFormat(); }
    SampleFormat valuesFormat() const { return fileType == FileType::Wav ? samples : encodedSamples(fileType); }
    // The header for the source's length; false (reported, with file when given) when the
    // song is too long for one.
    bool header(WaveHeader& made, const char* file);
    // Renders the source from its start and writes the samples into out.
    bool writeSamples(ByteOutput& out);

    AudioFormat* format = nullptr;
    SoundSource* source = nullptr;
    const char* fileName = nullptr;
    SampleFormat samples = SampleFormat::Pcm16;
    float valueGain = 1.0f;
    FileType fileType = FileType::Wav;
    int encoderQuality = defaultQuality;
    WaveLevels rendered;
};
