#include "song/headless_song_host.h"
#include "song/qvsong_output.h"
#include "sound/byte_output.h"
#include "song_test.h"

#include "support/file_size_limit.h"

#include <fstream>
#include <random>
#include <string>

namespace {

class SongFileRobustnessTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        song = std::make_unique<HeadlessSongHost>(path("samples").c_str());
    }

    Song& model() { return song->engine().song(); }
    bool load(const std::string& bytes) { return song->load(writeFile("in.vlu", bytes).c_str()); }
    // The state New leaves: 150 BPM, volume 0.7, pattern 0 at position 0 and nothing else.
    void expectNewSong()
    {
        EXPECT_EQ(model().getTempo(), 150.0f);
        EXPECT_EQ(model().getVolume(), 0.7f);
        EXPECT_EQ(model().getGrid().getCell(0, 0), 1.0f);
        EXPECT_EQ(model().getPlaylist().lastUsedColumn(), 0);
        EXPECT_EQ(song->engine().player().getColumnCount(), 16u);
        EXPECT_EQ(song->engine().player().getBeatsPerPattern(), 4);
        EXPECT_EQ(song->engine().player().getName(0), nullptr);
        NoteCell cell;
        model().getPattern(0)->getNote(0, 1, cell);
        EXPECT_EQ(cell.volume, -1.0f);
        EXPECT_EQ(*song->engine().instrument(0).volumeRef(), 0.7f);
        EXPECT_EQ(song->view(), EditorView::Pattern);
        EXPECT_STREQ(song->songPath(), "");
    }

    std::unique_ptr<HeadlessSongHost> song;
};

} // namespace

// A value of a type its item cannot hold is damage: the item is ignored, the file is read on
// (the tempo after the damage counts) and the load says the file is damaged, without a box.
TEST_F(SongFileRobustnessTest, AValueOfTheWrongTypeIsDamageAndTheRestIsRead)
{
    const std::string before = field(14, int32Value(8)) + field(11, field(16, int32Value(4))) +
                               field(10, field(26, stringValue(u"kick")) + field(8, realValue(0.1)));
    const std::string u8 = tag(1) + "\x05";
    const std::string broken[] = {
        field(9, u8),                                                 // tempo as a byte
        field(8, stringValue(u"loud")),                               // master volume as text
        field(9, ""),                                                 // tempo without a value
        field(10, field(8, int32Value(1) + "")) + field(9, u8),       // after a good track
        field(10, field(8, u8)),                                      // track volume as a byte
        field(14, realValue(16.0)),                                   // steps as a real
        field(17, stringValue(u"1")),                                 // view as text
        field(23, field(7, "")),                                      // beats as a field
        field(24, int32Value(0) + realValue(1.0)),                    // loop end as a real
        field(24, int32Value(0)),                                     // loop end missing
        field(11, field(16, realValue(3.0))),                         // playlist column as a real
        field(13, field(11, field(16, stringValue(u"1")))),           // note step as text
        field(13, field(11, field(16, int32Value(1) + field(22, u8)))), // pitch as a byte
        field(13, field(11, field(16, int32Value(1) + field(25, realValue(1.0))))), // length as a real
        field(18, field(20, realValue(1.0))),                         // selected row as a real
        field(19, field(21, int32Value(0) + stringValue(u"0"))),      // scroll row as text
        field(9, realValue(std::numeric_limits<double>::infinity())), // not a number a float holds
        field(8, realValue(1e300)),
        field(9, floatValue(std::numeric_limits<float>::quiet_NaN())),
    };
    const std::string loop = field(24, int32Value(0) + int32Value(3));
    for (const std::string& fault : broken) {
        SCOPED_TRACE(::testing::PrintToString(fault));
        host.boxes.clear();
        const std::string bytes = qvsong(before + fault + field(9, realValue(60.0)) + loop);
        EXPECT_TRUE(load(bytes));
        EXPECT_EQ(song->loadEnd(), LoadEnd::Damaged);
        // Where the damage starts: within the fault.
        const std::string said = "the song file is damaged at byte ";
        ASSERT_EQ(song->loadWarning().rfind(said, 0), 0u) << song->loadWarning();
        const std::size_t at = std::stoul(song->loadWarning().substr(said.size()));
        EXPECT_GE(at, 4 + before.size());
        EXPECT_LT(at, 4 + before.size() + fault.size());
        EXPECT_NE(song->loadWarning().find("; some of it may be missing or wrong"), std::string::npos);
        EXPECT_TRUE(host.boxes.empty()) << "not a failure: the program says so as it sees fit";
        EXPECT_EQ(song->engine().player().getColumnCount(), 8u) << "what came before is read";
        EXPECT_STREQ(song->engine().player().getName(0), "kick");
        EXPECT_EQ(model().getTempo(), 60.0f) << "what comes after is read";
        EXPECT_EQ(model().getLoopEnd(), 3);
    }
}

TEST_F(SongFileRobustnessTest, AFileThatIsNotASongChangesNothing)
{
    model().getGrid().setCell(5, 5, 1.0f);
    song->engine().applyTempo(99.0);
    EXPECT_FALSE(load("RIFF----WAVE"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("Not a qvSong file"), std::string::npos);

    host.boxes.clear();
    EXPECT_FALSE(song->load(path("missing.vlu").c_str()));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("Can't open qvSong file \"" + path("missing.vlu") + "\""), std::string::npos);
    // The composer then starts a new song.
    expectNewSong();
}

TEST_F(SongFileRobustnessTest, ImpossibleSizesAreIgnored)
{
    const std::string items = field(14, int32Value(0)) + field(14, int32Value(65)) + field(14, int32Value(-3)) +
                              field(23, int32Value(0)) + field(23, int32Value(-2)) + field(23, int32Value(1000)) +
                              field(24, int32Value(-5) + int32Value(256)) + field(17, int32Value(3)) +
                              field(18, field(20, int32Value(40)));
    song->switchView(EditorView::Instrument);
    EXPECT_TRUE(load(qvsong(items)));
    EXPECT_EQ(song->engine().player().getColumnCount(), 16u);
    EXPECT_EQ(song->engine().player().getBeatsPerPattern(), 4);
    EXPECT_EQ(model().getLoopBegin(), 0);
    EXPECT_EQ(model().getLoopEnd(), 0);
    EXPECT_EQ(song->view(), EditorView::Instrument);
    EXPECT_EQ(song->selectedRow(GridEditorId::Playlist), 0);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongFileRobustnessTest, ABlockReachingPastTheEndEndsTheLoad)
{
    const std::string block = field(12, tag(6) + le32(0x7FFFFFFF));
    EXPECT_TRUE(load(qvsong(field(9, realValue(120.0)) + block + field(9, realValue(90.0)))));
    EXPECT_EQ(model().getTempo(), 120.0f);
    EXPECT_EQ(song->loadEnd(), LoadEnd::Damaged) << "the writer makes no blocks";
    EXPECT_TRUE(host.boxes.empty());
    // A block that fits is skipped and reading goes on.
    const std::string fits = field(12, tag(6) + le32(4) + "abcd");
    EXPECT_TRUE(load(qvsong(field(9, realValue(120.0)) + fits + field(9, realValue(90.0)))));
    EXPECT_EQ(model().getTempo(), 90.0f);
}

TEST_F(SongFileRobustnessTest, DeepNestingAndEndlessContentEndCleanly)
{
    EXPECT_TRUE(load(qvsong(std::string(2000000, '\x07') + field(9, realValue(90.0)))));
    EXPECT_EQ(model().getTempo(), 150.0f);
    // A string that never ends, and a tag whose second byte is missing.
    EXPECT_TRUE(load(qvsong(tag(10) + tag(26) + tag(5) + std::string("a\0b\0c", 5))));
    EXPECT_TRUE(load(qvsong("\x81")));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongFileRobustnessTest, OverlongStringsAreReadPastAndIgnored)
{
    const std::u16string longPath(5000, u'a');
    EXPECT_TRUE(load(qvsong(field(10, field(15, stringValue(longPath)) + field(26, stringValue(longPath))) +
                            field(9, realValue(90.0)))));
    EXPECT_EQ(model().getTempo(), 90.0f);
    EXPECT_EQ(song->engine().player().getName(0), nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongFileRobustnessTest, ArbitraryBytesNeverFault)
{
    model().getPattern(1)->setNote(3, 3, {0.5f, 0.5f, 256});
    model().getGrid().setCell(1, 2, 1.0f);
    song->engine().player().setName(2, "x");
    ASSERT_TRUE(song->save(path("seed.vlu").c_str()));
    const std::string seed = readFile(path("seed.vlu"));
    std::mt19937 random(12345);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = seed;
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = 4 + random() % (bytes.size() - 4);
            switch (random() % 3) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes.erase(at, 1 + random() % 16);
                break;
            default:
                bytes.insert(at, std::string(1 + random() % 4, char(random())));
                break;
            }
        }
        host.boxes.clear();
        load(bytes);
        for (const auto& box : host.boxes) {
            const bool known = box.text.find("The song file is corrupted") != std::string::npos ||
                               box.caption == "Sampler" || box.text.find("wave file") != std::string::npos;
            EXPECT_TRUE(known) << box.text;
        }
        // Whatever was read, the song still plays.
        std::vector<float> out(4096);
        song->engine().song().start();
        song->engine().song().render(out.data(), 4096, 1);
    }
}

TEST_F(SongFileRobustnessTest, AFileThatCannotBeCreatedIsReportedAndNotSaved)
{
    writeFile("plain", "not a folder");
    EXPECT_FALSE(song->save(path("plain/song.vlu").c_str()));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, " ." + path("plain/song.vlu") + ": 0() - cant open qvSong file to save: Not a directory");
    EXPECT_EQ(host.boxes[0].caption, "error");
    EXPECT_FALSE(std::filesystem::exists(path("plain/song.vlu")));
}

TEST_F(SongFileRobustnessTest, AFileThatCannotBeWrittenIsReportedAndTheSongStaysModified)
{
    // A sample found by hand while the song loads makes the song modified.
    writeFile("found.wav", wav16({1000, -1000}));
    FixedChooser chooser(path("found.wav"));
    song->engine().setSampleChooser(&chooser);
    host.answers = {platform::Answer::Yes};
    ASSERT_TRUE(load(qvsong(field(10, field(15, stringValue(u"moved.wav"))))));
    song->engine().setSampleChooser(nullptr);
    ASSERT_TRUE(song->modified());

    host.boxes.clear();
    EXPECT_FALSE(song->save("/dev/full"));
    ASSERT_EQ(host.boxes.size(), 1u);
    // The file concerned and the system's reason.
    EXPECT_EQ(host.boxes[0].text, " ./dev/full: 0() - Can't write qvSong file: No space left on device");
    EXPECT_TRUE(song->modified());
    // Saved for real, it is not.
    EXPECT_TRUE(song->save(path("saved.vlu").c_str()));
    EXPECT_FALSE(song->modified());
}

TEST_F(SongFileRobustnessTest, AFailedWriteLeavesTheOldFile)
{
    writeFile("song.vlu", "the old song");
    song->switchView(EditorView::Pattern);
    bool saved = true;
    {
        // Files may grow to 100 bytes only: the song does not fit.
        FileSizeLimit small(100);
        saved = song->save(path("song.vlu").c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path("song.vlu")), "the old song");
    EXPECT_EQ(song->view(), EditorView::Pattern);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("Can't write qvSong file"), std::string::npos);
}

// A file cut short is read as far as it goes and says so. The writer ends every file with the
// loop item: a file without it was cut, wherever it ends.
TEST_F(SongFileRobustnessTest, AFileCutShortIsReadAsFarAsItGoesAndSaysSo)
{
    const std::string tempo = field(9, realValue(90.0));
    const std::string track = field(10, field(26, stringValue(u"kick")) + field(8, realValue(0.5)));
    const std::string loop = field(24, int32Value(0) + int32Value(0));
    struct Case {
        const char* what;
        std::string bytes;
        LoadEnd end;
    } cases[] = {
        {"complete", tempo + track + loop, LoadEnd::Whole},
        {"nothing after the magic", "", LoadEnd::EndedEarly},
        {"between two items", tempo + track, LoadEnd::EndedEarly},
        {"inside the loop item", tempo + track + loop.substr(0, loop.size() - 1), LoadEnd::EndedEarly},
        {"inside a value", tempo + track.substr(0, track.size() - 5), LoadEnd::EndedEarly},
        {"before a list's closing tag", tempo + track.substr(0, track.size() - 1), LoadEnd::EndedEarly},
        // What the writer never makes (it writes one-byte tags and no blocks), which the
        // reader cannot follow to its end.
        {"inside a two-byte tag", tempo + "\x81", LoadEnd::Damaged},
        {"inside a block", tempo + field(12, tag(6) + le32(100) + "abc"), LoadEnd::Damaged},
        {"inside a list the reader skips", tempo + tag(12) + tag(7) + int32Value(1), LoadEnd::Damaged},
        {"with an end tag at the top and more after it", tempo + tag(0) + track + loop, LoadEnd::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.boxes.clear();
        EXPECT_TRUE(load(qvsong(c.bytes)));
        EXPECT_EQ(song->loadEnd(), c.end);
        EXPECT_EQ(song->loadWarning().empty(), c.end == LoadEnd::Whole) << song->loadWarning();
        EXPECT_TRUE(host.boxes.empty()) << "not a failure: the program says so as it sees fit";
        if (!c.bytes.empty()) {
            EXPECT_EQ(model().getTempo(), 90.0f) << "what came before the cut is read";
        }
    }
}

namespace {

// A small song as the program writes it: names, a sample-less track, notes, a playlist.
std::string writtenSong(HeadlessSongHost& song, const std::string& path)
{
    song.newSong();
    song.engine().applyTempo(97.0);
    song.engine().player().setName(1, "Snare");
    song.engine().song().setName(2, "Fill");
    song.engine().song().getPattern(2)->setNote(1, 5, {0.8f, 1.5f, 512});
    song.engine().song().getPattern(0)->setNote(3, 0, {1.0f, 1.0f, 0});
    song.engine().song().getGrid().setCell(2, 3, 1.0f);
    EXPECT_TRUE(song.save(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Every strict prefix of a file the program wrote ends early, wherever the cut falls (inside
// an item or between two); the whole file does not.
TEST_F(SongFileRobustnessTest, EveryPrefixOfAWrittenFileEndsEarly)
{
    const std::string whole = writtenSong(*song, path("written.vlu"));
    ASSERT_GT(whole.size(), 1000u);
    for (std::size_t length = 4; length < whole.size(); ++length) {
        ASSERT_TRUE(load(whole.substr(0, length))) << length;
        ASSERT_EQ(song->loadEnd(), LoadEnd::EndedEarly) << "cut after " << length << " of " << whole.size() << " bytes";
    }
    EXPECT_TRUE(load(whole));
    EXPECT_EQ(song->loadEnd(), LoadEnd::Whole);
    EXPECT_TRUE(host.boxes.empty());
}

// The same for the demo song (10 KB), at a spread of its cut points, among them 1073 bytes,
// where a file ends between two items.
TEST_F(SongFileRobustnessTest, CutsOfTheDemoSongEndEarly)
{
    const std::string demo = readFile(std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu");
    ASSERT_GT(demo.size(), 10000u);
    std::vector<std::size_t> cuts = {4, 5, 1073, demo.size() - 12, demo.size() - 1};
    for (std::size_t length = 7; length < demo.size(); length += 61)
        cuts.push_back(length);
    // Its samples are not beside the copies: nothing but the song file is read.
    for (const std::size_t length : cuts) {
        ASSERT_TRUE(load(demo.substr(0, length))) << length;
        ASSERT_EQ(song->loadEnd(), LoadEnd::EndedEarly) << "cut after " << length << " bytes";
    }
    EXPECT_TRUE(load(demo));
    EXPECT_EQ(song->loadEnd(), LoadEnd::Whole);
}

// Damage inside a written file, and a song file's header before bytes that are not a song:
// the reader loses its way (a list it cannot close before the end, a value of the wrong type,
// the writer's last item never reached) and says the file is damaged, not cut short.
TEST_F(SongFileRobustnessTest, DamageIsToldFromACut)
{
    const std::string whole = writtenSong(*song, path("written.vlu"));
    std::mt19937 random(23);
    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // 8 bytes overwritten where the file holds its structure: the tempo's field, a track's,
    // the notes of a pattern, the playlist.
    for (const std::size_t at : {13ul, 40ul, whole.size() / 2, whole.size() - 60}) {
        std::string bytes = whole;
        bytes.replace(at, 8, std::string(8, '\xff'));
        cases.push_back({"8 bytes of 0xff at " + std::to_string(at), bytes});
    }
    std::string noise;
    for (int i = 0; i < 2000; ++i)
        noise += static_cast<char>(random());
    cases.push_back({"random bytes after the header", "QVS0" + noise});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(load(c.bytes));
        EXPECT_EQ(song->loadEnd(), LoadEnd::Damaged) << song->loadWarning();
        EXPECT_EQ(song->loadWarning().rfind("the song file is damaged", 0), 0u) << song->loadWarning();
    }
}

// A top-level end tag with more of the file after it (the writer never closes the top level):
// the warning names the byte where the reader met it.
TEST_F(SongFileRobustnessTest, AnEndTagAmongTheItemsIsDamageAtItsByte)
{
    std::string bytes = writtenSong(*song, path("written.vlu"));
    bytes.insert(4, 1, '\0');
    EXPECT_TRUE(load(bytes));
    EXPECT_EQ(song->loadEnd(), LoadEnd::Damaged);
    EXPECT_EQ(song->loadWarning(), "the song file is damaged at byte 4; some of it may be missing or wrong");
}

// One writer, first into another output (standard output), then into a file: the file gets
// the bytes.
TEST_F(SongFileRobustnessTest, AWriterThatWroteToAnOutputWritesAFileAfterwards)
{
    QvSongOutput out;
    NoBytes nowhere;
    out.start(nowhere);
    out.integer(7);
    ASSERT_TRUE(out.commit());
    const std::string file = path("after.vlu");
    ASSERT_TRUE(out.create(file.c_str()));
    out.integer(7);
    ASSERT_TRUE(out.commit());
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(written.empty());
}
