// Values in a song file that the sequencer or the controls showing them could not take are
// brought into the range of the program's own controls when the song is read.
#include "song/headless_song_host.h"
#include "song/song_test.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class SongValuesTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        song = std::make_unique<HeadlessSongHost>(path("samples").c_str());
    }

    Song& model() { return song->engine().song(); }
    bool load(const std::string& items) { return song->load(writeFile("in.vlu", qvsong(items)).c_str()); }
    NoteCell noteAt(std::uint32_t step)
    {
        NoteCell cell;
        model().getPattern(0)->getNote(0, step, cell);
        return cell;
    }

    std::unique_ptr<HeadlessSongHost> song;
};

// The note panel shows a pitch as a semitone count from C of octave index 0; its octave
// selector has 8 octaves, so the count must lie in 0 … 95.
int panelSemitones(float pitch) { return static_cast<int>(12.0 * std::log2(16.0 * pitch) + 0.5); }

std::string note(std::int32_t step, double pitch, double volume, std::int32_t length)
{
    return field(16, int32Value(step) + field(22, realValue(pitch)) + field(8, realValue(volume)) +
                         field(25, int32Value(length)));
}

constexpr float highestPitch = 15.101989f; // B of the highest octave: 2^(7 + 11/12) / 16

} // namespace

TEST_F(SongValuesTest, TempoIsKeptWithinWhatTheControlsSet)
{
    struct Case {
        double inFile;
        float loaded;
    } cases[] = {
        {150.0, 150.0f}, {1.0, 1.0f},   {309.0, 309.0f}, {0.0, 1.0f},  {-80.0, 1.0f},
        {0.25, 1.0f},    {309.5, 309.0f}, {1e6, 309.0f}, {3.0e38, 309.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inFile);
        ASSERT_TRUE(load(field(9, realValue(c.inFile))));
        EXPECT_EQ(model().getTempo(), c.loaded);
        EXPECT_GE(song->engine().player().getStepLength(), 1.0);
        // The tempo control shows it as a whole number.
        EXPECT_EQ(static_cast<int>(model().getTempo()), static_cast<int>(c.loaded));
    }
    // A 32-bit float from the file gets the same treatment.
    ASSERT_TRUE(load(field(9, floatValue(-std::numeric_limits<float>::max()))));
    EXPECT_EQ(model().getTempo(), 1.0f);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongValuesTest, MasterAndInstrumentVolumesAreKeptWithin0And100Percent)
{
    struct Case {
        double inFile;
        float loaded;
    } cases[] = {{0.7, 0.7f}, {0.0, 0.0f}, {1.0, 1.0f}, {-1.0, 0.0f}, {1.5, 1.0f}, {1e30, 1.0f}, {-1e30, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inFile);
        ASSERT_TRUE(load(field(8, realValue(c.inFile)) + field(10, field(8, realValue(c.inFile)))));
        EXPECT_EQ(model().getVolume(), c.loaded);
        EXPECT_EQ(*song->engine().instrument(0).volumeRef(), c.loaded);
        EXPECT_NEAR(song->engine().volumePanelValue(), 1.0 - static_cast<double>(c.loaded), 1e-6);
    }
}

TEST_F(SongValuesTest, NotesAreKeptWithinWhatTheNotePanelSets)
{
    const double huge = 1e30;
    ASSERT_TRUE(load(field(11, field(16, int32Value(0))) +
                     field(13, field(11, note(0, 1.0, 1.0, 512) +      // in range: as it is
                                         note(1, 0.0, 1.0, 0) +        // pitch 0
                                         note(2, -2.0, huge, -5) +     // negative pitch and length
                                         note(3, huge, 1.3, 1 << 30) + // beyond the controls
                                         note(4, 0.01, 0.0, 16384) +   // a silent note is a note
                                         note(5, 2.0, -0.5, 256)))));  // negative volume: no note
    struct Expected {
        float volume;
        float pitch;
        std::int32_t length;
    } expected[] = {
        {1.0f, 1.0f, 512},          {1.0f, 0.0625f, 0},       {1.2f, 0.0625f, 0},
        {1.2f, highestPitch, 16384}, {0.0f, 0.0625f, 16384}, {-1.0f, 1.0f, 0},
    };
    for (std::uint32_t step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        const NoteCell cell = noteAt(step);
        EXPECT_EQ(cell.volume, expected[step].volume);
        EXPECT_FLOAT_EQ(cell.pitch, expected[step].pitch);
        EXPECT_EQ(cell.length, expected[step].length);
        EXPECT_GE(panelSemitones(cell.pitch), 0);
        EXPECT_LE(panelSemitones(cell.pitch), 95);
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongValuesTest, ASongOfExtremeValuesPlaysAndExportsFinitely)
{
    writeFile("kick.wav", wav16({30000, -30000, 20000, -20000, 10000, -10000}));
    const double huge = 3.0e38;
    ASSERT_TRUE(load(field(8, realValue(huge)) + field(9, realValue(huge)) + field(14, int32Value(1)) +
                     field(23, int32Value(1)) + field(10, field(15, stringValue(u"kick.wav")) + field(8, realValue(huge))) +
                     field(11, field(16, int32Value(0))) +
                     field(13, field(11, note(0, huge, huge, 1 << 30)))));
    std::vector<float> block(4096);
    model().start();
    for (int i = 0; i < 20; ++i) {
        model().render(block.data(), 4096, 1);
        for (float v : block)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 2.0f) << v;
    }
    song->engine().stopPlayback();
    EXPECT_TRUE(song->exportWav(path("out.wav").c_str()));
    EXPECT_TRUE(host.boxes.empty());
}
