/*
 * Loads small WAV files, built in memory and written to a temporary folder, into a WaveSample and
 * checks the resulting floats, path, name and messages. The fixture gives the sample its output
 * format first, because a load converts width, channels and rate to that format. Three outcomes
 * are told apart: a good file gives frames, a refused file leaves the sample empty and nameless
 * with one message, and a lack of memory leaves it empty but keeps path and name. The last test
 * runs damaged files through the loader and plays what was accepted.
 */
#include "core/mem_block.h"
#include "sound/wave_sample.h"
#include "sound_test.h"

#include <sys/stat.h>
#include <vector>

namespace {

class WaveSampleLoadTest : public SoundTest {
protected:
    // The format has to be set before the first load; loading without one ends the program, as
    // LoadWithoutFormatIsFatal shows.
    void SetUp() override
    {
        SoundTest::SetUp();
        sample.setFormat(&format);
    }
    void TearDown() override
    {
        // MemBlock::reallocate is shared by the whole program. Restoring it here also covers a
        // test that ends early, which would otherwise leave later tests with a failing allocator.
        MemBlock::reallocate = allocator;
        SoundTest::TearDown();
    }

    // Copies the interleaved values. The length uses the current format.channels, so call it only
    // while the sample is still converted to that channel count.
    std::vector<float> frames() const
    {
        const float* f = sample.frames();
        return std::vector<float>(f, f + sample.frameCount() * format.channels);
    }
    // A failed load leaves the sample empty, without path and name.
    void expectRejected(const char* message)
    {
        // Compares the whole list of messages, so a loop over several files has to clear
        // host.boxes before each load.
        EXPECT_EQ(reports(), std::vector<std::string>{message});
        EXPECT_EQ(sample.frameCount(), 0);
        EXPECT_STREQ(sample.getPath(), "");
        EXPECT_STREQ(sample.getDisplayName(), "");
    }

    AudioFormat format{44100, 32, 1};
    WaveSample sample;
    MemBlock::Reallocate allocator = MemBlock::reallocate;
};

// Maps 32767 to exactly 1; -32768 then comes out slightly below -1.
constexpr float pcmScale = 1.0f / 32767.0f;

} // namespace

TEST_F(WaveSampleLoadTest, NameIsTheFileNameCutAtItsFirstDot)
{
    // The dot in the folder name must not cut anything: the name begins after the last slash and
    // ends at the first dot behind it.
    std::filesystem::create_directories(dir / "kit.v2");
    const std::string path =
        writeFile("kit.v2/drum.loop.wav", wavFile(1, 44100, 16, pcm16({1, 2})));
    sample.load(path.c_str());
    EXPECT_STREQ(sample.getDisplayName(), "drum");
    EXPECT_STREQ(sample.getPath(), path.c_str());
    EXPECT_TRUE(reports().empty());
}

// The limit counts UTF-16 units, while the strings are UTF-8. In the second case 126 letters and
// one é make 127 units, so the second é is dropped whole instead of being split.
TEST_F(WaveSampleLoadTest, LongNamesAreCutAtWholeCharactersWithin127Units)
{
    struct Case {
        std::string fileName, name;
    } cases[] = {
        {std::string(130, 'a') + ".wav", std::string(127, 'a')},
        // 'é' is two bytes and one unit.
        {std::string(126, 'a') + "\xC3\xA9\xC3\xA9.wav", std::string(126, 'a') + "\xC3\xA9"},
        // '𝄞' is four bytes and two units: it no longer fits after 126 units.
        {std::string(126, 'a') + "\xF0\x9D\x84\x9E.wav", std::string(126, 'a')},
        {"\xF0\x9D\x84\x9E" "b.x.wav", "\xF0\x9D\x84\x9E" "b"},
    };
    for (const Case& c : cases) {
        const std::string path = writeFile(c.fileName, wavFile(1, 44100, 16, pcm16({1})));
        sample.load(path.c_str());
        EXPECT_EQ(sample.getDisplayName(), c.name);
        EXPECT_EQ(sample.frameCount(), 1);
    }
}

TEST_F(WaveSampleLoadTest, EveryLoadPutsItsPathIntoTheErrorContext)
{
    const std::string good = writeFile("good.wav", wavFile(1, 44100, 16, pcm16({1})));
    sample.load(good.c_str());
    EXPECT_EQ(errorContext().wavePath(), good);
    const std::string missing = (dir / "missing.wav").string();
    // The path goes into the context even though the file can't be opened, so a message about the
    // failure can name it.
    sample.load(missing.c_str());
    EXPECT_EQ(errorContext().wavePath(), missing);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find(missing), std::string::npos);
    EXPECT_EQ(host.boxes[0].caption, "error");
}

TEST_F(WaveSampleLoadTest, EightBitValuesAreCentredAndScaled)
{
    const std::string path = writeFile("u8.wav", wavFile(1, 44100, 8, pcm8({128, 0, 255, 129})));
    sample.load(path.c_str());
    EXPECT_EQ(sample.getFileBits(), 8);
    // Bytes are centred on 128 and widened to 16 bits: 0 gives -128 × 256 = -32768, 255 gives 127
    // × 256 = 32512, and 129 gives 256. The largest byte thus stays a little below 1.
    EXPECT_EQ(frames(), (std::vector<float>{0.0f, -32768.0f * pcmScale, 32512.0f * pcmScale,
                                            256.0f * pcmScale}));
}

TEST_F(WaveSampleLoadTest, SixteenBitFullScale)
{
    const std::string path = writeFile("s16.wav", wavFile(1, 44100, 16, pcm16({-32768, 32767, 0, -1})));
    sample.load(path.c_str());
    const std::vector<float> f = frames();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_FLOAT_EQ(f[0], -1.0000305f);
    // Full negative scale is not clipped to -1.
    EXPECT_LT(f[0], -1.0f);
    EXPECT_EQ(f[1], 1.0f);
    EXPECT_EQ(f[2], 0.0f);
    EXPECT_EQ(f[3], -pcmScale);
}

TEST_F(WaveSampleLoadTest, StereoHalfRateForMonoOutputIsMixedAndInterpolated)
{
    // 4 frames of 22050 Hz stereo, mixed to mono as (left + right) × 0.5.
    const std::string data = pcm16({16384, 16384, 32767, 32767, 0, 16384, -16384, -16384});
    const std::string path = writeFile("st.wav", wavFile(2, 22050, 16, data));
    sample.load(path.c_str());
    EXPECT_EQ(sample.getFileRate(), 22050);
    EXPECT_EQ(sample.getFileChannels(), 2);
    // L = (int)((16 / 2) × 2.0) / 2 = 8 frames at step 0.5.
    const float a = 16384.0f * pcmScale, b = 1.0f, c = static_cast<float>((0.0f + a) * 0.5), d = -a;
    const std::vector<float> f = frames();
    ASSERT_EQ(f.size(), 8u);
    // The extra 0 stands for the silence behind the last frame. For k = 7 it makes the expected
    // value half of d.
    const std::vector<float> converted{a, b, c, d, 0.0f};
    // Output frame k lies at file position k × 0.5: k / 2 picks the frame before it, and an odd k
    // is halfway to the next. So k = 1 gives (a + b) / 2.
    for (int k = 0; k < 8; ++k) {
        const float x = converted[k / 2], y = converted[k / 2 + 1];
        // Even frames are the converted frames; odd ones lie halfway to the next, the last one
        // halfway to silence.
        const float expected = k % 2 ? static_cast<float>(x + 0.5 * static_cast<double>(y - x)) : x;
        EXPECT_EQ(f[k], expected) << k;
    }
}

TEST_F(WaveSampleLoadTest, MonoFileForStereoOutputFillsBothChannels)
{
    // The sample already has this format object; setFormat is called again after the change, and
    // as nothing is loaded yet there is nothing to convert.
    format.channels = 2;
    sample.setFormat(&format);
    const std::string path = writeFile("m.wav", wavFile(1, 44100, 16, pcm16({32767, -16384})));
    sample.load(path.c_str());
    EXPECT_EQ(frames(), (std::vector<float>{1.0f, 1.0f, -16384 * pcmScale, -16384 * pcmScale}));
}

// Rate and channels match here, so scaling is the one step left and left and right must keep their
// places.
TEST_F(WaveSampleLoadTest, StereoSixteenBitForStereoOutputIsConvertedUnchanged)
{
    format.channels = 2;
    sample.setFormat(&format);
    const std::string path = writeFile("s.wav", wavFile(2, 44100, 16, pcm16({100, -200, 300, -400})));
    sample.load(path.c_str());
    EXPECT_EQ(frames(), (std::vector<float>{100 * pcmScale, -200 * pcmScale, 300 * pcmScale,
                                            -400 * pcmScale}));
}

TEST_F(WaveSampleLoadTest, FloatFileInTheOutputFormatIsTakenAsIs)
{
    // Values beyond 1 stay as they are; loading does not clip them.
    const std::vector<float> values{0.5f, -1.5f, 3.25f};
    const std::string path = writeFile("f.wav", wavFile(1, 44100, 32, float32(values)));
    sample.load(path.c_str());
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(frames(), values);
}

TEST_F(WaveSampleLoadTest, UnknownChunksBeforeTheDataAreSkippedWithTheirPadByte)
{
    // A chunk of odd size is followed by a pad byte that its size does not count. LIST has 3 bytes
    // and so takes up 4; without skipping the pad, the next header would be read one byte too
    // early. The empty chunk checks that a size of 0 still moves on past the header.
    const std::string path = writeFile(
        "chunks.wav", riff(chunk("fmt ", fmtBody(1, 44100, 2, 16, 18)) + chunk("LIST", "abc") +
                           chunk("junk", "") + chunk("cue ", "12345678") +
                           chunk("data", pcm16({7, 8}))));
    sample.load(path.c_str());
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(frames(), (std::vector<float>{7 * pcmScale, 8 * pcmScale}));
}

TEST_F(WaveSampleLoadTest, LargeFormatChunkIsSkippedBeyondItsFields)
{
    // With a body of 41 bytes, 25 lie beyond the 16 bytes of basic fields, and a pad byte follows
    // because the size is odd. The data chunk is found only if both are skipped.
    const std::string path = writeFile(
        "fmt40.wav", riff(chunk("fmt ", fmtBody(1, 44100, 2, 16, 41)) + chunk("data", pcm16({9}))));
    sample.load(path.c_str());
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(frames(), std::vector<float>{9 * pcmScale});
}

// Other widths, more channels and a format chunk after another chunk are libsndfile's to read:
// a w of b bits becomes (float)w × (1/(2^(b-1) - 1)); of more than two channels the first two
// play, mixed for a mono output as a stereo file's are.
TEST_F(WaveSampleLoadTest, OtherWavFilesAreDecodedByTheLibrary)
{
    // Four little-endian 24-bit words: 65793, -1, -8388608 and 8388607. The length 12 is given
    // because the literal holds zero bytes, at which a string built without it would end.
    // Splitting the literal shows the word borders.
    const std::string s24("\x01\x01\x01" "\xFF\xFF\xFF" "\x00\x00\x80" "\xFF\xFF\x7F", 12);
    // Plus and minus 2^30, about half of full scale.
    const std::string s32 = le32(0x40000000) + le32(0xC0000000);
    // Two frames of three channels. The third value of each, 5000 and 9999, must not be heard; the
    // first frame becomes the mean of 100 and 300.
    const std::string threeChannels = pcm16({100, 300, 5000, -8, -2, 9999});
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<float> frames;
    } cases[] = {
        {"24bit.wav", riff(chunk("fmt ", fmtBody(1, 44100, 3, 24)) + chunk("data", s24)),
         {65793.0f * static_cast<float>(1.0 / 8388607.0), -1.0f * static_cast<float>(1.0 / 8388607.0),
          -8388608.0f * static_cast<float>(1.0 / 8388607.0), 8388607.0f * static_cast<float>(1.0 / 8388607.0)}},
        {"int32.wav", riff(chunk("fmt ", fmtBody(1, 44100, 4, 32)) + chunk("data", s32)),
         {1073741824.0f * static_cast<float>(1.0 / 2147483647.0), -1073741824.0f * static_cast<float>(1.0 / 2147483647.0)}},
        {"three-channels.wav", riff(chunk("fmt ", fmtBody(3, 44100, 6, 16)) + chunk("data", threeChannels)),
         {static_cast<float>((100 * pcmScale + 300 * pcmScale) * 0.5), static_cast<float>((-8 * pcmScale + -2 * pcmScale) * 0.5)}},
        {"list-first.wav", riff(chunk("LIST", "info") + chunk("fmt ", fmtBody(1, 44100, 2, 16)) + chunk("data", pcm16({1, 2}))),
         {1 * pcmScale, 2 * pcmScale}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops messages of the case before, so the check below speaks for this file alone.
        host.boxes.clear();
        sample.load(writeFile(c.name, c.bytes).c_str());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(reports().empty()) << reports().front();
        EXPECT_EQ(frames(), c.frames);
        EXPECT_STREQ(sample.getDisplayName(), std::string(c.name).substr(0, std::string(c.name).find('.')).c_str());
    }
}

TEST_F(WaveSampleLoadTest, MalformedFilesAreRefusedCleanly)
{
    // Valid pieces, so that a case can break a single thing and have its message point to that.
    const std::string fmt = chunk("fmt ", fmtBody(1, 44100, 2, 16));
    const std::string data = chunk("data", pcm16({1, 2}));
    // The messages show how far reading got: the RIFF mark, then WAVE, then the format chunk, then
    // the data. In huge-fmt the fields themselves can be read; skipping the claimed size then
    // leads past the end, so it is the data that is reported missing. Data shorter than its header
    // claims is refused rather than loaded in part.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "Missing RIFF: Can't read WAV file."},
        {"riff-only", "RIFF", "Missing WAVE: Can't read WAV file."},
        {"not-riff", "RIFX" + le32(4) + "WAVE" + fmt + data, "Missing RIFF: Can't read WAV file."},
        {"not-wave", "RIFF" + le32(4) + "AVI " + fmt + data, "Missing WAVE: Can't read WAV file."},
        {"fmt-cut", riff("fmt " + le32(16) + "\1\0\1\0"), "Missing fmt : Can't read WAV file."},
        {"fmt-size-missing", riff("fmt "), "Missing fmt : Can't read WAV file."},
        {"fmt-too-small", riff(chunk("fmt ", fmtBody(1, 44100, 2, 16).substr(0, 12)) + data),
         "Missing fmt : Can't read WAV file."},
        {"no-data", riff(fmt + chunk("LIST", "x")), "Missing data: Can't read WAV file."},
        {"data-header-cut", riff(fmt + "data" + le16(4)), "Missing data: Can't read WAV file."},
        {"zero-size-chunks", riff(fmt + chunk("a   ", "") + chunk("b   ", "") + chunk("c   ", "")),
         "Missing data: Can't read WAV file."},
        {"huge-chunk", riff(fmt + "junk" + le32(0xFFFFFFFF) + data), "Missing data: Can't read WAV file."},
        {"huge-fmt", riff("fmt " + le32(0xFFFFFFFE) + fmtBody(1, 44100, 2, 16) + data),
         "Missing data: Can't read WAV file."},
        // A file cut short, or one whose header claims a gigabyte: the data is not all there.
        {"data-past-end", riff(fmt + "data" + le32(1000) + pcm16({1, 2})),
         "The file is shorter than its header says: Can't read WAV file."},
        {"huge-data", riff(fmt + "data" + le32(0xFFFFFFF0) + pcm16({1, 2})),
         "The file is shorter than its header says: Can't read WAV file."},
        {"float-data-past-end", riff(chunk("fmt ", fmtBody(1, 44100, 4, 32, 16, 3)) + "data" + le32(64) + float32({1})),
         "The file is shorter than its header says: Can't read WAV file."},
        {"no-channels", riff(chunk("fmt ", fmtBody(0, 44100, 2, 16)) + data),
         "Only mono and stereo samples supported"},
        {"rate-zero", riff(chunk("fmt ", fmtBody(1, 0, 2, 16)) + data), "Sample rate 0: Can't read WAV file."},
        {"float-rate-zero", riff(chunk("fmt ", fmtBody(1, 0, 4, 32, 16, 3)) + chunk("data", float32({1}))),
         "Sample rate 0: Can't read WAV file."},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        sample.load(writeFile(std::string(c.name) + ".wav", c.bytes).c_str());
        // Names the case in a failure, since the checks sit in a shared helper.
        SCOPED_TRACE(c.name);
        expectRejected(c.message);
    }
}

TEST_F(WaveSampleLoadTest, OnlyRegularFilesAreOpened)
{
    const std::string fifo = (dir / "pipe.wav").string();
    // Opening a pipe for reading normally waits for a writer, and here there is none. A loader
    // that opened it in the plain way would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.wav");
    struct Case {
        std::string path;
        const char* message; // with the system's reason
    } cases[] = {
        {fifo, "can't open wave file: Not a regular file"},
        {(dir / "folder.wav").string(), "can't open wave file: Is a directory"},
        {(dir / "none.wav").string(), "can't open wave file: No such file or directory"},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        sample.load(c.path.c_str());
        expectRejected(c.message);
        // The report names the file it is about.
        EXPECT_EQ(host.boxes[0].text.rfind(" ." + c.path + ": ", 0), 0u) << host.boxes[0].text;
    }
}

TEST_F(WaveSampleLoadTest, PathLongerThanThePathBufferIsNotOpened)
{
    // Loaded first, so that the checks below show the sample being emptied and not just staying
    // empty.
    sample.load(writeFile("a.wav", wavFile(1, 44100, 16, pcm16({1, 2, 3}))).c_str());
    // Longer than the 4096 bytes Linux allows for a path.
    sample.load(std::string(5000, 'x').c_str());
    // The report text is cut to its limit by the path in front of the message.
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(sample.frameCount(), 0);
    EXPECT_STREQ(sample.getPath(), "");
}

TEST_F(WaveSampleLoadTest, FailedLoadEmptiesAPreviouslyLoadedSample)
{
    sample.load(writeFile("a.wav", wavFile(1, 44100, 16, pcm16({1, 2, 3}))).c_str());
    ASSERT_EQ(sample.frameCount(), 3);
    // The file ends right after the RIFF mark. The old frames, path and name go as well, so
    // nothing of a.wav can be mistaken for b.wav.
    sample.load(writeFile("b.wav", "RIFF").c_str());
    expectRejected("Missing WAVE: Can't read WAV file.");
}

TEST_F(WaveSampleLoadTest, EmptyDataThatNeedsConversionLeavesTheSampleEmptyWithoutMessage)
{
    // Stereo at half the rate needs mixing and resampling, but there are no frames to work on.
    // This counts as a successful load: no message, and the path stays.
    const std::string path = writeFile("nodata.wav", wavFile(2, 22050, 16, ""));
    sample.load(path.c_str());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(sample.frameCount(), 0);
    EXPECT_STREQ(sample.getPath(), path.c_str());
}

TEST_F(WaveSampleLoadTest, OutOfMemoryGivesUpKeepingThePath)
{
    // The half rate forces a conversion, which needs memory of its own.
    const std::string path = writeFile("oom.wav", wavFile(1, 22050, 16, pcm16({1, 2, 3, 4})));
    // Each request for memory fails from here on. It is put back right after the load, so the
    // checks run with the real allocator.
    MemBlock::reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    sample.load(path.c_str());
    MemBlock::reallocate = allocator;
    EXPECT_EQ(reports(), std::vector<std::string>{"Sorry, not enough memory to perform the operation"});
    EXPECT_EQ(sample.frameCount(), 0);
    // Unlike a refused file, this one was readable, so path and name survive and just the frames
    // are missing.
    EXPECT_STREQ(sample.getPath(), path.c_str());
    EXPECT_STREQ(sample.getDisplayName(), "oom");
}

TEST_F(WaveSampleLoadTest, ConversionLargerThanMemoryCanHoldIsOutOfMemory)
{
    // 1000 Hz to 44100 Hz stereo: 12.5 million frames become 551 million, 4.4 GB of floats.
    format.channels = 2;
    // The byte 0x80 is silence in 8-bit files. The output would take 551.25 million × 2 × 4 = 4.41
    // billion bytes; counted in 32 bits that would wrap to about 115 million, and the conversion
    // would write past a block of that size.
    const std::string path = writeFile("slow.wav", wavFile(1, 1000, 8, std::string(12500000, '\x80')));
    sample.load(path.c_str());
    EXPECT_EQ(reports(), std::vector<std::string>{"Sorry, not enough memory to perform the operation"});
    EXPECT_EQ(sample.frameCount(), 0);
}

TEST_F(WaveSampleLoadTest, LoadRewindsButKeepsVolumeAndSpeed)
{
    const std::string path = writeFile("k.wav", wavFile(1, 44100, 16, pcm16({1, 2, 3, 4, 5, 6})));
    sample.load(path.c_str());
    sample.setVolume(0.25f);
    sample.setSpeed(0.5f);
    sample.setPosition(3);
    // Makes sure there is a position to lose; otherwise the check for 0 below would prove nothing.
    ASSERT_NE(sample.getPosition(), 0);
    sample.load(path.c_str());
    EXPECT_EQ(sample.getPosition(), 0);
    EXPECT_EQ(sample.getVolume(), 0.25f);
    EXPECT_EQ(sample.getSpeed(), 0.5f);
}

TEST_F(WaveSampleLoadTest, SetFormatReloadsInTheNewFormat)
{
    const std::string path = writeFile("r.wav", wavFile(1, 22050, 16, pcm16({32767, 32767})));
    sample.load(path.c_str());
    // Two frames at 22050 Hz become four at 44100 Hz.
    EXPECT_EQ(sample.frameCount(), 4);
    format.rate = 22050;
    format.channels = 2;
    sample.setFormat(&format);
    // Two stereo frames, all at full scale. Converting the old frames again would show: their last
    // one had been interpolated halfway to silence, to 0.5. The new values come from the file,
    // whose rate now matches.
    EXPECT_EQ(frames(), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_STREQ(sample.getPath(), path.c_str());
}

TEST_F(WaveSampleLoadTest, UnloadEmptiesTheSample)
{
    sample.load(writeFile("u.wav", wavFile(1, 44100, 16, pcm16({1, 2}))).c_str());
    // Forgets the path too. setFormat reloads from the path, so a leftover one would bring the
    // frames back.
    sample.unload();
    EXPECT_EQ(sample.frameCount(), 0);
    EXPECT_STREQ(sample.getPath(), "");
    EXPECT_STREQ(sample.getDisplayName(), "");
    // Nothing left to reload.
    sample.setFormat(&format);
    EXPECT_EQ(sample.frameCount(), 0);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WaveSampleLoadTest, LoadWithoutFormatIsFatal)
{
    // EXPECT_EXIT runs the load in a child process and matches what that writes to stderr, so the
    // message has to go there instead of into a box.
    host.boxesToStderr = true;
    WaveSample unformatted;
    const std::string path = writeFile("x.wav", wavFile(1, 44100, 16, pcm16({1})));
    // 255 is what the system reports for an exit status of -1.
    EXPECT_EXIT(unformatted.load(path.c_str()), ::testing::ExitedWithCode(255),
                "No output format specified");
}

TEST_F(WaveSampleLoadTest, SurvivesEveryTruncationAndByteCorruption)
{
    // One base for each way of reading: 16-bit stereo that is mixed and resampled, with a chunk of
    // odd size to skip; float data taken as it is; and 8-bit data at a quarter of the output rate.
    const std::string bases[] = {
        riff(chunk("fmt ", fmtBody(2, 22050, 4, 16, 18)) + chunk("LIST", "abc") +
             chunk("data", pcm16({1, -2, 300, -400, 5000, -6000}))),
        riff(chunk("fmt ", fmtBody(1, 44100, 4, 32, 16, 3)) + chunk("data", float32({0.5f, -0.25f, 1.0f}))),
        riff(chunk("fmt ", fmtBody(1, 11025, 1, 8)) + chunk("data", pcm8({0, 128, 255}))),
    };
    const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    std::vector<std::string> files;
    // A base of n bytes gives n shortened files, from empty to one byte missing, and 6n files with
    // a single byte replaced. A base of 70 bytes would thus add 490. Where a replacement equals
    // the old byte the file stays valid, which the checks below allow for.
    for (const std::string& base : bases) {
        for (std::size_t n = 0; n < base.size(); ++n)
            files.push_back(base.substr(0, n));
        for (std::size_t i = 0; i < base.size(); ++i)
            for (unsigned char v : values) {
                std::string bytes = base;
                bytes[i] = static_cast<char>(v);
                files.push_back(bytes);
            }
    }
    const std::string path = (dir / "fuzzed.wav").string();
    for (const std::string& bytes : files) {
        host.boxes.clear();
        writeFile("fuzzed.wav", bytes);
        sample.load(path.c_str());
        // One message at most per load, even if several things are wrong with the file.
        ASSERT_LE(host.boxes.size(), 1u);
        // Reports about memory are left out because such a load keeps its path. Damage to a rate
        // or size field can lead there, for example by asking for a huge conversion.
        if (!host.boxes.empty() && host.boxes[0].text.find("memory") == std::string::npos) {
            ASSERT_EQ(sample.frameCount(), 0);
            ASSERT_STREQ(sample.getPath(), "");
        }
        // Whatever was loaded plays without reading outside the data.
        sample.setSpeed(0.7f);
        // Linear interpolation also reads the frame after the current one, which makes the end of
        // the data the critical place. At speed 0.7, 64 output frames cover about 45 sample
        // frames, more than these short files hold unless damage to the rate stretches them.
        sample.setInterpolation(Interpolation::Linear);
        // Has to come before start, so that playing begins at the first frame whatever the file
        // before left behind.
        sample.setPosition(0);
        sample.start();
        std::vector<float> out(64, 0.0f);
        sample.mix(out.data(), 64, format.channels);
    }
}
