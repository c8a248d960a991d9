#pragma once
// A ByteOutput that encodes: it takes the WAV the writers make (wave_file_writer.h,
// stem_writer.h), header first, and writes its samples as FLAC, Ogg Vorbis, Opus or MP3
// through libsndfile into a file being written (created and committed by the caller, after
// finish()). The WAV's samples are those of encodedSamples(type): 16-bit for FLAC, so that the
// FLAC file decodes to the 16-bit render value for value; floats for the lossy codecs.
//
// Opus takes 8000, 12000, 16000, 24000 and 48000 Hz only: a render at another rate is
// resampled to 48000 Hz linearly on its way in. MP3 takes the MPEG rates up to 48000 Hz; at
// any other rate the encoder cannot start and says so.
#include "platform/file.h"
#include "sound/byte_output.h"
#include "sound/file_type.h"
#include "sound/sound_file_io.h"

#include <cstdint>
#include <string>
#include <vector>

class EncodedOutput final : public ByteOutput {
public:
    // Starts the encoder on file; see ready().
    EncodedOutput(platform::File& file, FileType type, int quality, int channels, std::int32_t rate);
    ~EncodedOutput() = default;

    // False when the encoder could not start: problem() says why.
    bool ready() const { return started; }
    bool write(const void* data, std::size_t n) override;
    // Encodes what is left and ends the stream; false when anything could not be written.
    bool finish();
    // The library's words for what went wrong; empty when nothing did (or the file knows why).
    const std::string& problem() const { return why; }

private:
    bool encode(const unsigned char* bytes, std::size_t frames);
    bool encodeFloats(const float* values, std::size_t frames);
    bool fail();

    platform::File& target;
    SoundFileIo io;
    SampleFormat samples;
    int channels;
    std::size_t headerLeft = 0;
    std::size_t frameBytes = 0;
    // The bytes of a frame a write ended within.
    std::vector<unsigned char> pending;
    std::vector<float> floats;
    std::vector<short> shorts;
    bool started = false;
    bool failed = false;
    std::string why;

    // Opus at another rate: the linear resampler's state. step is input frames per output
    // frame; position the next output frame's place among the input frames received so far,
    // and previous the last input frame (a frame before the first is the first itself).
    bool resampling = false;
    double step = 1.0;
    double position = 0.0;
    std::int64_t received = 0;
    std::vector<float> previous;
    std::vector<float> resampled;
};
