/*
 * Drives a SongEngine through a HeadlessSongHost, without a window or sound device. A test writes
 * WAV and song files built from raw fields, loads them or edits the song directly, and then checks
 * engine state, the boxes recorded in host.boxes, or the bytes of an exported WAV. Sample lookup
 * is tested as a chain: the song's folder, the samples folder, then a question to the user. Export
 * tests compare exact frames and values, so they depend on the engine's float arithmetic and on
 * the 46-byte header of its WAV files.
 */
#include "song/headless_song_host.h"
#include "song_test.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own host and engine
// and no song state passes between them.
class SongEngineTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        samples = path("samples");
        std::filesystem::create_directories(samples);
        song = std::make_unique<HeadlessSongHost>(samples.c_str());
    }

    SongEngine& engine() { return song->engine(); }
    Song& model() { return engine().song(); }
    // A song file naming one sample for track 0.
    std::string songNaming(const std::u16string& sample)
    {
        // Item 10 is a track and item 15 inside it the path of its sample. Each further item 10
        // describes the next track, so the order of the items gives the track number.
        return qvsong(field(10, field(15, stringValue(sample))));
    }

    std::string samples;
    std::unique_ptr<HeadlessSongHost> song;
};

// Plays the user's part in the file dialog. The path argument works both ways: it arrives with the
// proposal, which is kept for the test to check, and leaves with the choice. An empty choice means
// cancel and leaves the path as it came.
class ScriptedChooser : public SampleChooser {
public:
    bool chooseSample(PathBuffer& path) override
    {
        proposed = path.str();
        if (chosen.empty())
            return false;
        path.assign(chosen.c_str());
        return true;
    }
    std::string proposed;
    std::string chosen;
};

// Reads one little-endian 16-bit value of a mono export. The bytes are made unsigned first, or a
// low byte above 0x7F would sign-extend over the high one; the final cast restores the sign, so
// 0x18 0xFC gives 0xFC18, which is -1000. The frame must lie inside the file, as nothing checks
// it.
std::int16_t sampleAt(const std::string& wav, std::size_t frame)
{
    const std::size_t at = 46 + frame * 2;
    return static_cast<std::int16_t>(std::uint8_t(wav[at]) | std::uint8_t(wav[at + 1]) << 8);
}

} // namespace

TEST_F(SongEngineTest, StartsAsAnEmptySongOf40TracksAnd40Patterns)
{
    EXPECT_EQ(engine().player().getRowCount(), 40u);
    EXPECT_EQ(model().getPatternCount(), 40u);
    EXPECT_EQ(model().getRowCount(), 40u);
    EXPECT_EQ(model().getColumnCount(), 256u);
    EXPECT_EQ(engine().player().getColumnCount(), 16u);
    EXPECT_EQ(model().getPattern(39)->getColumns(), 16u);
    EXPECT_EQ(engine().player().getBeatsPerPattern(), 4);
    EXPECT_EQ(model().getTempo(), 150.0f);
    EXPECT_EQ(model().getVolume(), 0.7f);
    // 16 steps at 150 BPM and 4 beats a pattern make 10 steps a second, or 4410 frames a step.
    // Float rounding lands one float below that, and this matters later: whole steps count 4409
    // frames, not 4410.
    EXPECT_EQ(engine().player().getStepLength(), 4409.99951171875);
    EXPECT_EQ(model().getLoopBegin(), 0);
    EXPECT_EQ(model().getLoopEnd(), 0); // no loop end: the last used column
    for (std::uint32_t t = 0; t < 40; ++t) {
        EXPECT_EQ(*engine().instrument(t).volumeRef(), 0.7f);
        // Compares addresses: all instruments refer to the engine's one format object, so a change
        // of output format reaches them without being copied.
        EXPECT_EQ(engine().instrument(t).sample().getFormat(), &engine().format());
    }
    EXPECT_EQ(engine().format().rate, 44100);
    EXPECT_EQ(engine().format().bits, 32);
    EXPECT_EQ(engine().format().channels, 1);
}

// Sets everything to a value other than its default first, so that a part the reset forgets shows
// up. Tempo and volume are the exceptions and must still read 90 and 0.3 afterwards.
TEST_F(SongEngineTest, ResetEmptiesTheSongButKeepsTempoAndVolume)
{
    writeFile("samples/a.wav", wav16({1, 2, 3}));
    engine().instrument(3).sample().load((samples + "/a.wav").c_str());
    *engine().instrument(3).volumeRef() = 0.2f;
    engine().player().setName(3, "bass");
    model().setName(2, "verse");
    model().getPattern(2)->setNote(1, 1, {1.0f, 1.0f, 0});
    // The player's current pattern is filled and checked as well as pattern 2 of the song, since a
    // reset has to empty both.
    engine().player().pattern().setNote(1, 1, {1.0f, 1.0f, 0});
    model().getGrid().setCell(2, 9, 1.0f);
    model().setLoopBegin(4);
    model().setLoopEnd(6);
    engine().setPatternLength(32);
    engine().applyBeatsPerPattern(8);
    engine().applyTempo(90.0);
    engine().applyMasterVolume(0.3);

    engine().resetSong();
    EXPECT_EQ(engine().instrument(3).sample().frameCount(), 0);
    EXPECT_STREQ(engine().instrument(3).sample().getPath(), "");
    EXPECT_EQ(*engine().instrument(3).volumeRef(), 0.7f);
    EXPECT_EQ(engine().player().getName(3), nullptr);
    EXPECT_EQ(model().getName(2), nullptr);
    EXPECT_EQ(model().getPattern(2)->getCell(1, 1), 0.0f);
    EXPECT_EQ(engine().player().pattern().getCell(1, 1), 0.0f);
    EXPECT_EQ(model().getGrid().getCell(2, 9), 0.0f);
    EXPECT_EQ(model().getLoopBegin(), 0);
    EXPECT_EQ(model().getLoopEnd(), 0);
    EXPECT_EQ(engine().player().getColumnCount(), 16u);
    EXPECT_EQ(engine().player().getBeatsPerPattern(), 4);
    EXPECT_EQ(model().getTempo(), 90.0f);
    EXPECT_EQ(model().getVolume(), 0.3f);
}

// The panel values run backwards: tempo is held as 1 - BPM / 300, so 120 BPM is 0.6, and volume as
// 1 - volume, so 0.25 is 0.75.
TEST_F(SongEngineTest, PanelValuesHoldTempoAndVolumeAsTheControlsDo)
{
    engine().applyTempo(120.0);
    engine().applyMasterVolume(0.25);
    EXPECT_EQ(engine().tempoPanelValue(), 1.0 - 120.0 / 300.0);
    EXPECT_EQ(engine().volumePanelValue(), 0.75);
    // Changing the song directly leaves the panel values alone, so applying them brings back 120
    // BPM and 0.25.
    model().setTempo(10.0f);
    model().setVolume(1.0f);
    engine().applyPanelValues();
    // The expected tempo repeats the round trip in double before narrowing, because 1 - (1 - x)
    // need not give x back exactly.
    EXPECT_EQ(model().getTempo(), static_cast<float>((1.0 - (1.0 - 120.0 / 300.0)) * 300.0));
    EXPECT_EQ(model().getVolume(), 0.25f);
}

TEST_F(SongEngineTest, ASongLoadSetsTheStepRateFromTheLoadedStepsAndBeats)
{
    // The file sets the tempo before steps and beats; applying the panel values afterwards
    // tells the voices the step rate that belongs to all three.
    ASSERT_TRUE(song->load(writeFile("s.vlu", qvsong(field(9, realValue(100.0)) + field(14, int32Value(8)) +
                                                     field(23, int32Value(2)))).c_str()));
    EXPECT_EQ(model().getTempo(), 100.0f);
    // 8 steps at 100 BPM over 2 beats are about 6.67 steps a second, so a step lasts about 6615
    // frames. The sum is done in float and then widened, to match the engine to the last bit.
    EXPECT_EQ(engine().player().getStepLength(),
              double(44100.0f / (8.0f * 100.0f * 0.016666668f / 2.0f)));
}

TEST_F(SongEngineTest, SamplesAreFoundBesideTheSongAndInTheSamplesFolder)
{
    // The files hold one, two and three frames, so a frame count tells which of them was loaded.
    writeFile("songs/drums/kick.wav", wav16({100}));
    writeFile("samples/snare.wav", wav16({200, 200}));
    writeFile("samples/hat.wav", wav16({300, 300, 300}));
    const std::string songFile = writeFile(
        "songs/s.vlu", qvsong(field(10, field(15, stringValue(u"drums\\kick.wav"))) +
                              field(10, field(15, stringValue(u"kit\\snare.wav"))) +
                              field(10, field(15, stringValue(u"\\My Documents\\Velotune\\hat.wav")))));
    ASSERT_TRUE(song->load(songFile.c_str()));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(std::string(engine().instrument(0).sample().getPath()), path("songs/drums/kick.wav"));
    // There is no kit folder beside the song, so the lookup falls back to the bare file name in
    // the samples folder.
    EXPECT_EQ(std::string(engine().instrument(1).sample().getPath()), samples + "/snare.wav");
    // An absolute path from the handheld that has moved into the samples folder: no question.
    EXPECT_EQ(std::string(engine().instrument(2).sample().getPath()), samples + "/hat.wav");
    EXPECT_EQ(engine().instrument(2).sample().frameCount(), 3);
    // Finding a sample in another place than the one stored does not count as a change; only a
    // file picked by the user does, as a later test shows.
    EXPECT_FALSE(song->modified());
}

// No skips one sample and the next missing one is asked about again; Cancel drops all further
// questions of that load. Either way the load succeeds and the track stays without a sample.
TEST_F(SongEngineTest, AMissingSampleAsksAndCancelStopsTheQuestions)
{
    const std::string songFile = writeFile(
        "s.vlu", qvsong(field(10, field(15, stringValue(u"gone.wav"))) + field(10, field(15, stringValue(u"lost.wav")))));
    host.answers = {platform::Answer::No};
    ASSERT_TRUE(song->load(songFile.c_str()));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].caption, "Sampler");
    EXPECT_EQ(host.boxes[0].buttons, platform::Buttons::YesNoCancel);
    // The file the song names, beside the song (not the last place looked in).
    EXPECT_EQ(host.boxes[0].text,
              "Can't find file \"" + path("gone.wav") + "\", do you want to try to find it manually?");
    EXPECT_EQ(engine().instrument(0).sample().frameCount(), 0);

    host.boxes.clear();
    host.answers = {platform::Answer::Cancel};
    ASSERT_TRUE(song->load(songFile.c_str()));
    EXPECT_EQ(host.boxes.size(), 1u);
    // The next load asks again.
    host.boxes.clear();
    host.answers = {platform::Answer::No, platform::Answer::No};
    ASSERT_TRUE(song->load(songFile.c_str()));
    EXPECT_EQ(host.boxes.size(), 2u);
}

namespace {

// The engine asks whoever owns it, and nobody when nobody was given.
class RecordedQuestion : public MissingSampleQuestion {
public:
    // Caption and text are joined into one string, so a single comparison checks both along with
    // the number of questions.
    MissingSampleAnswer askMissingSample(const char* text, const char* caption) override
    {
        asked.push_back(std::string(caption) + ": " + text);
        return MissingSampleAnswer::Skip;
    }
    std::vector<std::string> asked;
};

} // namespace

// An owner's question object takes the place of the host's message box, hence the empty box list.
// With a null pointer nobody is asked, and the missing sample is skipped in silence.
TEST_F(SongEngineTest, TheMissingSampleQuestionGoesToTheEnginesOwner)
{
    const std::string songFile = writeFile("s.vlu", songNaming(u"gone.wav"));
    RecordedQuestion question;
    engine().setMissingSampleQuestion(&question);
    ASSERT_TRUE(song->load(songFile.c_str()));
    EXPECT_EQ(question.asked, std::vector<std::string>{"Sampler: Can't find file \"" + path("gone.wav") +
                                                       "\", do you want to try to find it manually?"});
    EXPECT_TRUE(host.boxes.empty());

    // The engine holds only a pointer to the local question object, and the fixture's engine
    // outlives it.
    engine().setMissingSampleQuestion(nullptr);
    ASSERT_TRUE(song->load(songFile.c_str()));
    EXPECT_EQ(question.asked.size(), 1u);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(engine().instrument(0).sample().frameCount(), 0);
}

TEST_F(SongEngineTest, TheMissingSampleQuestionNamesTheFileTheSongNames)
{
    // Pairs the path as the song file stores it, with backslashes, with the path the question must
    // show.
    struct Case {
        std::u16string stored;
        std::string named;
    };
    const Case cases[] = {
        // Relative: beside the song's file, in the song's sub-folder.
        {u"drums\\kick.wav", path("songs/drums/kick.wav")},
        {u"kick.wav", path("songs/kick.wav")},
        // Absolute: as stored, in the host's form.
        {u"\\My Documents\\kick.wav", "/My Documents/kick.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string songFile = writeFile("songs/s.vlu", songNaming(c.stored));
        // Boxes pile up across loads, so the list is emptied to let the count of one hold for this
        // case alone.
        host.boxes.clear();
        host.answers = {platform::Answer::No};
        ASSERT_TRUE(song->load(songFile.c_str()));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "Can't find file \"" + c.named + "\", do you want to try to find it manually?");
    }
}

// The folder of the file the user picks becomes the new samples folder, which is why a single Yes
// settles both missing samples. The song counts as modified until a save succeeds.
TEST_F(SongEngineTest, ASampleFoundByTheUserMovesTheSamplesFolderAndModifiesTheSong)
{
    writeFile("moved/gone.wav", wav16({1, 2}));
    writeFile("moved/lost.wav", wav16({1, 2, 3}));
    ScriptedChooser chooser;
    chooser.chosen = path("moved/gone.wav");
    engine().setSampleChooser(&chooser);
    const std::string songFile = writeFile(
        "s.vlu", qvsong(field(10, field(15, stringValue(u"gone.wav"))) + field(10, field(15, stringValue(u"lost.wav")))));
    host.answers = {platform::Answer::Yes};
    ASSERT_TRUE(song->load(songFile.c_str()));
    EXPECT_EQ(chooser.proposed, "gone.wav");
    EXPECT_EQ(std::string(engine().instrument(0).sample().getPath()), path("moved/gone.wav"));
    // The second sample is then found in the new samples folder without a question.
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(std::string(engine().instrument(1).sample().getPath()), path("moved/lost.wav"));
    EXPECT_STREQ(engine().samplesFolder(), path("moved").c_str());
    EXPECT_TRUE(engine().samplesRelocated());
    EXPECT_TRUE(song->modified());
    // A save that fails leaves the song modified.
    EXPECT_FALSE(song->save("/dev/full"));
    // On Linux /dev/full refuses every write with "no space left", which makes the save above fail
    // whatever the real disk holds.
    EXPECT_TRUE(song->modified());
    ASSERT_TRUE(song->save(path("s.vlu").c_str()));
    EXPECT_FALSE(song->modified());
}

// A sample below the song's folder is stored relative to that folder, one below the samples folder
// relative to the samples folder, and any other keeps its full path. These are the two places a
// load searches.
TEST_F(SongEngineTest, RelativeSamplePaths)
{
    const std::string songPath = path("songs/a.vlu");
    EXPECT_EQ(std::string(engine().relativeSamplePath(songPath.c_str(), path("songs/x/k.wav").c_str())), "x/k.wav");
    EXPECT_EQ(std::string(engine().relativeSamplePath(songPath.c_str(), (samples + "/k.wav").c_str())), "k.wav");
    EXPECT_EQ(std::string(engine().relativeSamplePath(songPath.c_str(), "/elsewhere/k.wav")), "/elsewhere/k.wav");
    // An untitled song has no folder of its own.
    EXPECT_EQ(std::string(engine().relativeSamplePath("", (samples + "/d/k.wav").c_str())), "d/k.wav");
}

TEST_F(SongEngineTest, InterpolationReachesEveryInstrument)
{
    engine().applyInterpolation(Interpolation::Linear);
    EXPECT_EQ(engine().getInterpolation(), Interpolation::Linear);
    for (std::uint32_t t = 0; t < 40; ++t)
        EXPECT_EQ(engine().instrument(t).sample().getInterpolation(), Interpolation::Linear);
}

TEST_F(SongEngineTest, ExportRendersTheWholePlaylist)
{
    // An impulse: only the first frame sounds, so every note shows as one value.
    std::vector<std::int16_t> impulse(100, 0);
    impulse[0] = 16000;
    writeFile("samples/click.wav", wav16(impulse));
    engine().instrument(0).sample().load((samples + "/click.wav").c_str());
    // The cell arguments are track and step, then volume, pitch and length. In the grid they are
    // pattern and playlist column, so patterns 0 and 1 play one after the other.
    model().getPattern(0)->setNote(0, 0, {1.0f, 1.0f, 0});
    model().getPattern(1)->setNote(0, 0, {1.0f, 1.0f, 0});
    model().getPattern(1)->setNote(0, 1, {0.5f, 1.0f, 0});
    model().getGrid().setCell(0, 0, 1.0f);
    model().getGrid().setCell(1, 1, 1.0f);
    ASSERT_TRUE(song->exportWav(path("out.wav").c_str()));

    const std::string wav = readFile(path("out.wav"));
    // One pattern is 16 × 4409.9995 frames, cut to 70559; two playlist columns are used.
    const std::size_t frames = 2 * 70559;
    // Two bytes a frame: the default format has one channel, and the export writes 16-bit values
    // although the engine's format says 32 bits.
    ASSERT_EQ(wav.size(), 46 + frames * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    std::vector<std::size_t> sounding;
    for (std::size_t f = 0; f < frames; ++f)
        if (sampleAt(wav, f) != 0)
            sounding.push_back(f);
    // The cycle is 16 × 4409 = 70544 frames, but notes after a wrap are placed from the
    // pattern length, 70559: the block that follows the wrap starts its notes 15 frames late.
    // The export lasts two pattern lengths, so the song's restart at 2 × 70544 + 15 sounds
    // in its last 15 frames, under the fade.
    EXPECT_EQ(sounding, (std::vector<std::size_t>{0, 70559, 70559 + 4409, 2 * 70544 + 15}));
    const float sample = 16000.0f * (1.0f / 32767.0f);
    // Track volume × note volume × master volume, about 0.49, so the impulse of 16000 comes out
    // near 7840, and the half-volume note near 3920. Keep the order of the factors, as another
    // order may round differently and shift the truncated value by one.
    const float full = (0.7f * 1.0f) * 0.7f;
    const float half = (0.7f * 0.5f) * 0.7f;
    EXPECT_EQ(sampleAt(wav, 0), static_cast<std::int16_t>(sample * full * 1.0f * 32767.0));
    EXPECT_EQ(sampleAt(wav, 70559), static_cast<std::int16_t>(sample * full * 1.0f * 32767.0));
    EXPECT_EQ(sampleAt(wav, 74968), static_cast<std::int16_t>(sample * half * 1.0f * 32767.0));
    // Frame 141103 has 15 of the 141118 frames left. The fade runs linearly over the last 1323
    // frames, 30 ms at this rate, so the gain there is 15 / 1323.
    EXPECT_EQ(sampleAt(wav, 141103), static_cast<std::int16_t>(sample * full * (15.0f / 1323.0f) * 32767.0));
    EXPECT_EQ(model().getState(), PlayState::Stopped);
}

TEST_F(SongEngineTest, ExportsOfTheSameSongAreIdentical)
{
    std::vector<std::int16_t> tone(20000);
    // A multiplicative hash gives a noisy tone that is the same in every run; the cast keeps the
    // low 16 bits of each product.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>((i * 2654435761u) >> 18);
    writeFile("samples/tone.wav", wav16(tone));
    engine().setOutputFormat(22050, 2);
    engine().applyInterpolation(Interpolation::Linear);
    engine().instrument(5).sample().load((samples + "/tone.wav").c_str());
    // Pitch climbs from 0.5 to 2.0 over the steps, and every third step from 0 on has a length of
    // 300, so resampling and note lengths both enter the comparison.
    for (std::uint32_t s = 0; s < 16; ++s)
        model().getPattern(0)->setNote(5, s, {0.9f, 0.5f + 0.1f * float(s), s % 3 ? 0 : 300});
    model().getGrid().setCell(0, 0, 1.0f);
    // Column 1 stays empty between two used columns but still counts, which makes the export three
    // patterns long.
    model().getGrid().setCell(0, 2, 1.0f);
    ASSERT_TRUE(song->save(path("song.vlu").c_str()));
    ASSERT_TRUE(song->exportWav(path("first.wav").c_str()));
    ASSERT_TRUE(song->exportWav(path("second.wav").c_str()));

    // A second engine shares nothing with the first but the saved song and the sample file. Output
    // format and interpolation are set by hand to match.
    HeadlessSongHost other(samples.c_str());
    other.engine().setOutputFormat(22050, 2);
    other.engine().applyInterpolation(Interpolation::Linear);
    ASSERT_TRUE(other.load(path("song.vlu").c_str()));
    ASSERT_TRUE(other.exportWav(path("third.wav").c_str()));

    const std::string first = readFile(path("first.wav"));
    // Stereo at 16 bits takes 4 bytes a frame.
    EXPECT_EQ(first.size(), 46u + 3u * std::size_t(other.engine().player().getLength()) * 4);
    // Compared inside EXPECT_TRUE so that a failure does not print whole WAV files.
    EXPECT_TRUE(first == readFile(path("second.wav")));
    EXPECT_TRUE(first == readFile(path("third.wav")));
}

TEST_F(SongEngineTest, ExportAfterPlaybackSoundsLikeAFreshExport)
{
    std::vector<std::int16_t> tone(20000, 8000);
    writeFile("samples/tone.wav", wav16(tone));
    engine().instrument(0).sample().load((samples + "/tone.wav").c_str());
    // The tone lasts 20000 frames and a step about 4410, so each note is still sounding when the
    // next one cuts it.
    for (std::uint32_t s = 0; s < 16; ++s)
        model().getPattern(0)->setNote(0, s, {1.0f, 1.0f, 0});
    model().getGrid().setCell(0, 0, 1.0f);
    ASSERT_TRUE(song->exportWav(path("fresh.wav").c_str()));
    // Play part of the song: every step cuts the note before it, which leaves a tail sounding.
    song->startPlayback();
    std::vector<float> out(5000);
    // 5000 frames end 591 frames into the second step, just after the first cut. Playback is left
    // running, so the export itself has to discard the voices and their tails.
    model().render(out.data(), 5000, 1);
    ASSERT_TRUE(song->exportWav(path("after.wav").c_str()));
    EXPECT_TRUE(readFile(path("fresh.wav")) == readFile(path("after.wav")));
}

// Pan lowers only the side it turns away from: 0.25 gives left 1 - 0.25 = 0.75 and right 1. The
// centre is 1 on both sides, not the reduced level of an equal-power pan, and negative zero counts
// as centre.
TEST(PanGain, ABalanceThatLeavesTheCentreAsItIs)
{
    struct Case {
        float pan;
        float left;
        float right;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f},   {-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f},
        {-0.5f, 1.0f, 0.5f},  {0.25f, 0.75f, 1.0f}, {-0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoiceBase::panGain(c.pan, 0), c.left) << c.pan;
        EXPECT_EQ(VoiceBase::panGain(c.pan, 1), c.right) << c.pan;
    }
}

TEST_F(SongEngineTest, APanIsKeptWithinTheRange)
{
    Instrument& instrument = engine().instrument(0);
    // A NaN compares false with both limits, so an ordinary clamp would let it through into every
    // gain; it has to become the centre instead.
    const float values[][2] = {{0.3f, 0.3f}, {-2.0f, -1.0f}, {5.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& v : values) {
        instrument.setPan(v[0]);
        EXPECT_EQ(instrument.getPan(), v[1]) << v[0];
    }
}

namespace {

// The 16-bit values of one channel of an export (46-byte header).
std::vector<std::int16_t> channelOf(const std::string& wav, int channel, int channels)
{
    std::vector<std::int16_t> values;
    // Steps over whole frames from the channel's first value: channel 1 of 2 reads at bytes 48,
    // 52, 56 and so on. The at + 1 test drops a value cut off at the end of the file.
    for (std::size_t at = 46 + std::size_t(channel) * 2; at + 1 < wav.size(); at += std::size_t(channels) * 2)
        values.push_back(static_cast<std::int16_t>(std::uint8_t(wav[at]) | std::uint8_t(wav[at + 1]) << 8));
    return values;
}

} // namespace

TEST_F(SongEngineTest, PanBalancesTheStereoOutputAndMonoIgnoresIt)
{
    std::vector<std::int16_t> tone(20000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(((i * 2654435761u) >> 18) & 0x3FFF);
    writeFile("samples/tone.wav", wav16(tone));
    engine().applyInterpolation(Interpolation::Linear);
    engine().instrument(2).sample().load((samples + "/tone.wav").c_str());
    // Notes that cut each other (faded tails) at several pitches.
    for (std::uint32_t s = 0; s < 16; s += 2)
        model().getPattern(0)->setNote(2, s, {0.9f, 0.5f + 0.1f * float(s), s % 3 ? 0 : 300});
    model().getGrid().setCell(0, 0, 1.0f);

    // Sets format and pan on every call and writes over the same file, so the result is read back
    // before the next render replaces it.
    const auto render = [&](int channels, float pan) {
        engine().setOutputFormat(44100, channels);
        engine().instrument(2).setPan(pan);
        const std::string out = path("out.wav");
        EXPECT_TRUE(song->exportWav(out.c_str()));
        return readFile(out);
    };
    const std::string centre = render(2, 0.0f);
    const std::vector<std::int16_t> left = channelOf(centre, 0, 2);
    const std::vector<std::int16_t> right = channelOf(centre, 1, 2);
    // Without this check a silent export would pass all the comparisons below.
    ASSERT_NE(left, std::vector<std::int16_t>(left.size(), 0));

    const std::string fullLeft = render(2, -1.0f);
    // At full left the left channel must equal the centred one bit for bit, because its gain stays
    // exactly 1.
    EXPECT_EQ(channelOf(fullLeft, 0, 2), left);
    EXPECT_EQ(channelOf(fullLeft, 1, 2), std::vector<std::int16_t>(right.size(), 0));
    const std::string fullRight = render(2, 1.0f);
    EXPECT_EQ(channelOf(fullRight, 0, 2), std::vector<std::int16_t>(left.size(), 0));
    EXPECT_EQ(channelOf(fullRight, 1, 2), right);

    // Half left: the right channel at half its level, within the rounding of 16 bits.
    const std::vector<std::int16_t> halfRight = channelOf(render(2, -0.5f), 1, 2);
    ASSERT_EQ(halfRight.size(), right.size());
    // Both exports are cut to whole numbers separately, hence the tolerance: 101.9 is stored as
    // 101 and its half, 50.95, as 50, while 101 / 2 is 50.5.
    for (std::size_t i = 0; i < right.size(); ++i)
        ASSERT_NEAR(halfRight[i], right[i] / 2.0, 1.0) << i;

    EXPECT_TRUE(render(1, -1.0f) == render(1, 0.0f)) << "mono ignores the pan";
    // Rendering the centre again after the other pans and the mono runs shows that none of them
    // leaves a trace in the engine.
    EXPECT_TRUE(render(2, 0.0f) == centre);
}

// Mute and solo are set on different tracks, so each flag is seen to be cleared on its own.
TEST_F(SongEngineTest, ResetCentresEveryTrackAndClearsMuteAndSolo)
{
    engine().instrument(4).setPan(0.5f);
    engine().player().setMuted(4, true);
    engine().player().setSoloed(5, true);
    engine().resetSong();
    EXPECT_EQ(engine().instrument(4).getPan(), 0.0f);
    EXPECT_FALSE(engine().player().isMuted(4));
    EXPECT_FALSE(engine().player().isSoloed(5));
}
