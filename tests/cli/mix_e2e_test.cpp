// Mute, solo and pan through the real program: songs built from their JSON form, rendered, and
// compared byte for byte with the renders they must equal: a muted track sounds as if its notes
// were gone, a soloed track as its stem, a track panned fully left is silent on the right; the
// JSON keeps them as given and refuses what they cannot be.
#include "tests/cli/render_fixture.h"
#include "tests/cli/wav_file.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace render_fixture;
namespace fs = std::filesystem;

// Distinct values, none of them 0.
Values rampSample(int frames, int start)
{
    Values v;
    // 37 and 3000 share no factor, so the values go through all 3000 offsets before they repeat.
    // The range is start to start + 2999, which for the snare is -9000 to -6001 and so stays clear
    // of 0.
    for (int i = 0; i < frames; ++i)
        v.push_back(static_cast<std::int16_t>(start + (i * 37) % 3000));
    return v;
}

class MixTest : public SongFolderTest {
protected:
    void SetUp() override
    {
        writeSample("kick.wav", rampSample(3000, 1000), 44100);
        // The snare has half the rate of the other two samples, so whatever the output rate, at
        // least one sample does not match it.
        writeSample("snare.wav", rampSample(5000, -9000), 22050);
        writeSample("pad.wav", rampSample(12000, 200), 44100);
    }

    // Three tracks over two positions, notes that cut each other (with their tails) and one at
    // another pitch.
    Json threeTracks()
    {
        // Each call makes a new song, so a test can change its copy freely. All three tracks have
        // notes, which the stem test relies on, and pattern 1 plays only at position 1, on top of
        // pattern 0.
        Json kick = track(0, "kick.wav", 0.8f);
        kick["name"] = "Kick";
        Json snare = track(1, "snare.wav", 0.6f);
        snare["name"] = "Snare";
        Json pad = track(2, "pad.wav", 0.7f);
        pad["name"] = "Pad";
        return song(0.7f, {kick, snare, pad},
                    {{{"pattern", 0},
                      {"notes",
                       {note(0, 0, 1.0f, 1.0f, 0), note(0, 8, 1.0f, 0.9f, 0), note(1, 4, 1.0f, 1.0f, 0),
                        note(1, 12, 1.5f, 1.0f, 256), note(2, 2, 0.5f, 0.9f, 0)}}},
                     {{"pattern", 1}, {"notes", {note(1, 6, 1.0f, 1.0f, 0), note(2, 10, 1.0f, 1.0f, 512)}}}},
                    {{{"position", 0}, {"patterns", {0}}}, {{"position", 1}, {"patterns", {0, 1}}}});
    }

    // The bytes velotune render writes of the song.
    std::string render(const Json& content, std::vector<std::string> options, const std::string& name = "out.wav")
    {
        // The song file takes its name from the sound file, as in muted.wav.vlu, so renders with
        // different names in one test do not overwrite each other.
        const std::string songPath = build(content, name + ".vlu");
        std::vector<std::string> args = {"render", songPath, "-o", folder.path(name)};
        args.insert(args.end(), options.begin(), options.end());
        const ProgramResult result = runVelotune(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return folder.read(name);
    }

    // Finds the track by its number, not by its place in the array, and returns a reference into
    // content, so an assignment to the result changes the caller's song.
    static Json& trackOf(Json& content, int index)
    {
        for (Json& t : content["tracks"])
            if (t["track"] == index)
                return t;
        // The failure is recorded, but the function still has to return a reference, so the first
        // track stands in and the test runs on.
        ADD_FAILURE() << "no track " << index;
        return content["tracks"][0];
    }
    // Works on its own copy, so the caller's song keeps its notes. Tracks, patterns and playlist
    // stay even where a pattern ends up with no notes, so that only the notes differ between the
    // two songs.
    static Json withoutNotesOf(Json content, int index)
    {
        for (Json& pattern : content["patterns"]) {
            Json kept = Json::array();
            for (const Json& n : pattern["notes"])
                if (n["track"] != index)
                    kept.push_back(n);
            pattern["notes"] = kept;
        }
        return content;
    }
};

// The option sets cover stereo and mono, another sample format and interpolation, and a single
// position cut out at another rate; the mute and solo tests must hold for each of them.
const std::vector<std::string> formats[] = {
    {"--channels", "2"},
    {"--channels", "1"},
    {"--channels", "2", "--format", "f32", "--interpolation", "linear"},
    {"--channels", "2", "--rate", "22050", "--positions", "1-1", "--tail"},
};

std::string describe(const std::vector<std::string>& options)
{
    std::string text;
    for (const std::string& o : options)
        text += o + " ";
    return text;
}

} // namespace

TEST_F(MixTest, AMutedTrackRendersAsTheSongWithoutItsNotes)
{
    for (const auto& options : formats) {
        SCOPED_TRACE(describe(options));
        for (int muted = 0; muted < 3; ++muted) {
            Json content = threeTracks();
            // A pan elsewhere changes nothing of the comparison.
            trackOf(content, (muted + 1) % 3)["pan"] = -0.25;
            // The order matters: the copy is taken after the pan is set and before the mute, so
            // the two songs differ only in how the track is silenced.
            Json without = withoutNotesOf(content, muted);
            trackOf(content, muted)["mute"] = true;
            const std::string heard = render(content, options, "muted.wav");
            // The comparison sits inside EXPECT_TRUE so that a failure does not print two whole
            // sound files, as EXPECT_EQ would.
            EXPECT_TRUE(heard == render(without, options, "without.wav")) << "track " << muted;
            // Shows that the track was audible to begin with. The full song here has no pan, so it
            // is the mono run, where pan does not count, that ties the difference to the mute
            // alone.
            EXPECT_FALSE(heard == render(threeTracks(), options, "all.wav")) << "track " << muted;
        }
    }
}

// The stems are every track with notes, each alone with its pan, whatever mute and solo say;
// a soloed track's render is its stem.
TEST_F(MixTest, ASoloedTrackRendersAsItsStem)
{
    // Indexed by track number, while the number in the file name is one higher: track 0, named
    // Kick, gives 01-Kick.wav.
    const char* stemNames[] = {"01-Kick.wav", "02-Snare.wav", "03-Pad.wav"};
    for (const auto& options : formats) {
        SCOPED_TRACE(describe(options));
        for (int soloed = 0; soloed < 3; ++soloed) {
            Json content = threeTracks();
            trackOf(content, 0)["pan"] = -0.5;
            trackOf(content, 2)["pan"] = 1.0;
            // One other track is muted and the third is left alone. With track 0 soloed, track 1
            // is muted, yet 02-Snare.wav must still be among the stems, and track 2 must be kept
            // out of the mix by the solo alone.
            trackOf(content, (soloed + 1) % 3)["mute"] = true;
            trackOf(content, soloed)["solo"] = true;
            const std::string stems = folder.path("stems" + std::to_string(soloed));
            std::vector<std::string> withStems = options;
            withStems.insert(withStems.end(), {"--stems", stems});
            // One run writes both the mix and the stems, so the two files compared below come from
            // the same song and options.
            const std::string heard = render(content, withStems, "solo.wav");
            std::set<std::string> files;
            for (const fs::directory_entry& entry : fs::directory_iterator(stems))
                files.insert(entry.path().filename().string());
            // The braces hold a pair of pointers, taken as a range of three names, not as a list
            // of two. The parentheses around them keep the macro from splitting its arguments at
            // the comma.
            EXPECT_EQ(files, (std::set<std::string>{stemNames, stemNames + 3})) << "every track with notes";
            EXPECT_TRUE(heard == folder.read(fs::path(stems).filename().string() + "/" + stemNames[soloed]))
                << "track " << soloed;
        }
    }
}

TEST_F(MixTest, ATrackPannedFullyLeftIsSilentInTheRightChannel)
{
    Json centre = threeTracks();
    // Only the kick's notes remain, so whatever is heard in either channel belongs to the one
    // track whose pan changes.
    centre = withoutNotesOf(withoutNotesOf(centre, 1), 2);
    Json left = centre;
    trackOf(left, 0)["pan"] = -1.0;
    Json right = centre;
    trackOf(right, 0)["pan"] = 1.0;
    const std::vector<std::string> stereo = {"--channels", "2"};
    WavFile c, l, r;
    std::string why;
    ASSERT_TRUE(parseWav(render(centre, stereo, "centre.wav"), c, why)) << why;
    ASSERT_TRUE(parseWav(render(left, stereo, "left.wav"), l, why)) << why;
    ASSERT_TRUE(parseWav(render(right, stereo, "right.wav"), r, why)) << why;
    const std::vector<std::int32_t> cv = c.integers(), lv = l.integers(), rv = r.integers();
    // The loop indexes all three vectors by the size of the first, so the sizes must be equal
    // before it starts.
    ASSERT_EQ(lv.size(), cv.size());
    ASSERT_EQ(rv.size(), cv.size());
    std::size_t sounding = 0;
    // Values are interleaved, left at even and right at odd indexes, so each step of two is one
    // frame. A full pan must silence the far channel and leave the near one exactly as loud as in
    // the centre.
    for (std::size_t i = 0; i < cv.size(); i += 2) {
        EXPECT_EQ(lv[i], cv[i]) << "frame " << i / 2 << ": the left channel as in the centre";
        EXPECT_EQ(lv[i + 1], 0) << "frame " << i / 2;
        EXPECT_EQ(rv[i], 0) << "frame " << i / 2;
        EXPECT_EQ(rv[i + 1], cv[i + 1]) << "frame " << i / 2;
        sounding += cv[i] != 0;
        // Stops at the first wrong frame, as one mistake in the pan would otherwise report
        // thousands.
        if (HasFailure())
            break;
    }
    // Three silent renders would pass all the comparisons above, so a minimum of frames that are
    // not 0 is required.
    EXPECT_GT(sounding, 1000u);
    // Mono ignores the pan.
    const std::vector<std::string> mono = {"--channels", "1"};
    EXPECT_TRUE(render(left, mono, "left1.wav") == render(centre, mono, "centre1.wav"));
}

TEST_F(MixTest, TheJsonKeepsMuteSoloAndPanAndRefusesWhatTheyCannotBe)
{
    Json content = threeTracks();
    trackOf(content, 0)["mute"] = true;
    trackOf(content, 1)["solo"] = true;
    trackOf(content, 2)["pan"] = -0.75;
    trackOf(content, 1)["pan"] = 1.0;
    // Given as false and 0.0 they are the defaults, which the JSON of a song leaves out.
    trackOf(content, 0)["solo"] = false;
    trackOf(content, 0)["pan"] = 0.0;
    const std::string songPath = build(content);
    const ProgramResult info = runVelotune({"info", songPath, "--json"});
    ASSERT_EQ(info.status, 0) << info.err;
    const Json shown = Json::parse(info.out);
    ASSERT_EQ(shown["tracks"].size(), 3u);
    // Track 0 was given solo false and pan 0.0, and neither may appear here.
    const Json expected[] = {
        {{"track", 0}, {"mute", true}},
        {{"track", 1}, {"solo", true}, {"pan", 1.0}},
        {{"track", 2}, {"pan", -0.75}},
    };
    for (int t = 0; t < 3; ++t) {
        // Only these four keys are copied, and only where present, so a default that was written
        // out would show up as an extra key, while names, samples and volumes do not matter.
        Json mix = Json::object();
        for (const char* key : {"track", "mute", "solo", "pan"})
            if (shown["tracks"][t].contains(key))
                mix[key] = shown["tracks"][t][key];
        EXPECT_EQ(mix, expected[t]);
    }

    struct Wrong {
        const char* key;
        Json value;
        std::string problem;
    };
    const Wrong wrong[] = {
        {"mute", 1, "tracks[0].mute: expected true or false"},
        {"solo", "yes", "tracks[0].solo: expected true or false"},
        {"pan", -1.5, "tracks[0].pan: -1.5 is outside -1.0 ... 1.0"},
        {"pan", "left", "tracks[0].pan: expected a number"},
    };
    for (const Wrong& w : wrong) {
        // Each case starts from a fresh song with one wrong value, so the message can only be
        // about that value.
        Json bad = threeTracks();
        trackOf(bad, 0)[w.key] = w.value;
        RunOptions piped;
        // The song goes in through standard input, which the build command reads when its path is
        // "-".
        piped.input = bad.dump();
        const ProgramResult refused = runVelotune({"build", "-", "-o", folder.path("bad.vlu")}, piped);
        EXPECT_NE(refused.status, 0);
        EXPECT_NE(refused.err.find(w.problem), std::string::npos) << refused.err;
        // A refused song must leave no file behind. The cases share one output name, so a file
        // left by one would also fail those after it.
        EXPECT_FALSE(fs::exists(folder.path("bad.vlu")));
    }
}
