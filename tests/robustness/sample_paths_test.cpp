// A song may name anything as a sample: a FIFO, a folder, a device, a file still being
// written. Only regular files are read. The song's search passes over anything else as it does
// over a missing file (the user is asked to find the sample); a path chosen by hand that is
// not a regular file is the "can't open wave file" report. Nothing ever blocks: an alarm ends
// the test program if a load hangs.
#include "song/headless_song_host.h"
#include "song/song_test.h"

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SamplePathsTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        std::filesystem::create_directories(path("samples"));
        song = std::make_unique<HeadlessSongHost>(path("samples").c_str());
        ASSERT_EQ(::mkfifo(path("pipe.wav").c_str(), 0600), 0);
        std::filesystem::create_directories(path("folder.wav"));
        std::filesystem::create_symlink("/dev/zero", path("zero.wav"));
        writeFile("kick.wav", wav16({1000, -1000, 500}));
        // A guard against a hang: the default action of SIGALRM ends the program.
        ::alarm(30);
    }
    void TearDown() override
    {
        ::alarm(0);
        SongTest::TearDown();
    }

    // A song whose tracks name these samples, in order.
    bool loadSongNaming(std::initializer_list<std::u16string> samples)
    {
        std::string items;
        for (const auto& name : samples)
            items += field(10, field(15, stringValue(name)));
        return song->load(writeFile("song.vlu", qvsong(items)).c_str());
    }
    WaveSample& sample(std::uint32_t track) { return song->engine().instrument(track).sample(); }
    bool reported(const std::string& text) const
    {
        for (const auto& box : host.boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<HeadlessSongHost> song;
};

} // namespace

TEST_F(SamplePathsTest, WhatIsNotARegularFileIsPassedOverAsMissing)
{
    host.answers.assign(4, platform::Answer::No);
    ASSERT_TRUE(loadSongNaming({u"pipe.wav", u"folder.wav", u"zero.wav", u"/dev/zero", u"kick.wav"}));
    for (std::uint32_t track = 0; track < 4; ++track) {
        SCOPED_TRACE(track);
        EXPECT_EQ(sample(track).frameCount(), 0);
        EXPECT_STREQ(sample(track).getPath(), "");
    }
    EXPECT_EQ(sample(4).frameCount(), 3);
    ASSERT_EQ(host.boxes.size(), 4u);
    for (const auto& box : host.boxes) {
        EXPECT_EQ(box.caption, "Sampler");
        EXPECT_EQ(box.text.rfind("Can't find file \"", 0), 0u) << box.text;
    }
}

TEST_F(SamplePathsTest, WhatIsNotARegularFileCantBeOpenedWhenChosenByHand)
{
    for (const std::string& chosen : {path("pipe.wav"), path("folder.wav"), std::string("/dev/zero")}) {
        SCOPED_TRACE(chosen);
        FixedChooser chooser(chosen);
        song->engine().setSampleChooser(&chooser);
        host.boxes.clear();
        host.answers = {platform::Answer::Yes};
        ASSERT_TRUE(loadSongNaming({u"missing.wav"}));
        EXPECT_TRUE(reported("can't open wave file"));
        EXPECT_EQ(sample(0).frameCount(), 0);
        song->engine().setSampleChooser(nullptr);
    }
}

TEST_F(SamplePathsTest, AFileStillBeingWrittenIsRefusedUntilItIsComplete)
{
    // The header promises 20000 bytes of samples; 1000 are there so far, and the writer keeps
    // the file open while the song loads.
    const std::string header = "RIFF" + le32(20036) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(44100) +
                               le32(88200) + le16(2) + le16(16) + "data" + le32(20000);
    std::ofstream growing(path("growing.wav"), std::ios::binary);
    growing << header << std::string(1000, '\x01');
    growing.flush();

    ASSERT_TRUE(loadSongNaming({u"growing.wav"}));
    EXPECT_TRUE(reported("The file is shorter than its header says: Can't read WAV file."));
    EXPECT_EQ(sample(0).frameCount(), 0);

    // Once complete it loads.
    growing << std::string(19000, '\x01');
    growing.close();
    host.boxes.clear();
    ASSERT_TRUE(loadSongNaming({u"growing.wav"}));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(sample(0).frameCount(), 10000);
}
