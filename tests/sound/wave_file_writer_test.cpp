/*
 * Runs WaveFileWriter on a scripted song and checks the bytes of the file, the calls the song
 * received and the messages shown to the user. The fixture connects writer, source and two
 * separate formats; a test sets the song's length and values, calls startOutput and reads the file
 * back. The cases cover the header, the chunk size, clipping and fading, and the ways in which
 * output can fail. On failure they also check what becomes of a file that was already there.
 */
#include "sound/wave_file_writer.h"
#include "sound_test.h"
#include "support/file_size_limit.h"

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// A song stand-in: frame f of the song has the value produced by `value(f)` in every channel;
// it records what the writer asks of it.
class ScriptedSource : public SoundSource {
public:
    // Keeps the pointer, so a test can change songFormat later and the source follows.
    bool setFormat(AudioFormat* f) override
    {
        format = f;
        return true;
    }
    AudioFormat* getFormat() override { return format; }
    // Adds onto the buffer, as a mixer does, so the caller has to clear it first. A call before
    // the start or after the stop changes nothing and leaves no entry in renders.
    int mix(float* out, int frames, int channels) override
    {
        if (!playing())
            return 0;
        // The song frame advances with k and is kept between calls, so value sees positions in the
        // whole song, not in the chunk.
        for (int k = 0; k < frames; ++k, ++frame)
            for (int ch = 0; ch < channels; ++ch)
                out[k * channels + ch] += value(frame);
        renders.push_back(frames);
        return 1;
    }
    int getLength() override { return length; }
    int setPosition(int f) override
    {
        calls += "setPosition(" + std::to_string(f) + ") ";
        frame = f;
        return 0;
    }
    bool setState(PlayState state) override
    {
        // States other than Playing are logged as a stop. Each entry ends in a space, which lets a
        // test compare the whole order of calls as one string.
        calls += state == PlayState::Playing ? "start " : "stop ";
        return SoundSource::setState(state);
    }
    float getVolume() override { return 1.0f; }
    void setVolume(float) override {}

    AudioFormat* format = nullptr;
    int length = 0;
    int frame = 0;
    std::function<float(int)> value = [](int) { return 0.0f; };
    std::vector<int> renders;
    std::string calls;
};


class WaveFileWriterTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        source.setFormat(&songFormat);
        writer.setFormat(&format);
        writer.setSource(&source);
        path = (dir / "song.wav").string();
        writer.setFileName(path.c_str());
    }
    // Joins the bytes behind the header into little-endian 16-bit values. The casts to unsigned
    // char prevent a low byte of 0x80 or more from being sign-extended over the high one: the
    // bytes 01 80 give 0x8001, which is -32767.
    std::vector<std::int16_t> samples() const
    {
        const std::string bytes = readFile(path);
        std::vector<std::int16_t> values;
        for (std::size_t i = WaveFileWriter::headerBytes; i + 1 < bytes.size(); i += 2)
            values.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                       static_cast<unsigned char>(bytes[i + 1]) << 8));
        return values;
    }

    // The writer's format sets the chunk size, the song's format sets the rate and channels in the
    // header. The 32 bits here do not reach the file, which is 16-bit unless setEncoding says
    // otherwise.
    AudioFormat format{44100, 32, 1};
    AudioFormat songFormat{44100, 32, 1};
    ScriptedSource source;
    WaveFileWriter writer;
    std::string path;
};

} // namespace

TEST_F(WaveFileWriterTest, EmptySongIsAHeaderOnly)
{
    ASSERT_TRUE(writer.startOutput());
    // The RIFF size counts what follows its own field: 4 for WAVE, 8 + 18 for the format chunk and
    // 8 for the data header make 38. With those first 8 bytes the header is 46 bytes long.
    const std::string expected = "RIFF" + le32(38) + "WAVEfmt " + le32(18) + le16(1) + le16(1) +
                                 le32(44100) + le32(88200) + le16(2) + le16(16) + le16(0) + "data" +
                                 le32(0);
    EXPECT_EQ(readFile(path), expected);
    EXPECT_TRUE(source.renders.empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WaveFileWriterTest, StereoSongIsRenderedInChunksOfAbout200Ms)
{
    songFormat.channels = 2;
    source.length = 100000;
    ASSERT_TRUE(writer.startOutput());
    const std::string file = readFile(path);
    ASSERT_EQ(file.size(), 46u + 400000u);
    const std::string expectedHeader = "RIFF" + le32(400038) + "WAVEfmt " + le32(18) + le16(1) +
                                       le16(2) + le32(44100) + le32(176400) + le16(4) + le16(16) +
                                       le16(0) + "data" + le32(400000);
    EXPECT_EQ(file.substr(0, 46), expectedHeader);
    // 200 ms are 8820 frames, but chunks are 8800, a multiple of 32. Eleven of them make 96800
    // frames, and the last chunk takes the remaining 3200.
    std::vector<int> expected(11, 8800);
    expected.push_back(3200);
    EXPECT_EQ(source.renders, expected);
    EXPECT_EQ(source.calls, "setPosition(0) start stop ");
}

TEST_F(WaveFileWriterTest, ChunkAndFadeFollowTheWritersRateNotTheSongs)
{
    struct Case {
        std::int32_t rate;
        // 4410 and 2205 frames are 200 ms at the lower rates; cut down to multiples of 32 they are
        // 4384 and 2176. The song is longer than each chunk, so the first one is full.
        int chunk;
    } cases[] = {{44100, 8800}, {22050, 4384}, {11025, 2176}};
    for (const Case& c : cases) {
        format.rate = c.rate;
        source.renders.clear();
        source.length = 10000;
        ASSERT_TRUE(writer.startOutput());
        EXPECT_EQ(source.renders.front(), c.chunk) << c.rate;
        // The song's own rate is what the header says.
        EXPECT_EQ(readFile(path).substr(24, 4), le32(44100));
    }
}

TEST_F(WaveFileWriterTest, ClipsThenFadesTheLast30Ms)
{
    source.length = 20000;
    source.value = [](int f) { return f == 5000 ? -2.0f : 1.7f; };
    ASSERT_TRUE(writer.startOutput());
    const std::vector<std::int16_t> s = samples();
    ASSERT_EQ(s.size(), 20000u);
    EXPECT_EQ(s[0], 32767);
    // Clipping is symmetric: -2 becomes -1 and then -32767, not -32768.
    EXPECT_EQ(s[5000], -32767);
    // Frames with r frames left, r < 1323, are scaled by r / 1323; the last by 1 / 1323.
    const int fadeStart = 20000 - 1323;
    EXPECT_EQ(s[fadeStart - 1], 32767);
    EXPECT_EQ(s[fadeStart], 32767);
    // 1322 / 1323 of full scale, truncated to 32742. Clipping has to come before the fade; 1.7
    // faded first would still be above 1 here and give 32767.
    EXPECT_EQ(s[fadeStart + 1], static_cast<std::int16_t>(1322.0f / 1323.0f * 32767.0));
    // 32767 / 1323 is 24.77, truncated to 24.
    EXPECT_EQ(s[19999], 24);
}

TEST_F(WaveFileWriterTest, FadeKeepsItsGainAcrossChannels)
{
    songFormat.channels = 2;
    source.length = 3;
    source.value = [](int) { return 1.0f; };
    ASSERT_TRUE(writer.startOutput());
    // A song of 3 frames is shorter than the fade and so begins inside it, at 3 / 1323. The gain
    // falls once per frame, not per value: 74, 74, 49, 49, 24, 24.
    const auto g = [](int r) { return static_cast<std::int16_t>(static_cast<float>(r) / 1323.0f * 32767.0); };
    EXPECT_EQ(samples(), (std::vector<std::int16_t>{g(3), g(3), g(2), g(2), g(1), g(1)}));
}

TEST_F(WaveFileWriterTest, NotANumberIsWrittenAsSilence)
{
    // Long enough for NaN to occur both before the fade, in the first 677 frames, and within it.
    // Converting NaN to an integer is undefined in C++, so it must be caught before the cast.
    source.length = 2000;
    source.value = [](int) { return std::numeric_limits<float>::quiet_NaN(); };
    ASSERT_TRUE(writer.startOutput());
    EXPECT_EQ(samples(), std::vector<std::int16_t>(2000, 0));
}

TEST_F(WaveFileWriterTest, FileThatCannotBeCreatedIsReported)
{
    const std::string missing = (dir / "no-such-folder" / "song.wav").string();
    writer.setFileName(missing.c_str());
    EXPECT_FALSE(writer.startOutput());
    EXPECT_EQ(reports(), std::vector<std::string>{"can't create file: No such file or directory"});
    // reports() gives the message without this prefix, so the file name is checked on the box
    // itself.
    EXPECT_EQ(host.boxes[0].text.rfind(" ." + missing + ": ", 0), 0u) << "names the file: " << host.boxes[0].text;
    EXPECT_EQ(host.boxes[0].caption, "error");
    EXPECT_TRUE(source.renders.empty());
}

TEST_F(WaveFileWriterTest, FullDiskIsReportedAndKeepsTheOldFile)
{
    writeFile("song.wav", "old content");
    source.length = 100000;
    {
        // The song needs 200046 bytes, far more than the 65536 allowed. The braces end the limit's
        // lifetime before the file is read back.
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(writer.startOutput());
    }
    // The file size limit stands for a full disk; the system says which limit was met.
    EXPECT_EQ(reports(), std::vector<std::string>{"can't write file: File too large"});
    EXPECT_EQ(readFile(path), "old content");
    // The song is stopped although the output failed, so it is not left playing.
    EXPECT_EQ(source.calls, "setPosition(0) start stop ");
}

TEST_F(WaveFileWriterTest, DeviceThatRefusesWritesIsReported)
{
    // A Linux device that opens normally but fails writes with "no space left".
    writer.setFileName("/dev/full");
    source.length = 1000;
    EXPECT_FALSE(writer.startOutput());
    EXPECT_EQ(reports(), std::vector<std::string>{"can't write file: No space left on device"});
    EXPECT_EQ(host.boxes[0].text.rfind(" ./dev/full: ", 0), 0u) << host.boxes[0].text;
}

// Each format by its own size: 600 million stereo frames fit a 16-bit file (2.4 GB) and a
// 24-bit one (3.6 GB), not a float one (4.8 GB); 750 million do not fit a 24-bit one (4.5 GB).
TEST_F(WaveFileWriterTest, SongTooLongForTheSizeFieldsIsRefused)
{
    // The byte count must not be worked out in 32 bits: 750 million × 6 would wrap from 4.5
    // billion to about 205 million and look as if it fitted.
    struct Case {
        SampleFormat samples;
        int frames;
    } cases[] = {
        {SampleFormat::Pcm16, std::numeric_limits<int>::max()},
        {SampleFormat::Pcm24, 750'000'000},
        {SampleFormat::Float32, 600'000'000},
    };
    songFormat.channels = 2;
    for (const Case& c : cases) {
        writeFile("song.wav", "old content");
        writer.setEncoding(c.samples);
        source.length = c.frames;
        EXPECT_FALSE(writer.startOutput());
        EXPECT_EQ(reports(), std::vector<std::string>{"Song too long for a WAV file"});
        EXPECT_EQ(readFile(path), "old content");
        // The refusal comes before the song is rendered.
        EXPECT_TRUE(source.renders.empty());
        host.boxes.clear();
    }
    WaveHeader header;
    EXPECT_TRUE(makeWaveHeader(header, SampleFormat::Pcm16, 2, 44100, 600'000'000));
    EXPECT_TRUE(makeWaveHeader(header, SampleFormat::Pcm24, 2, 44100, 600'000'000));
    EXPECT_FALSE(makeWaveHeader(header, SampleFormat::Float32, 2, 44100, 600'000'000));
}

TEST_F(WaveFileWriterTest, WithoutSourceNothingIsWritten)
{
    WaveFileWriter unattached;
    unattached.setFormat(&format);
    unattached.setFileName(path.c_str());
    // Fails without a message and without creating a file.
    EXPECT_FALSE(unattached.startOutput());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(host.boxes.empty());
}
