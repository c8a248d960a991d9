#pragma once
// A sample loaded from a sound file (sound_file_info.h: WAV, AIFF, FLAC, Ogg Vorbis, Opus, MP3
// and the rest libsndfile reads). The file is converted once, when loaded, to the output
// format (float frames at the output rate and channel count); pitch is changed while mixing,
// through the speed. Changing the format (setFormat) reloads the file.
//
// What a load made (LoadedWave) is read-only once made and shared: each load makes a new one,
// and the song's undo history keeps the ones its steps name, so that a sample given back by
// undo plays the same frames without its file being read again (shared(), adopt()).
#include "core/mem_block.h"
#include "core/text_buffer.h"
#include "platform/file.h"
#include "sound/interpolation.h"
#include "sound/resampling_mixer.h"
#include "sound/sound_source.h"
#include "sound/wave_file_reader.h"

#include <cstdint>
#include <memory>
#include <string>

struct SoundFileInfo;

struct LoadedWave {
    // Longest name kept, in UTF-16 code units as song files count them.
    static constexpr int nameLimit = 127;

    // The file; empty for none.
    PathBuffer path;
    // The file name without folder, cut at its first '.'.
    TextBuffer<nameLimit * 3 + 1> name;
    // The converted frames, interleaved in the output layout, and guard frames after them.
    MemBlock data{256 * sizeof(float)};
    std::int32_t length = 0;
    // The output channel count and rate the data were converted to.
    std::int32_t dataChannels = 0;
    std::int32_t dataRate = 0;
    // What the file said.
    std::int32_t fileRate = 0;
    std::uint8_t fileBits = 0;
    std::uint8_t fileChannels = 0;
};

class WaveSample : public FileSource {
public:
    WaveSample();

    // Stores the format and reloads the file, if any, in it.
    bool setFormat(AudioFormat* format) override;
    AudioFormat* getFormat() override { return format; }
    // Adds the sample from its position on at its speed and volume; stops in the call
    // that reaches its end. Returns 0 when not playing, else -1.
    int mix(float* out, int frames, int channels) override;
    // What mix would add, planned: the position moves on and it stops as mix does, and
    // run describes the frames to add (produce), now or later.
    int planMix(int frames, int channels, MixRun& run);
    // Output frames the whole sample lasts at the current speed.
    int getLength() override;
    // Positions are in output frames at the current speed. A position beyond the end rewinds
    // to 0 and returns -1.
    int setPosition(int outFrame) override;
    int getPosition() override;
    float getVolume() override { return volume; }
    void setVolume(float gain) override { volume = gain; }
    float getSpeed() override { return speed; }
    void setSpeed(float ratio) override { speed = ratio; }

    // Loads a sound file: 8- or 16-bit PCM WAV through the WAV reader, every other format
    // through libsndfile (decoded_sample_load.cpp). A file that can't be read is reported
    // (recoverable) and leaves the sample empty with no path; running out of memory leaves it
    // empty with its path. Without a format it is fatal.
    void load(const char* path) override;
    // load without the report of a file that can't be read: false, with what load would have
    // reported in problem ("Can't read sound file.: ..."). Running out of memory is reported.
    bool loadQuietly(const char* path, std::string& problem);
    void unload() override;

    // Null when a WAV file of this format can be loaded into the output format, else the text
    // its load reports. (What a file holds can be checked from its header alone.)
    static const char* formatProblem(const WaveFileInfo& info, const AudioFormat& output);

    void setInterpolation(Interpolation mode) { interpolation = mode; }
    Interpolation getInterpolation() const { return interpolation; }

    // The file last loaded; empty for none.
    const char* getPath() const { return wave->path.str(); }
    // What the file said.
    std::int32_t getFileRate() const { return wave->fileRate; }
    std::uint8_t getFileBits() const { return wave->fileBits; }
    std::uint8_t getFileChannels() const { return wave->fileChannels; }
    // The converted frames, interleaved in the output layout, and their number.
    const float* frames() const { return wave->data.as<float>(); }
    std::int32_t frameCount() const { return wave->length; }

    // What the last load made (never null; without a file, an empty one).
    const std::shared_ptr<const LoadedWave>& shared() const { return wave; }
    // Plays what an earlier load made, from the start. Frames converted for another output
    // format than the current one are not used: the file is loaded again instead.
    void adopt(std::shared_ptr<const LoadedWave> loaded);

    static constexpr int nameLimit = LoadedWave::nameLimit;

private:
    // Silent frames kept after the data: the interpolating mixer reads the frame after the one
    // it starts from, and its running position may lie a rounding error past the exact one.
    static constexpr std::uint32_t guardFrames = 2;

    bool loadFile(const char* path, std::string* quietProblem);
    // The reader the file needs, and its load; reason gets the library's words, if any.
    const char* loadSoundFile(platform::File& file, const char* filePath, LoadedWave& into, std::string& reason);
    const char* loadFrames(platform::File& file, LoadedWave& into);
    const char* loadDecoded(platform::File& file, const SoundFileInfo& info, LoadedWave& into, std::string& reason);
    bool sizeData(LoadedWave& into, std::uint32_t frameCount, int channels);
    void setName(LoadedWave& into, const char* filePath);
    void use(std::shared_ptr<const LoadedWave> loaded);

    std::shared_ptr<const LoadedWave> wave;
    AudioFormat* format = nullptr;
    double position = 0.0;
    float volume = 1.0f;
    float speed = 1.0f;
    Interpolation interpolation = Interpolation::None;
};
