/*
 * Checks the translation between a song's JSON and the engine's song in both directions. Accepted
 * JSON is loaded into a ToolSong through songFromJson, taken back through songToJson and compared;
 * some tests then ask the engine itself, so that a mistake made alike in both directions still
 * shows. Refused JSON is checked by its exact message and by what the song holds afterwards. The
 * song belongs to the fixture: calls within one test act on the same one, and each test starts
 * with a new one. The JSON parser's own messages are tested apart, without a song.
 */
#include "app/cli/song_json.h"
#include "app/cli/tool_song.h"
#include "support/headless_test.h"
#include "tests/support/temp_folder.h"
#include "tools/demo/pcm_wav.h"

#include <string>

namespace {

using cli::Json;

class SongJsonTest : public HeadlessTest {
protected:
    // The song json describes, as songToJson gives it back.
    // The JSON of the song read from json, without the render's length, which is there for
    // reading only (the end-to-end tests check it).
    Json roundTrip(const Json& json)
    {
        std::string problem;
        // EXPECT, not ASSERT, because a function that returns a value cannot use the fatal macros.
        // After a refusal the test therefore goes on and compares whatever the song holds.
        EXPECT_TRUE(cli::songFromJson(json, song, problem)) << problem;
        Json back = cli::songToJson(song);
        // The length must be present, but it has to go before the comparison: the JSON the tests
        // pass in does not have it.
        EXPECT_TRUE(back.contains("durationSeconds"));
        back.erase("durationSeconds");
        return back;
    }

    // The message songFromJson gives for JSON it must refuse. If the JSON is accepted, the failure
    // shows it in full.
    std::string problemOf(const Json& json)
    {
        std::string problem;
        EXPECT_FALSE(cli::songFromJson(json, song, problem)) << json.dump();
        return problem;
    }

    // Starts without a song file path; a test that names samples by relative path sets one first.
    // What roundTrip loads stays here, so the test can look into the engine afterwards.
    cli::ToolSong song{"", cli::OutputSettings{}};
};

const Json emptySong = {
    {"tempo", 150.0},
    {"masterVolume", 0.7},
    {"stepsPerPattern", 16},
    {"beatsPerPattern", 4},
    {"loop", {{"begin", 0}, {"end", 0}}},
    {"view", 0},
    {"playlistEditor", {{"selectedRow", 0}, {"firstColumn", 0}, {"firstRow", 0}}},
    {"patternEditor", {{"selectedRow", 0}, {"firstColumn", 0}, {"firstRow", 0}}},
    {"tracks", Json::array()},
    {"patterns", Json::array()},
    {"playlist", Json::array()},
};

} // namespace

TEST_F(SongJsonTest, WhatIsLeftOutIsTheEmptySong)
{
    EXPECT_EQ(roundTrip(Json::object()), emptySong);
    EXPECT_EQ(song.engine().song().getTempo(), 150.0f);
    EXPECT_EQ(song.engine().song().getVolume(), 0.7f);
}

// Uses values at the edges of their ranges: track and pattern 39, step 63, position 255, note
// volume 1.2. Step 63 is kept although a pattern has only 12 steps here, and pattern 39 is kept
// for its name alone.
TEST_F(SongJsonTest, EverythingComesBack)
{
    const Json full = Json::parse(R"({
        "tempo": 123.4, "masterVolume": 0.55, "stepsPerPattern": 12, "beatsPerPattern": 3,
        "loop": {"begin": 2, "end": 5}, "view": 1,
        "playlistEditor": {"selectedRow": 3, "firstColumn": 7, "firstRow": 1},
        "patternEditor": {"selectedRow": 39, "firstColumn": -2, "firstRow": 100},
        "tracks": [
            {"track": 2, "name": "Snare \u00e9\ud83e\udd41", "sample": "", "volume": 0.25},
            {"track": 39, "name": "", "sample": "", "volume": 1.0}
        ],
        "patterns": [
            {"pattern": 0, "name": "", "notes": [
                {"track": 0, "step": 63, "pitch": 1.4983071, "volume": 0.0, "length": 0},
                {"track": 2, "step": 0, "pitch": 0.5, "volume": 1.2, "length": 384}]},
            {"pattern": 39, "name": "Only a name", "notes": []}
        ],
        "playlist": [{"position": 0, "patterns": [0, 39]}, {"position": 255, "patterns": [39]}]
    })");
    // Equality also means that nothing is added: a track whose sample is empty comes back without
    // the "resolved" key that a named sample gets.
    EXPECT_EQ(roundTrip(full), full);
    EXPECT_EQ(song.engine().song().getTempo(), 123.4f);
    EXPECT_EQ(*song.engine().instrument(39).volumeRef(), 1.0f);
    EXPECT_EQ(song.engine().player().getColumnCount(), 12u);
    NoteCell cell;
    // Track first, then step: this is the second note of pattern 0, at track 2 and step 0.
    song.engine().song().getPattern(0)->getNote(2, 0, cell);
    EXPECT_EQ(cell.pitch, 0.5f);
    EXPECT_EQ(cell.volume, 1.2f);
    EXPECT_EQ(cell.length, 384);
    // The grid takes the pattern first, then the position; 1.0 marks pattern 39 as playing at
    // position 255.
    EXPECT_EQ(song.engine().song().getGrid().getCell(39, 255), 1.0f);
}

TEST_F(SongJsonTest, NotesAndDefaultsOfANote)
{
    // The extra braces make one-element lists: a braced list becomes a JSON object only when each
    // of its elements is a pair that begins with a string.
    const Json json = roundTrip({{"patterns", {{{"pattern", 1}, {"notes", {{{"track", 3}, {"step", 4}}}}}}}});
    EXPECT_EQ(json["patterns"][0]["notes"][0],
              (Json{{"track", 3}, {"step", 4}, {"pitch", 1.0}, {"volume", 1.0}, {"length", 0}}));
    EXPECT_EQ(json["patterns"][0]["name"], "");
}

TEST_F(SongJsonTest, SamplesAreFoundBesideTheSongFile)
{
    TempFolder folder;
    folder.write("Drums/kick.wav", "");
    ASSERT_TRUE(pcm_wav::write(folder.path("Drums/kick.wav"), {44100, 1, {0, 100, -100, 0}}));
    // Must come before the round trip, since "Drums/kick.wav" is looked up from the song file's
    // folder. Only the path matters; the test does not write song.vlu.
    song.setSongFile(folder.path("song.vlu").c_str());
    const Json json = roundTrip(Json::parse(R"({"tracks": [{"track": 5, "sample": "Drums/kick.wav"},
                                                            {"track": 6, "sample": "gone.wav"}]})"));
    EXPECT_EQ(json["tracks"][0],
              (Json{{"track", 5}, {"name", ""}, {"sample", "Drums/kick.wav"}, {"volume", 0.7},
                    {"resolved", folder.path("Drums/kick.wav")}}));
    // A missing sample does not make the song refused: it loads, "resolved" is null, and the
    // track's number is listed as unplayable.
    EXPECT_EQ(json["tracks"][1]["resolved"], nullptr);
    EXPECT_EQ(song.unplayableSamples(), std::vector<std::uint32_t>{6});
}

TEST_F(SongJsonTest, ProblemsAreNamedWithTheirPlace)
{
    // The number in brackets is the place in the list, counted from 0, not the track or pattern
    // number: pattern 40 given first is reported at patterns[0].pattern. The second of the two
    // long names has 30 digits and a surrogate pair, 32 UTF-16 units, so it is refused although it
    // has only 31 code points.
    struct Case {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"([])", "the song: expected an object"},
        {R"({"tempi": 120})", "the song: unknown key \"tempi\""},
        {R"({"tempo": "fast"})", "tempo: expected a number"},
        {R"({"tempo": 0.5})", "tempo: 0.5 is outside 1.0 ... 309.0"},
        {R"({"tempo": 310})", "tempo: 310 is outside 1.0 ... 309.0"},
        {R"({"tempo": 1e300})", "tempo: 1e+300 is outside 1.0 ... 309.0"},
        {R"({"masterVolume": -0.1})", "masterVolume: -0.1 is outside 0.0 ... 1.0"},
        {R"({"masterVolume": 1.01})", "masterVolume: 1.01 is outside 0.0 ... 1.0"},
        {R"({"stepsPerPattern": 65})", "stepsPerPattern: 65 is outside 1 ... 64"},
        {R"({"stepsPerPattern": 1.5})", "stepsPerPattern: expected a whole number"},
        {R"({"beatsPerPattern": 0})", "beatsPerPattern: 0 is outside 1 ... 64"},
        {R"({"view": 3})", "view: 3 is outside 0 ... 2"},
        {R"({"loop": {"begin": 0, "end": -2}})", "loop.end: -2 is outside -1 ... 255"},
        {R"({"loop": {"start": 0}})", "loop: unknown key \"start\""},
        {R"({"patternEditor": {"selectedRow": 40}})", "patternEditor.selectedRow: 40 is outside 0 ... 39"},
        {R"({"tracks": {}})", "tracks: expected a list"},
        {R"({"tracks": [{"name": "x"}]})", "tracks[0]: \"track\" is missing"},
        {R"({"tracks": [{"track": 1}, {"track": 1}]})", "tracks[1]: track 1 is given twice"},
        {R"({"tracks": [{"track": 0, "name": "12345678901234567890123456789012"}]})",
         "tracks[0].name: longer than 31 characters"},
        {R"({"tracks": [{"track": 0, "name": "123456789012345678901234567890\ud83e\udd41"}]})",
         "tracks[0].name: longer than 31 characters"},
        {R"({"tracks": [{"track": 0, "sample": 5}]})", "tracks[0].sample: expected a text"},
        {R"({"tracks": [{"track": 0, "volume": 2}]})", "tracks[0].volume: 2 is outside 0.0 ... 1.0"},
        {R"({"patterns": [{"pattern": 40}]})", "patterns[0].pattern: 40 is outside 0 ... 39"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 3}, {"track": 0, "step": 3}]}]})",
         "patterns[0].notes[1]: a second note for track 0 at step 3"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 64}]}]})",
         "patterns[0].notes[0].step: 64 is outside 0 ... 63"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 1, "pitch": 0}]}]})",
         "patterns[0].notes[0].pitch: 0 is outside 0.0625 ... 15.101989"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 1, "pitch": 15.2}]}]})",
         "patterns[0].notes[0].pitch: 15.2 is outside 0.0625 ... 15.101989"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 1, "volume": -1}]}]})",
         "patterns[0].notes[0].volume: -1 is outside 0.0 ... 1.2"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 1, "volume": 1.21}]}]})",
         "patterns[0].notes[0].volume: 1.21 is outside 0.0 ... 1.2"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 1, "length": -256}]}]})",
         "patterns[0].notes[0].length: -256 is outside 0 ... 16384"},
        {R"({"patterns": [{"pattern": 1, "notes": [{"track": 0, "step": 1, "length": 16385}]}]})",
         "patterns[0].notes[0].length: 16385 is outside 0 ... 16384"},
        {R"({"playlist": [{"position": 256, "patterns": [0]}]})", "playlist[0].position: 256 is outside 0 ... 255"},
        {R"({"playlist": [{"position": 0, "patterns": [40]}]})", "playlist[0].patterns[0]: 40 is outside 0 ... 39"},
        {R"({"playlist": [{"position": 0, "patterns": ["0"]}]})", "playlist[0].patterns[0]: expected a pattern number"},
        {R"({"playlist": [{"position": 0}, {"position": 0}]})", "playlist[1]: position 0 is given twice"},
    };
    for (const Case& c : cases) {
        // Each text is well-formed JSON, so the refusal comes from songFromJson and not from the
        // parser. All cases go through the same song, one after the other.
        EXPECT_EQ(problemOf(Json::parse(c.json)), c.problem) << c.json;
        // Nothing of a refused song stays.
        EXPECT_EQ(cli::songToJson(song)["tempo"], 150.0) << c.json;
        // This matters where the fault comes late: with two notes for track 0 at step 3, the first
        // is valid, yet neither it nor its pattern may remain.
        EXPECT_EQ(cli::songToJson(song)["patterns"], Json::array()) << c.json;
    }
}

TEST_F(SongJsonTest, NamesOfThirtyOneUnitsFit)
{
    // Exactly at the limit: 29 + 2 = 31 UTF-16 units. In UTF-8 the name takes 29 + 4 = 33 bytes,
    // so counting bytes would wrongly refuse it.
    const std::string name = "12345678901234567890123456789\xF0\x9F\xA5\x81"; // 29 + one surrogate pair
    const Json json = roundTrip({{"tracks", {{{"track", 0}, {"name", name}}}}});
    EXPECT_EQ(json["tracks"][0]["name"], name);
}

TEST(ParseJson, ProblemsNameLineAndColumn)
{
    Json json;
    std::string problem;
    EXPECT_TRUE(cli::parseJson("{\"tempo\": 120}", json, problem));
    EXPECT_EQ(json["tempo"], 120);
    EXPECT_FALSE(cli::parseJson("{\n  \"tempo\": }", json, problem));
    // rfind with position 0 matches only at the start, so the rest of the parser's wording is left
    // open.
    EXPECT_EQ(problem.rfind("parse error at line 2, column 12", 0), 0u) << problem;
}
