/*
 * Checks the binary song format from both sides: songs are built through the engine, saved and
 * compared byte by byte, or files are assembled from small helpers (field, realValue, stringValue)
 * and loaded to see what the song then holds. A file is the magic QVS0 followed by items, and an
 * item is a tag, its contents and a zero tag that ends it. The fixture supplies one host with a
 * samples folder, and tests that need an independent loader make a second host on the same folder.
 * Further down, one host imitates pattern editing, and a small separate reader walks the saved
 * tree without knowing the newer track items.
 */
#include "song/headless_song_host.h"
#include "song_test.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class SongFileTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        samples = path("samples");
        std::filesystem::create_directories(samples);
        // The host is given the samples folder that was just created; a second host in a test gets
        // the same one, so that sample paths stored relative to it resolve to the same files.
        song = std::make_unique<HeadlessSongHost>(samples.c_str());
    }

    Song& model() { return song->engine().song(); }
    PatternPlayer& player() { return song->engine().player(); }
    // Copies one cell out of the song's pattern. The pattern pointer is used unchecked, so the
    // index must be one the song has.
    NoteCell note(std::uint32_t pattern, std::uint32_t track, std::uint32_t step)
    {
        NoteCell cell;
        model().getPattern(pattern)->getNote(track, step, cell);
        return cell;
    }
    // Writes the bytes to in.vlu, replacing what an earlier call left there, and returns the
    // host's own result. Repeated calls load into the same song, so state left over from one file
    // would show up after the next.
    bool load(const std::string& bytes) { return song->load(writeFile("in.vlu", bytes).c_str()); }

    std::string samples;
    std::unique_ptr<HeadlessSongHost> song;
};

// Turns bytes into two-digit lower-case groups with single spaces between them. A failed
// comparison then prints readably, and a search in the text can match only at whole bytes, never
// from the second digit of one to the first of the next.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The unsigned type matters: a byte such as e6 in a signed char would be negative, and b >> 4
    // would index before the digits. Here it gives 14 and then 6, hence "e6".
    for (unsigned char b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

} // namespace

TEST_F(SongFileTest, TheFileBeginsWithVolumeTempoAndSteps)
{
    ASSERT_TRUE(song->save(path("a.vlu").c_str()));
    const std::string bytes = readFile(path("a.vlu"));
    // The 33 bytes are the magic (4), volume under tag 08 (11), tempo under 09 (11) and the step
    // count under 0e (7). A real takes a tag, the type byte 04, eight bytes and the closing 00.
    // The volume is the float 0.7f widened to a double, which is why its low bytes are 00 00 00 60
    // and not those of the double 0.7.
    EXPECT_EQ(hex(bytes.substr(0, 33)),
              "51 56 53 30 08 04 00 00 00 60 66 66 e6 3f 00 09 04 00 00 00 00 00 c0 62 40 00 0e 03 10 00 00 00 00");
}

TEST_F(SongFileTest, ANoteIsWrittenAsInTheExample)
{
    model().getPattern(0)->setNote(0, 5, {1.0f, 1.0f, 512});
    ASSERT_TRUE(song->save(path("a.vlu").c_str()));
    const std::string bytes = readFile(path("a.vlu"));
    // Tag 10 opens the note with its step, 5; inside it follow pitch (16), volume (08) and length
    // (19), each closed by its own 00. The length 512 is stored low byte first as 00 02 00 00, and
    // the last 00 closes the note itself.
    const std::string example = "10 03 05 00 00 00 16 04 00 00 00 00 00 00 f0 3f 00 08 04 00 00 00 00 00 00 f0 3f 00 "
                                "19 03 00 02 00 00 00 00";
    EXPECT_NE(hex(bytes).find(example), std::string::npos);
}

TEST_F(SongFileTest, TheWholeLayoutOfAnEmptySong)
{
    // With no loop end and no playlist cell in use, the loop item at the end of the expected bytes
    // still holds two zeros.
    model().setLoopEnd(-1);
    ASSERT_TRUE(song->save(path("a.vlu").c_str()));
    std::string expected = qvsong(field(8, realValue(0.7f)) + field(9, realValue(150.0)) + field(14, int32Value(16)));
    // A track without a sample still writes its path item, as an empty string, while a track
    // without a name writes no name item at all.
    for (int t = 0; t < 40; ++t)
        expected += field(10, field(15, stringValue(u"")) + field(8, realValue(0.7f)));
    // Each pass adds the playlist row and then the pattern of the same index. Empty ones are
    // written too, because a reader finds rows, patterns and tracks by their position and leaving
    // one out would shift those after it.
    for (int p = 0; p < 40; ++p) {
        std::string tracks;
        for (int t = 0; t < 40; ++t)
            tracks += field(11, "");
        expected += field(11, "") + field(13, tracks);
    }
    expected += field(23, int32Value(4)) + field(17, int32Value(0));
    expected += field(18, field(20, int32Value(0)) + field(21, int32Value(0) + int32Value(0)));
    expected += field(19, field(20, int32Value(0)) + field(21, int32Value(0) + int32Value(0)));
    expected += field(24, int32Value(0) + int32Value(0));
    EXPECT_EQ(hex(readFile(path("a.vlu"))), hex(expected));
}

TEST_F(SongFileTest, ASavedSongLoadsBackAndSavesTheSameBytes)
{
    SongEngine& engine = song->engine();
    writeFile("samples/drums/kick.wav", wav16({1000, -1000, 500}));
    // The two samples cover both kinds of stored path: the kick lies under the samples folder and
    // can be stored relative to it, the snare lies under neither that folder nor the song's and
    // needs its full path.
    writeFile("snare.wav", wav16({200, 100}));
    engine.applyMasterVolume(0.55);
    engine.applyTempo(133.5);
    engine.setPatternLength(12);
    engine.applyBeatsPerPattern(3);
    *engine.instrument(0).volumeRef() = 0.25f;
    engine.instrument(0).sample().load((samples + "/drums/kick.wav").c_str());
    engine.instrument(39).sample().load(path("snare.wav").c_str());
    // Names are UTF-8 in memory and 16-bit units in the file. The euro sign takes three bytes here
    // and one unit there; the character in the other track's name takes four bytes and a pair of
    // units, so both conversions are exercised in each direction.
    player().setName(0, "Kick \xE2\x82\xAC");
    player().setName(39, "\xF0\x9F\x8E\xB5 snare");
    model().setName(7, "Chorus");
    model().getPattern(7)->setNote(3, 11, {0.8f, 0.5f, 256});
    model().getPattern(7)->setNote(3, 50, {0.0f, 2.0f, 0}); // beyond the 12 steps in use
    model().getPattern(39)->setNote(39, 0, {1.2f, 15.0f, 16384});
    model().getGrid().setCell(7, 0, 1.0f);
    model().getGrid().setCell(39, 255, 1.0f);
    model().setLoopBegin(3);
    model().setLoopEnd(200);
    song->switchView(EditorView::Instrument);
    song->setSelectedRow(GridEditorId::Playlist, 7);
    song->scrollTo(GridEditorId::Playlist, 12, 3);
    song->setSelectedRow(GridEditorId::Pattern, 39);
    song->scrollTo(GridEditorId::Pattern, 0, 20);
    const std::string first = path("songs/first.vlu");
    std::filesystem::create_directories(path("songs"));
    ASSERT_TRUE(song->save(first.c_str()));

    HeadlessSongHost again(samples.c_str());
    ASSERT_TRUE(again.load(first.c_str()));
    // The streamed text is evaluated only when the check fails, which is when a box exists, so
    // boxes[0] is not touched on an empty list.
    EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].text;
    // The second file goes into the same folder as the first. Stored sample paths can depend on
    // the song's folder, so another place could change the bytes without any loss in loading.
    const std::string second = path("songs/second.vlu");
    ASSERT_TRUE(again.save(second.c_str()));
    EXPECT_EQ(hex(readFile(first)), hex(readFile(second)));

    SongEngine& loaded = again.engine();
    EXPECT_EQ(loaded.song().getVolume(), 0.55f);
    EXPECT_EQ(loaded.song().getTempo(), 133.5f);
    EXPECT_EQ(loaded.player().getColumnCount(), 12u);
    EXPECT_EQ(loaded.player().getBeatsPerPattern(), 3);
    EXPECT_EQ(*loaded.instrument(0).volumeRef(), 0.25f);
    EXPECT_EQ(std::string(loaded.instrument(0).sample().getPath()), samples + "/drums/kick.wav");
    EXPECT_EQ(std::string(loaded.instrument(39).sample().getPath()), path("snare.wav"));
    EXPECT_STREQ(loaded.player().getName(0), "Kick \xE2\x82\xAC");
    EXPECT_STREQ(loaded.player().getName(39), "\xF0\x9F\x8E\xB5 snare");
    EXPECT_STREQ(loaded.song().getName(7), "Chorus");
    NoteCell cell;
    loaded.song().getPattern(7)->getNote(3, 50, cell);
    EXPECT_EQ(cell.volume, 0.0f);
    EXPECT_EQ(cell.pitch, 2.0f);
    loaded.song().getPattern(39)->getNote(39, 0, cell);
    EXPECT_EQ(cell.volume, 1.2f);
    EXPECT_EQ(cell.length, 16384);
    EXPECT_EQ(loaded.song().getGrid().getCell(39, 255), 1.0f);
    EXPECT_EQ(loaded.song().getLoopBegin(), 3);
    EXPECT_EQ(loaded.song().getLoopEnd(), 200);
    EXPECT_EQ(again.view(), EditorView::Instrument);
    // Starting from -1 shows that getScroll fills in both values, since neither expected number
    // can be there by chance.
    int column = -1, row = -1;
    again.getScroll(GridEditorId::Playlist, column, row);
    EXPECT_EQ(column, 12);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(again.selectedRow(GridEditorId::Pattern), 39);
    EXPECT_FALSE(again.modified());
}

TEST_F(SongFileTest, SamplePathsAreStoredWithBackslashesRelativeWherePossible)
{
    writeFile("songs/sub/a.wav", wav16({1}));
    writeFile("samples/kit/b.wav", wav16({1}));
    writeFile("elsewhere/c.wav", wav16({1}));
    SongEngine& engine = song->engine();
    engine.instrument(0).sample().load(path("songs/sub/a.wav").c_str());
    engine.instrument(1).sample().load(path("samples/kit/b.wav").c_str());
    engine.instrument(2).sample().load(path("elsewhere/c.wav").c_str());
    ASSERT_TRUE(song->save(path("songs/s.vlu").c_str()));
    const std::string bytes = readFile(path("songs/s.vlu"));
    // Builds the whole path item, closing bytes included, so that a longer path merely ending or
    // beginning with the text does not match. Each char becomes one 16-bit unit, which is right
    // for ASCII paths.
    auto stored = [](const std::string& text) {
        std::u16string u(text.begin(), text.end());
        return field(15, stringValue(u));
    };
    EXPECT_NE(bytes.find(stored("sub\\a.wav")), std::string::npos);
    EXPECT_NE(bytes.find(stored("kit\\b.wav")), std::string::npos);
    std::string full = path("elsewhere/c.wav");
    std::replace(full.begin(), full.end(), '/', '\\');
    EXPECT_NE(bytes.find(stored(full)), std::string::npos);
}

TEST_F(SongFileTest, OnlyTheMagicLoadsTheEmptySong)
{
    // The view, a cell and a name are set first so that the load has something to clear: a file of
    // four bytes is valid and must still replace the song's contents with the defaults.
    song->switchView(EditorView::Instrument);
    model().getGrid().setCell(3, 3, 1.0f);
    player().setName(1, "old");
    EXPECT_TRUE(load("QVS0"));
    EXPECT_EQ(model().getGrid().getCell(3, 3), 0.0f);
    EXPECT_EQ(player().getName(1), nullptr);
    EXPECT_EQ(player().getColumnCount(), 16u);
    EXPECT_EQ(model().getLoopEnd(), 0);
    // The view keeps the mode it had.
    EXPECT_EQ(song->view(), EditorView::Instrument);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongFileTest, RealsMayBe32BitFloats)
{
    // The values used here are exact in binary, so the results can be compared for equality after
    // passing through either width.
    const std::string step2 = field(16, int32Value(2) + field(22, floatValue(0.5f)) + field(8, floatValue(0.25f)));
    ASSERT_TRUE(load(qvsong(field(8, floatValue(0.5f)) + field(9, floatValue(99.0f)) +
                            field(10, field(8, floatValue(0.125f))) + field(13, field(11, step2)))));
    EXPECT_EQ(model().getVolume(), 0.5f);
    EXPECT_EQ(model().getTempo(), 99.0f);
    EXPECT_EQ(*song->engine().instrument(0).volumeRef(), 0.125f);
    EXPECT_EQ(note(0, 0, 2).pitch, 0.5f);
    EXPECT_EQ(note(0, 0, 2).volume, 0.25f);
}

TEST_F(SongFileTest, EntriesMayBeIntroducedByTag8AndIntegersBySmallerTypes)
{
    // The same value 6 serves as a playlist column, a note's step and the step count, each stored
    // in one byte. The 16-bit 300 is a valid number but no valid column, so the last used column
    // stays 6.
    const std::string u8 = tag(1) + std::string(1, char(6));
    const std::string u16 = tag(2) + le16(300);
    ASSERT_TRUE(load(qvsong(field(11, field(8, u8) + field(16, u16)) + field(13, field(11, field(8, u8))) +
                            field(14, u8))));
    EXPECT_EQ(model().getGrid().getCell(0, 6), 1.0f);
    EXPECT_EQ(model().getPlaylist().lastUsedColumn(), 6); // column 300 lies outside the playlist
    EXPECT_EQ(note(0, 0, 6).volume, 1.0f);
    EXPECT_EQ(player().getColumnCount(), 6u);
}

TEST_F(SongFileTest, UnknownFieldsAreSkippedWhole)
{
    // The skipped contents are chosen to do damage if they were interpreted: a tempo item of 1.0
    // sits two levels down, and the three raw bytes after tag 6 look like a tempo tag and two list
    // ends. Skipping has to follow nesting and the stored length of 3. The explicit length in the
    // string constructor keeps the zero bytes.
    const std::string nested = field(12, int32Value(1) + field(40, stringValue(u"x") + field(9, realValue(1.0))) +
                                             tag(6) + le32(3) + std::string("\x09\x00\x00", 3) + realValue(2.0));
    // A first byte of 80 or above makes a tag of two bytes, so 85 01 is the single tag 0x8501. The
    // step count of 8 inside it must not reach the song, which keeps 16.
    const std::string twoByteTag = "\x85\x01" + int32Value(7) + field(14, int32Value(8)) + tag(0);
    // A bare one-byte value between items is passed over as well. In the track, the volume of 0.0
    // belongs to the unknown item 99, and only the one beside it counts.
    ASSERT_TRUE(load(qvsong(nested + twoByteTag + tag(1) + "\x05" + field(9, realValue(90.0)) +
                            field(10, field(99, field(8, realValue(0.0))) + field(8, realValue(0.5))))));
    EXPECT_EQ(model().getTempo(), 90.0f);
    EXPECT_EQ(player().getColumnCount(), 16u);
    EXPECT_EQ(*song->engine().instrument(0).volumeRef(), 0.5f);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongFileTest, ANoteWithOnlyAStepIsAFullNote)
{
    // The first, empty track list takes index 0, so the note lands in track 1. Volume and pitch
    // fall back to 1 and the length to 0.
    ASSERT_TRUE(load(qvsong(field(13, field(11, "") + field(11, field(16, int32Value(9)))))));
    const NoteCell cell = note(0, 1, 9);
    EXPECT_EQ(cell.volume, 1.0f);
    EXPECT_EQ(cell.pitch, 1.0f);
    EXPECT_EQ(cell.length, 0);
}

TEST_F(SongFileTest, NamesAreCutTo31CodeUnitsAndWrongOrEmptyOnesIgnored)
{
    // These are 36 units, 26 letters and 10 digits, so the limit of 31 leaves the letters and
    // 01234.
    const std::u16string longName = u"abcdefghijklmnopqrstuvwxyz0123456789";
    // The tracks with a number for a name and with an empty name still use up indexes 1 and 2, and
    // their names stay null.
    ASSERT_TRUE(load(qvsong(field(10, field(26, stringValue(longName))) + field(10, field(26, int32Value(5))) +
                            field(10, field(26, stringValue(u""))) + field(13, field(26, stringValue(u"\u00e9t\u00e9"))))));
    EXPECT_STREQ(player().getName(0), "abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_EQ(player().getName(1), nullptr);
    EXPECT_EQ(player().getName(2), nullptr);
    EXPECT_STREQ(model().getName(0), "\xC3\xA9t\xC3\xA9");
}

TEST_F(SongFileTest, FieldsBeyondTheSongAreReadAndDropped)
{
    std::string items;
    // Tracks, playlist rows and patterns alternate, 42 of each where the song has 40, and each
    // pattern holds 41 tracks. Every kind must keep its own count. Row k uses column k, so a last
    // used column of 39 shows that rows 40 and 41 were dropped, and pattern 39 has its notes at
    // step 39 % 16 = 7.
    for (int k = 0; k < 42; ++k) {
        std::string notes;
        for (int t = 0; t < 41; ++t)
            notes += field(11, field(16, int32Value(k % 16)));
        items += field(10, field(26, stringValue(u"t"))) + field(11, field(16, int32Value(k))) + field(13, notes);
    }
    // The tempo comes after the surplus items, so it arrives only if they were read to their exact
    // ends.
    ASSERT_TRUE(load(qvsong(items + field(9, realValue(77.0)))));
    EXPECT_EQ(model().getTempo(), 77.0f);
    EXPECT_EQ(model().getGrid().getCell(39, 39), 1.0f);
    EXPECT_EQ(model().getPlaylist().lastUsedColumn(), 39);
    EXPECT_EQ(note(39, 39, 7).volume, 1.0f);
    EXPECT_STREQ(player().getName(39), "t");
}

TEST_F(SongFileTest, WithoutALoopEndTheLastUsedColumnIsSavedAsLoopEnd)
{
    model().getGrid().setCell(0, 5, 1.0f);
    ASSERT_TRUE(song->save(path("a.vlu").c_str()));
    const std::string bytes = readFile(path("a.vlu"));
    // The loop item is the last 12 bytes: its tag, two integers of five bytes each and the closing
    // zero. Cell (0, 5) is the furthest one used, hence the 5.
    EXPECT_EQ(hex(bytes.substr(bytes.size() - 12)), hex(field(24, int32Value(0) + int32Value(5))));
    ASSERT_TRUE(song->load(path("a.vlu").c_str()));
    // Once loaded, the end is a stored number and no longer follows the playlist, so a cell at
    // column 9 leaves it at 5.
    model().getGrid().setCell(0, 9, 1.0f);
    EXPECT_EQ(model().getLoopEnd(), 5);
}

TEST_F(SongFileTest, AFileCutAnywhereLoadsWhatItHolds)
{
    model().getPattern(2)->setNote(4, 4, {0.5f, 0.5f, 256});
    model().getGrid().setCell(2, 1, 1.0f);
    player().setName(3, "name");
    ASSERT_TRUE(song->save(path("full.vlu").c_str()));
    const std::string full = readFile(path("full.vlu"));
    // The first cut leaves just the magic, the shortest input tried here. The step of 7 makes
    // later cuts fall at varying places within tags, values and lists, and none of them may fail
    // the load or raise a message box.
    for (std::size_t cut = 4; cut < full.size(); cut += 7) {
        host.boxes.clear();
        EXPECT_TRUE(load(full.substr(0, cut))) << cut;
        EXPECT_TRUE(host.boxes.empty()) << cut;
    }
    // A value cut in half reads its missing bytes as zero.
    const std::string tempo = field(9, realValue(150.0));
    // The seven bytes kept are the tag, the type byte and the five low bytes of 150.0, which are
    // all zero. Filled up with zeros the value is 0.0, and the song then holds 1.0: neither the 80
    // read before it nor a tempo of zero.
    ASSERT_TRUE(load(qvsong(field(9, realValue(80.0)) + tempo.substr(0, 7))));
    EXPECT_EQ(model().getTempo(), 1.0f);
}

TEST_F(SongFileTest, SavingRecordsTheViewAndLeavesItAsItWas)
{
    song->switchView(EditorView::Pattern);
    ASSERT_TRUE(song->save(path("a.vlu").c_str()));
    EXPECT_EQ(song->view(), EditorView::Pattern);
    // Moving to another view first means that the Pattern view seen after the load can only have
    // come from the file.
    song->switchView(EditorView::Song);
    ASSERT_TRUE(song->load(path("a.vlu").c_str()));
    EXPECT_EQ(song->view(), EditorView::Pattern);
}

namespace {

// A host whose views edit patterns as the composer's do: the pattern view opens the playlist
// editor's selected pattern, the playlist view ends the editing.
class EditingHost : public HeadlessSongHost {
public:
    using HeadlessSongHost::HeadlessSongHost;
    // The base class is called last because the choice here depends on view() still giving the
    // view being left. A pattern is opened only on the way out of the playlist view; going from
    // the pattern view to the instrument view leaves the selection alone.
    void switchView(EditorView shown) override
    {
        ++switches;
        if (shown == EditorView::Song)
            engine().song().selectRow(-1, 0);
        else if (view() == EditorView::Song)
            engine().song().selectRow(selectedRow(GridEditorId::Playlist), 0);
        HeadlessSongHost::switchView(shown);
    }
    // Lets a test tell whether an operation went through a view change, even one that ends in the
    // view it began with.
    int switches = 0;
};

} // namespace

TEST_F(SongFileTest, SavingWhileEditingAPatternStoresTheEdits)
{
    EditingHost editing(samples.c_str());
    editing.setSelectedRow(GridEditorId::Playlist, 4);
    editing.switchView(EditorView::Pattern);
    // The note goes into the player's pattern and not through the song's getPattern(4), yet the
    // file must hold it in pattern 4, the row selected before the view changed.
    editing.engine().player().pattern().setNote(2, 3, {0.5f, 1.0f, 0});
    ASSERT_TRUE(editing.save(path("a.vlu").c_str()));
    EXPECT_EQ(editing.view(), EditorView::Pattern);
    EXPECT_EQ(editing.engine().song().getSelectedPattern(), 4);

    ASSERT_TRUE(song->load(path("a.vlu").c_str()));
    EXPECT_EQ(note(4, 2, 3).volume, 0.5f);
    EXPECT_EQ(song->view(), EditorView::Pattern);
}

TEST_F(SongFileTest, ACopyStoresTheEditsWithoutLeavingThePatternOrMovingPlayback)
{
    EditingHost editing(samples.c_str());
    editing.setSelectedRow(GridEditorId::Playlist, 4);
    editing.switchView(EditorView::Pattern);
    editing.engine().player().pattern().setNote(2, 3, {0.5f, 1.0f, 0});
    // Playback is moved away from the start so that a restart would be visible; the assertion
    // below makes sure the position really is above zero, or the later comparison would prove
    // nothing.
    editing.engine().player().moveTo(5000);
    const int playing = editing.engine().player().getPosition();
    ASSERT_GT(playing, 0);
    const int switchesBefore = editing.switches;
    // The one host is passed for both of SongFile's arguments, and saveCopy is called on it
    // directly, without going through the host's own save.
    SongFile file(editing, editing);
    ASSERT_TRUE(file.saveCopy(path("copy.vlu").c_str()));
    EXPECT_EQ(editing.switches, switchesBefore);
    EXPECT_EQ(editing.engine().player().getPosition(), playing);
    EXPECT_EQ(editing.engine().song().getSelectedPattern(), 4);
    ASSERT_TRUE(song->load(path("copy.vlu").c_str()));
    EXPECT_EQ(note(4, 2, 3).volume, 0.5f);
    EXPECT_EQ(song->view(), EditorView::Pattern);
    // A save leaves the pattern and comes back, which starts it again.
    ASSERT_TRUE(editing.save(path("saved.vlu").c_str()));
    EXPECT_EQ(editing.engine().player().getPosition(), 0);
    // The two ways of saving differ in what they do to the editor, not in what they write.
    EXPECT_EQ(readFile(path("saved.vlu")), readFile(path("copy.vlu")));
}

// Mute, solo and pan are items of the track's field after those of the handheld, each written
// only when it is not the default, so that a song without them is written as before.
TEST_F(SongFileTest, MuteSoloAndPanAreWrittenOnlyWhenSetAndLoadBack)
{
    struct Case {
        bool mute;
        bool solo;
        float pan;
        // The bytes expected after the volume, in the order mute, solo, pan; empty where all three
        // have their defaults.
        std::string items;
    };
    const Case cases[] = {
        {false, false, 0.0f, ""},
        {true, false, 0.0f, field(27, int32Value(1))},
        {false, true, 0.0f, field(28, int32Value(1))},
        {false, false, -1.0f, field(29, realValue(-1.0))},
        {false, false, 0.25f, field(29, realValue(0.25))},
        {true, true, 0.7f, field(27, int32Value(1)) + field(28, int32Value(1)) + field(29, realValue(0.7f))},
    };
    for (const Case& c : cases) {
        SongEngine& engine = song->engine();
        // All cases share one song, so it is reset first; otherwise values set by the case before
        // would be written as well.
        engine.resetSong();
        player().setMuted(3, c.mute);
        player().setSoloed(3, c.solo);
        engine.instrument(3).setPan(c.pan);
        *engine.instrument(3).volumeRef() = 0.5f;
        ASSERT_TRUE(song->save(path("a.vlu").c_str()));
        const std::string bytes = readFile(path("a.vlu"));
        // The volume of 0.5 marks the track, since the others keep their default and cannot match
        // this text.
        const std::string track = field(10, field(15, stringValue(u"")) + field(8, realValue(0.5f)) + c.items);
        // The tag of the following track is part of the search. Without it, a track with unwanted
        // extra items after the expected ones would match too.
        EXPECT_NE(bytes.find(track + tag(10)), std::string::npos) << hex(track);

        HeadlessSongHost again(samples.c_str());
        // What the song held before the load does not stay.
        again.engine().player().setMuted(3, !c.mute);
        again.engine().player().setSoloed(3, !c.solo);
        again.engine().instrument(3).setPan(0.5f);
        ASSERT_TRUE(again.load(path("a.vlu").c_str()));
        EXPECT_EQ(again.engine().player().isMuted(3), c.mute);
        EXPECT_EQ(again.engine().player().isSoloed(3), c.solo);
        EXPECT_EQ(again.engine().instrument(3).getPan(), c.pan);
        // An item applied to the wrong index would show here, as the other 39 tracks must keep
        // their defaults.
        for (std::uint32_t t = 0; t < 40; ++t) {
            if (t != 3) {
                EXPECT_TRUE(!again.engine().player().isMuted(t) && !again.engine().player().isSoloed(t) &&
                            again.engine().instrument(t).getPan() == 0.0f) << t;
            }
        }
        ASSERT_TRUE(again.save(path("b.vlu").c_str()));
        EXPECT_EQ(hex(readFile(path("b.vlu"))), hex(bytes));
        EXPECT_EQ(again.loadEnd(), LoadEnd::Whole);
    }
}

TEST_F(SongFileTest, MuteSoloAndPanReadWhatAFileMayHold)
{
    struct Case {
        const char* what;
        std::string items;
        bool mute;
        bool solo;
        float pan;
    };
    const Case cases[] = {
        {"none", "", false, false, 0.0f},
        {"zero is off", field(27, int32Value(0)) + field(28, tag(1) + std::string(1, char(0))), false, false, 0.0f},
        {"any other number is on", field(27, tag(1) + "\x02") + field(28, tag(2) + le16(9)), true, true, 0.0f},
        {"a 32-bit float pan", field(29, floatValue(-0.5f)), false, false, -0.5f},
        {"a pan beyond the range", field(29, realValue(-3.0)), false, false, -1.0f},
        {"extra values are skipped", field(29, realValue(0.5) + realValue(0.9) + stringValue(u"x")), false, false, 0.5f},
    };
    for (const Case& c : cases) {
        // There is no reset between cases, so each load must clear the mute, solo and pan of the
        // one before. After the case that switches both on, the next expects both off with no item
        // saying so. The name and the second track follow the tested items to show that reading
        // resumed at the right byte.
        ASSERT_TRUE(load(qvsong(field(10, field(8, realValue(0.5)) + c.items + field(26, stringValue(u"Bass"))) +
                                field(10, field(8, realValue(0.25))))));
        EXPECT_EQ(player().isMuted(0), c.mute) << c.what;
        EXPECT_EQ(player().isSoloed(0), c.solo) << c.what;
        EXPECT_EQ(song->engine().instrument(0).getPan(), c.pan) << c.what;
        // The items after them are read as ever.
        EXPECT_STREQ(player().getName(0), "Bass") << c.what;
        EXPECT_EQ(*song->engine().instrument(1).volumeRef(), 0.25f) << c.what;
        EXPECT_FALSE(player().isMuted(1) || player().isSoloed(1)) << c.what;
    }
}

namespace {

// A reader of the qvSong tree that knows only the handheld's items of a track: volume (8),
// sample path (15), name (26). It skips every other item by its shape alone, as the format
// lets any reader do.
class HandheldTrackReader {
public:
    // Keeps a reference and no copy, so the string must outlive the reader; a temporary would not
    // do.
    explicit HandheldTrackReader(const std::string& file) : bytes(file) {}

    // Reads the whole file; false where it is not a tree.
    bool read()
    {
        if (bytes.compare(0, 4, "QVS0") != 0)
            return false;
        at = 4;
        while (at < bytes.size()) {
            const std::uint32_t t = nextTag();
            if (t == 10) {
                if (!readTrack())
                    return false;
            } else if (t == 24) {
                lastWasLoop = true;
                if (!skipList())
                    return false;
                // Skips the reset below, so the flag stays set only when the loop item is the last
                // one in the file.
                continue;
            } else if (!skip(t)) {
                return false;
            }
            lastWasLoop = false;
        }
        return at == bytes.size();
    }

    // One entry for each track with an 8-byte volume, in file order. A track without one adds
    // nothing, so the indexes match track numbers only if all tracks have it.
    std::vector<double> volumes;
    bool lastWasLoop = false;

private:
    std::uint32_t nextTag()
    {
        // Takes one byte, or two when the first is 80 or above: 85 01 gives 0x8501. Reading past
        // the end throws from at() and does not return a tag.
        const std::uint32_t t = std::uint8_t(bytes.at(at++));
        return t < 0x80 ? t : (t << 8) | std::uint8_t(bytes.at(at++));
    }
    bool readTrack()
    {
        for (std::uint32_t t = nextTag(); t != 0; t = nextTag()) {
            // The volume is looked at without moving the position: the byte at the position is the
            // value's type and the eight after it the number, copied in the machine's byte order.
            // The skip below then passes the whole item, known or not.
            if (t == 8 && bytes.at(at) == 4) {
                double v;
                std::memcpy(&v, bytes.data() + at + 1, 8);
                volumes.push_back(v);
            }
            if (!skip(t))
                return false;
        }
        return true;
    }
    // One item whose tag was read: a value's data, or a field's whole list.
    bool skip(std::uint32_t t)
    {
        // Indexed by the type tag: 1 to 4 stand for values of 1, 2, 4 and 8 bytes. The entry for 0
        // only keeps the index aligned.
        static const std::size_t sizes[] = {0, 1, 2, 4, 8};
        if (t >= 1 && t <= 4) {
            at += sizes[t];
        } else if (t == 5) {
            // A string has no length, so it is walked in 16-bit units up to a zero unit. Both
            // bytes must be zero: "x" is 78 00 00 00, and its second byte alone is no end.
            while (bytes.at(at) != 0 || bytes.at(at + 1) != 0)
                at += 2;
            at += 2;
        } else if (t == 6) {
            std::uint32_t n;
            std::memcpy(&n, bytes.data() + at, 4);
            at += 4 + n;
        } else if (t >= 7) {
            // From tag 7 upwards an item is a list that may hold further items, so the two methods
            // call each other down to any depth.
            return skipList();
        } else {
            // Only a zero tag gets here. Inside lists it is the end mark and never passed on, so
            // this is one at the top level, where there is no list to close.
            return false;
        }
        // The jumps above move by a size without looking at the data, so a value reaching beyond
        // the file is noticed here.
        return at <= bytes.size();
    }
    bool skipList()
    {
        for (std::uint32_t t = nextTag(); t != 0; t = nextTag())
            if (!skip(t))
                return false;
        return true;
    }

    const std::string& bytes;
    std::size_t at = 0;
};

} // namespace

TEST_F(SongFileTest, AReaderThatDoesNotKnowMuteSoloAndPanSkipsThem)
{
    // The volumes t / 64 are exact and differ for each track, so a slip in the reading would show.
    // The remainders mix the items: track 0 has mute and solo, track 1 a pan alone, track 5 none
    // and track 6 all three.
    for (std::uint32_t t = 0; t < 40; ++t) {
        *song->engine().instrument(t).volumeRef() = float(t) / 64.0f;
        player().setMuted(t, t % 2 == 0);
        player().setSoloed(t, t % 3 == 0);
        song->engine().instrument(t).setPan(t % 5 == 0 ? 0.0f : -0.5f);
    }
    ASSERT_TRUE(song->save(path("a.vlu").c_str()));
    const std::string bytes = readFile(path("a.vlu"));
    // Makes sure the file really contains an item the reader does not know before its skipping is
    // judged.
    ASSERT_NE(bytes.find(field(29, realValue(-0.5))), std::string::npos);

    HandheldTrackReader reader(bytes);
    ASSERT_TRUE(reader.read());
    EXPECT_TRUE(reader.lastWasLoop) << "the file ends with the loop item, as every file does";
    ASSERT_EQ(reader.volumes.size(), 40u);
    for (std::uint32_t t = 0; t < 40; ++t)
        EXPECT_EQ(reader.volumes[t], double(float(t) / 64.0f)) << t;
}
