// velotune render's options end to end, through the real program: the sample formats against
// the 16-bit file, stems against the mix and against the song with one track, standard output
// against the file, positions and tails against the documented arithmetic, normalizing and
// the summary line.
#include "tests/cli/render_arithmetic.h"
#include "tests/cli/render_fixture.h"
#include "tests/cli/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

using namespace render_fixture;
namespace fs = std::filesystem;

const std::string demoSong = std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu";

// A full-scale square wave, 6000 frames: at note volume 1.2 every value clips.
Values loudSample()
{
    Values v;
    for (int i = 0; i < 6000; ++i)
        v.push_back(static_cast<std::int16_t>(i % 2 ? 32000 : -32000));
    return v;
}

// Distinct values, none of them 0: where the sound ends is where the sample ends.
Values rampSample(int frames)
{
    Values v;
    for (int i = 0; i < frames; ++i)
        v.push_back(static_cast<std::int16_t>(1000 + i % 3000));
    return v;
}

// The fade's gain of frame k of a render of total frames (1.0 before the fade).
float fadeGain(std::int64_t k, std::int64_t total, int fade)
{
    const std::int64_t r = total - k;
    return r < fade ? static_cast<float>(r) / static_cast<float>(fade) : 1.0f;
}

class RenderOptionsTest : public SongFolderTest {
protected:
    ProgramResult render(const std::string& songPath, std::vector<std::string> args, int status = 0,
                         const RunOptions& options = {})
    {
        args.insert(args.begin(), {"render", songPath});
        const ProgramResult result = runVelotune(args, options);
        EXPECT_EQ(result.status, status) << result.err;
        return result;
    }

    WavFile wav(const std::string& path)
    {
        WavFile file;
        std::string why;
        EXPECT_TRUE(readWav(path, file, why)) << path << ": " << why;
        return file;
    }

    // A loud note at the first and the last step of one position: clipped in the middle of
    // the song and inside its fade.
    std::string clippingSong()
    {
        writeSample("loud.wav", loudSample(), 48000);
        return build(song(1.0f, {track(0, "loud.wav", 1.0f)},
                          {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.2f, 0), note(0, 15, 1.0f, 1.2f, 0)}}}},
                          {{{"position", 0}, {"patterns", {0}}}}),
                     "clipping.vlu");
    }
};

// The 24-bit and float files of a render hold what the 16-bit file converts: outside the
// fade trunc(v × 32767.0) clamped to ±32767 is the 16-bit value, and the 24-bit value is
// trunc(v × 8388607.0) clamped; inside the fade the 16-bit file clips before it fades, so a
// value over full scale gives the fade's gain g: trunc(clamp(v, ±g) × 32767.0).
TEST_F(RenderOptionsTest, FloatAnd24BitFilesHoldTheValuesThe16BitFileConverts)
{
    struct Format {
        const char* name;
        int tag;
        int bits;
        std::uint32_t formatSize;
        std::size_t headerBytes;
        std::vector<std::string> chunks;
    };
    const Format formats[] = {
        {"s16", 1, 16, 18, 46, {"fmt ", "data"}},
        {"s24", 0xFFFE, 24, 40, 68, {"fmt ", "data"}},
        {"f32", 3, 32, 18, 58, {"fmt ", "fact", "data"}},
    };
    // KSDATAFORMAT_SUBTYPE_PCM.
    const std::string pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    struct Song {
        const char* what;
        std::string path;
        int rate;
        int channels;
        // Frames the render lasts.
        std::int64_t frames;
        bool clips;
    };
    const Song songs[] = {
        {"the demo", demoSong, 44100, 1, std::int64_t(arithmetic::timing(44100, 120.0f, 16, 4).patternLength) * 12,
         false},
        {"a clipping song at 48000 Hz", clippingSong(), 48000, 2, arithmetic::timing(48000, 150.0f, 16, 4).patternLength,
         true},
    };
    for (const Song& s : songs) {
        SCOPED_TRACE(s.what);
        WavFile files[3];
        for (int f = 0; f < 3; ++f) {
            const Format& format = formats[f];
            SCOPED_TRACE(format.name);
            const std::string path = folder.path(std::string(format.name) + ".wav");
            render(s.path, {"-o", path, "--format", format.name, "--rate", std::to_string(s.rate), "--channels",
                            std::to_string(s.channels)});
            files[f] = wav(path);
            const WavFile& w = files[f];
            EXPECT_EQ(w.chunks, format.chunks);
            EXPECT_EQ(w.headerBytes, format.headerBytes);
            EXPECT_EQ(w.riffSize, fs::file_size(path) - 8);
            EXPECT_EQ(w.formatSize, format.formatSize);
            EXPECT_EQ(w.tag, format.tag);
            EXPECT_EQ(w.channels, s.channels);
            EXPECT_EQ(w.rate, static_cast<std::uint32_t>(s.rate));
            EXPECT_EQ(w.bits, format.bits);
            EXPECT_EQ(w.blockAlign, s.channels * format.bits / 8);
            EXPECT_EQ(w.byteRate, static_cast<std::uint32_t>(s.rate * w.blockAlign));
            EXPECT_EQ(w.frames(), static_cast<std::size_t>(s.frames));
            if (format.tag == 0xFFFE) {
                EXPECT_EQ(w.validBits, 24);
                EXPECT_EQ(w.channelMask, s.channels == 1 ? 0x4u : 0x3u);
                EXPECT_EQ(w.subFormat, pcmGuid);
            }
            if (format.tag == 3)
                EXPECT_EQ(w.factFrames, s.frames);
        }
        const std::vector<std::int32_t> s16 = files[0].integers();
        const std::vector<std::int32_t> s24 = files[1].integers();
        const std::vector<float> f32 = files[2].floats();
        ASSERT_EQ(s16.size(), f32.size());
        ASSERT_EQ(s24.size(), f32.size());
        const int fade = s.rate * 30 / 1000;
        int overFullScale = 0;
        int clippedInTheFade = 0;
        int shown = 0;
        for (std::size_t i = 0; i < f32.size() && shown < 5; ++i) {
            const float v = f32[i];
            const float g = fadeGain(static_cast<std::int64_t>(i) / s.channels, s.frames, fade);
            const auto expected16 = static_cast<std::int32_t>(std::trunc(std::clamp(v, -g, g) * 32767.0));
            const auto expected24 = static_cast<std::int32_t>(std::clamp(std::trunc(v * 8388607.0), -8388607.0, 8388607.0));
            overFullScale += std::fabs(v) > 1.0f;
            clippedInTheFade += g < 1.0f && std::fabs(v) > g;
            if (s16[i] != expected16 || s24[i] != expected24) {
                ADD_FAILURE() << "value " << i << ": float " << v << ", 16-bit " << s16[i] << " (expected "
                              << expected16 << "), 24-bit " << s24[i] << " (expected " << expected24 << ")";
                ++shown;
            }
        }
        // The clipping song shows both: values beyond full scale kept by the float file, and
        // values clipped before the fade.
        EXPECT_EQ(overFullScale > 0, s.clips);
        EXPECT_EQ(clippedInTheFade > 0, s.clips);
    }
}

// One WAV per track that has a sample and notes at the positions rendered, NN-name.wav: each
// exactly the render of the song with only that track's notes, and together the mix within
// float rounding.
TEST_F(RenderOptionsTest, StemsAreTheTracksAloneAndAddUpToTheMix)
{
    writeSample("kick.wav", rampSample(3000), 44100);
    writeSample("snare.wav", loudSample(), 44100);
    writeSample("pad.wav", rampSample(12000), 44100);
    const auto named = [](Json t, const char* name) {
        t["name"] = name;
        return t;
    };
    Json content = song(0.7f,
                        {named(track(0, "kick.wav", 0.8f), "Kick"), track(1, "snare.wav", 0.5f),
                         named(track(2, "pad.wav", 0.7f), "Pad: a/b"), named(track(3, "kick.wav", 0.7f), "Silent"),
                         named(track(4, "kick.wav", 0.7f), "Unplaced"), named(track(11, "pad.wav", 0.6f), "Bass.")},
                        {{{"pattern", 0},
                          {"notes",
                           {note(0, 0, 1.0f, 1.0f, 0), note(1, 4, 1.0f, 1.0f, 0), note(2, 2, 0.5f, 0.9f, 0),
                            note(11, 8, 1.5f, 1.0f, 256)}}},
                         {{"pattern", 1}, {"notes", {note(0, 12, 2.0f, 1.0f, 0), note(2, 10, 1.0f, 1.0f, 512)}}},
                         {{"pattern", 5}, {"notes", {note(4, 0, 1.0f, 1.0f, 0)}}}},
                        {{{"position", 0}, {"patterns", {0}}}, {{"position", 1}, {"patterns", {0, 1}}}});
    const std::string songPath = build(content);
    const ProgramResult result =
        render(songPath, {"-o", folder.path("mix.wav"), "--stems", folder.path("stems"), "--format", "f32",
                          "--channels", "2"});
    EXPECT_NE(result.err.find(folder.path("stems") + ": 4 stems: "), std::string::npos) << result.err;

    struct Expected {
        int track;
        const char* file;
    };
    const Expected stems[] = {{0, "01-Kick.wav"}, {1, "02-snare.wav"}, {2, "03-Pad_ a_b.wav"}, {11, "12-Bass.wav"}};
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path("stems")))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"01-Kick.wav", "02-snare.wav", "03-Pad_ a_b.wav", "12-Bass.wav"}));

    const std::vector<float> mix = wav(folder.path("mix.wav")).floats();
    std::vector<float> sum(mix.size(), 0.0f);
    for (const Expected& stem : stems) {
        SCOPED_TRACE(stem.file);
        const std::string path = folder.path("stems/" + std::string(stem.file));
        const std::vector<float> values = wav(path).floats();
        ASSERT_EQ(values.size(), mix.size());
        EXPECT_NE(std::count(values.begin(), values.end(), 0.0f), static_cast<std::ptrdiff_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            sum[i] += values[i];

        // The song with this track's notes only.
        Json alone = content;
        for (Json& pattern : alone["patterns"]) {
            Json kept = Json::array();
            for (const Json& n : pattern["notes"])
                if (n["track"] == stem.track)
                    kept.push_back(n);
            pattern["notes"] = kept;
        }
        const std::string solo = build(alone, "alone.vlu");
        render(solo, {"-o", folder.path("alone.wav"), "--format", "f32", "--channels", "2"});
        EXPECT_EQ(folder.read("stems/" + std::string(stem.file)), folder.read("alone.wav"));
    }
    double worst = 0.0;
    for (std::size_t i = 0; i < mix.size(); ++i)
        worst = std::max(worst, std::fabs(static_cast<double>(sum[i]) - mix[i]));
    EXPECT_LT(worst, 1e-6);

    // Without -o only the stems are written, in the default 16-bit format.
    render(songPath, {"--stems", folder.path("stems16"), "--channels", "2", "--quiet"});
    const WavFile kick = wav(folder.path("stems16/01-Kick.wav"));
    EXPECT_EQ(kick.bits, 16);
    EXPECT_EQ(kick.frames() * 2, mix.size());
}

// A stem that would be one of the song's samples, or the song, is refused before anything is
// written; a folder that cannot be made is named.
TEST_F(RenderOptionsTest, StemsNeverWriteOverTheSongOrItsSamples)
{
    writeSample("01-Kick.wav", rampSample(100), 44100);
    Json kick = track(0, "01-Kick.wav", 0.7f);
    kick["name"] = "Kick";
    const std::string songPath =
        build(song(0.7f, {kick}, {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}}},
                   {{{"position", 0}, {"patterns", {0}}}}));
    const std::string before = folder.read("01-Kick.wav");
    const ProgramResult overSample = render(songPath, {"--stems", folder.folder()}, 1);
    EXPECT_EQ(overSample.err, "velotune render: " + folder.path("01-Kick.wav") + ": is the sample of track 0 (" +
                                  folder.path("01-Kick.wav") + "); choose another file to write\n");
    EXPECT_EQ(folder.read("01-Kick.wav"), before);

    folder.write("file", "");
    const ProgramResult notAFolder = render(songPath, {"--stems", folder.path("file")}, 1);
    EXPECT_EQ(notAFolder.err, "velotune render: " + folder.path("file") +
                                  ": is not a folder; --stems needs a folder to write the stems into\n");
    const ProgramResult noParent = render(songPath, {"--stems", folder.path("missing/stems")}, 1);
    EXPECT_EQ(noParent.err, "velotune render: " + folder.path("missing/stems") +
                                ": cannot be made as the stems folder: No such file or directory\n");
}

// The mix named as one of the stems the same render writes (however the path is spelled):
// the stem would take its place and the mix be lost. Refused before anything is written.
TEST_F(RenderOptionsTest, AnOutputThatIsOneOfThisRendersStemsIsRefused)
{
    writeSample("kick.wav", rampSample(300), 44100);
    Json kick = track(0, "kick.wav", 0.7f);
    kick["name"] = "Kick";
    const std::string songPath =
        build(song(0.7f, {kick}, {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}}},
                   {{{"position", 0}, {"patterns", {0}}}}));
    for (const std::string& output : {folder.path("st/01-Kick.wav"), folder.path("st/../st/./01-Kick.wav")}) {
        SCOPED_TRACE(output);
        const ProgramResult refused = render(songPath, {"--stems", folder.path("st"), "-o", output}, 1);
        EXPECT_EQ(refused.err, "velotune render: " + folder.path("st/01-Kick.wav") +
                                   ": is the stem of track 1 this render writes; choose another file to write\n");
        EXPECT_TRUE(fs::is_empty(folder.path("st")));
    }
}

// Stems an earlier render left in the folder, of tracks this render does not write, would
// pass for this render's: the folder is refused, with the files named, until the user asks
// for them to go (--replace-stems), and then only they go, once the new stems are in place.
TEST_F(RenderOptionsTest, StemsOfAnEarlierRenderAreNeverTakenForThisOnes)
{
    writeSample("kick.wav", rampSample(300), 44100);
    writeSample("snare.wav", rampSample(200), 44100);
    Json kick = track(0, "kick.wav", 0.7f);
    kick["name"] = "Kick";
    Json snare = track(1, "snare.wav", 0.7f);
    snare["name"] = "Snare";
    // Position 0 sounds both tracks, position 1 the kick alone.
    const std::string songPath = build(
        song(0.7f, {kick, snare},
             {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0), note(1, 4, 1.0f, 1.0f, 0)}}},
              {{"pattern", 1}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}}},
             {{{"position", 0}, {"patterns", {0}}}, {{"position", 1}, {"patterns", {1}}}}));
    const std::string stems = folder.path("st");
    render(songPath, {"--stems", stems, "-q"});
    folder.write("st/notes.txt", "the user's own");
    const std::string snareBefore = folder.read("st/02-Snare.wav");
    const std::string kickBefore = folder.read("st/01-Kick.wav");

    const ProgramResult refused = render(songPath, {"--stems", stems, "--positions", "1"}, 1);
    EXPECT_EQ(refused.err, "velotune render: " + stems +
                               ": holds 1 stem (02-Snare.wav) of an earlier render that this render does not "
                               "write; --replace-stems removes them, or choose another folder\n");
    EXPECT_EQ(folder.read("st/01-Kick.wav"), kickBefore) << "nothing is written";
    EXPECT_EQ(folder.read("st/02-Snare.wav"), snareBefore);

    const ProgramResult replaced = render(songPath, {"--stems", stems, "--positions", "1", "--replace-stems"});
    EXPECT_NE(replaced.err.find("velotune render: " + stems + ": removed 1 stem (02-Snare.wav) of an earlier render\n"),
              std::string::npos)
        << replaced.err;
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(stems))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"01-Kick.wav", "notes.txt"}));
    EXPECT_NE(folder.read("st/01-Kick.wav"), kickBefore) << "the kick of position 1 alone";

    // The same render again finds only its own stems there.
    render(songPath, {"--stems", stems, "--positions", "1", "-q"});
}

// The progress bar is drawn on a terminal, for the mix and for the stems alike, and never
// when the user asks for quiet.
TEST_F(RenderOptionsTest, TheProgressBarIsDrawnOnATerminalUnlessQuiet)
{
    struct Case {
        std::vector<std::string> args;
        const char* bar; // null: none
    } cases[] = {
        {{"-o", folder.path("a.wav")}, "Rendering ["},
        {{"-o", folder.path("b.wav"), "-q"}, nullptr},
        {{"--stems", folder.path("s1")}, "Stems ["},
        {{"--stems", folder.path("s2"), "--quiet"}, nullptr},
        {{"-qo", folder.path("c.wav"), "--normalize"}, nullptr},
    };
    RunOptions terminal;
    terminal.terminalStderr = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ProgramResult result = render(demoSong, c.args, 0, terminal);
        if (c.bar)
            EXPECT_NE(result.err.find(c.bar), std::string::npos) << result.err;
        else
            EXPECT_EQ(result.err.find('['), std::string::npos) << result.err;
    }
}

// -o - writes to standard output the very bytes of the file (one that cannot take them is
// among the failing standard outputs of CliTest).
TEST_F(RenderOptionsTest, StandardOutputGetsTheFilesBytes)
{
    const std::vector<std::string> optionSets[] = {
        {},
        {"--format", "f32", "--channels", "2"},
        {"--format", "s24", "--positions", "2-3", "--tail", "--normalize"},
    };
    for (const std::vector<std::string>& options : optionSets) {
        SCOPED_TRACE(options.empty() ? "defaults" : options[1]);
        std::vector<std::string> toFile = options;
        toFile.insert(toFile.end(), {"-o", folder.path("file.wav")});
        render(demoSong, toFile);
        std::vector<std::string> toOutput = options;
        toOutput.insert(toOutput.end(), {"-o", "-"});
        const ProgramResult piped = render(demoSong, toOutput);
        EXPECT_EQ(piped.out, folder.read("file.wav"));
        EXPECT_NE(piped.err.find("velotune render: standard output: 0:"), std::string::npos) << piped.err;
    }
}

// --positions A-B renders those positions only, in order: the loop markers that would lead
// back are not followed, and the step-0 notes of the next position, which the walk reaches in
// the last frames, do not sound.
TEST_F(RenderOptionsTest, PositionsRenderOnlyThoseInOrder)
{
    const Values a = rampSample(64);
    writeSample("a.wav", a, 44100);
    Json content = song(1.0f, {track(0, "a.wav", 1.0f), track(1, "a.wav", 0.5f)},
                        {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}},
                         {{"pattern", 1}, {"notes", {note(0, 0, 1.0f, 0.5f, 0), note(1, 5, 2.0f, 1.0f, 0)}}},
                         {{"pattern", 2}, {"notes", {note(1, 0, 1.0f, 1.0f, 0), note(0, 15, 1.0f, 0.25f, 0)}}},
                         {{"pattern", 3}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}}},
                        {{{"position", 0}, {"patterns", {0}}},
                         {{"position", 1}, {"patterns", {1}}},
                         {{"position", 2}, {"patterns", {2}}},
                         {{"position", 3}, {"patterns", {3}}}});
    content["loop"] = {{"begin", 0}, {"end", 1}};
    const std::string songPath = build(content);
    render(songPath, {"-o", folder.path("range.wav"), "--positions", "1-2"});
    pcm_wav::Sound sound;
    std::string why;
    ASSERT_TRUE(pcm_wav::read(folder.path("range.wav"), sound, why)) << why;

    const arithmetic::Timing t = arithmetic::timing(44100, 150.0f, 16, 4);
    const auto at = arithmetic::onsets(t, 2);
    Mix mix(std::int64_t(t.patternLength) * 2, 1);
    // Onsets of the range's first and second position; the walk's return to the first one at
    // the end is left out.
    const auto play = [&](int position, int step, int everyNth, float volume) {
        for (std::int64_t onset : at.at({position, step}))
            if (onset < std::int64_t(t.cycle) * 2)
                mix.addNote(onset, a, everyNth, volume);
    };
    play(0, 0, 1, 0.5f);
    play(0, 5, 2, 0.5f);
    play(1, 0, 1, 0.5f);
    play(1, 15, 1, 0.25f);
    ASSERT_EQ(at.at({0, 0}).size(), 2u) << "the walk reaches the next position's first step";
    EXPECT_EQ(sound.values, arithmetic::exported(t, mix.values, 1));

    // One position alone.
    render(songPath, {"-o", folder.path("one.wav"), "--positions", "2"});
    render(songPath, {"-o", folder.path("range.wav"), "--positions", "2-2"});
    EXPECT_EQ(folder.read("one.wav"), folder.read("range.wav"));

    const ProgramResult beyond = render(songPath, {"-o", folder.path("x.wav"), "--positions", "2-4"}, 2);
    EXPECT_EQ(beyond.err.rfind("velotune render: --positions 2-4: the song's playlist has positions 0 to 3\n", 0), 0u)
        << beyond.err;
}

// --tail lets the notes sounding at the end ring out until the last sound, at most 10 s, and
// fades the last 30 ms of that; nothing new starts after the last position.
TEST_F(RenderOptionsTest, TheTailLastsUntilTheLastSound)
{
    const int sampleFrames = 30000;
    const Values ramp = rampSample(sampleFrames);
    writeSample("long.wav", ramp, 44100);
    writeSample("short.wav", rampSample(64), 44100);
    const arithmetic::Timing t = arithmetic::timing(44100, 150.0f, 16, 4);
    const std::int64_t lastStep = std::int64_t(15) * t.L;
    const auto songWith = [&](const char* name, float pitch, bool secondPosition) {
        Json content = song(1.0f, {track(0, "long.wav", 1.0f), track(1, "short.wav", 1.0f)},
                            {{{"pattern", 0}, {"notes", {note(0, 15, pitch, 1.0f, 0)}}},
                             {{"pattern", 1}, {"notes", {note(1, 0, 1.0f, 1.0f, 0)}}}},
                            {{{"position", 0}, {"patterns", {0}}}});
        if (secondPosition)
            content["playlist"].push_back({{"position", 1}, {"patterns", {1}}});
        return build(content, name);
    };
    struct Case {
        const char* what;
        std::string song;
        std::vector<std::string> args;
        std::int64_t frames;
    } cases[] = {
        {"the last note's sample plays to its end", songWith("a.vlu", 1.0f, false), {},
         lastStep + sampleFrames},
        {"at the slowest pitch it is cut at 10 s", songWith("b.vlu", 0.0625f, false), {},
         t.patternLength + 441000},
        {"the position after a range starts nothing", songWith("c.vlu", 1.0f, true), {"--positions", "0-0"},
         lastStep + sampleFrames},
        {"nothing rings: no tail", songWith("d.vlu", 1.0f, true), {"--positions", "1-1"}, t.patternLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", folder.path("tail.wav"), "--tail"});
        render(c.song, args);
        pcm_wav::Sound sound;
        std::string why;
        ASSERT_TRUE(pcm_wav::read(folder.path("tail.wav"), sound, why)) << why;
        EXPECT_EQ(static_cast<std::int64_t>(sound.values.size()), c.frames);
    }
    // The whole tail, value for value: the sample from the last step on, then the fade.
    render(cases[0].song, {"-o", folder.path("tail.wav"), "--tail"});
    pcm_wav::Sound sound;
    std::string why;
    ASSERT_TRUE(pcm_wav::read(folder.path("tail.wav"), sound, why)) << why;
    Mix mix(lastStep + sampleFrames, 1);
    mix.addNote(lastStep, ramp, 1, 1.0f);
    EXPECT_EQ(sound.values, arithmetic::exported(t, mix.values, 1));
}

// --normalize scales the render so that its peak is at the level asked for; the gain is said.
TEST_F(RenderOptionsTest, NormalizeReachesThePeakAskedFor)
{
    const std::string clipping = clippingSong();
    struct Case {
        std::string song;
        const char* format;
        const char* option;
        double peakDb;
    } cases[] = {
        {demoSong, "s16", "--normalize", -0.1},
        {demoSong, "f32", "--normalize=-6", -6.0},
        {demoSong, "s24", "--normalize=-0.5", -0.5},
        {clipping, "s16", "--normalize", -0.1},
        {clipping, "f32", "--normalize=-12.25", -12.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song + " " + c.format + " " + c.option);
        const ProgramResult result = render(c.song, {"-o", folder.path("n.wav"), "--format", c.format, c.option});
        const WavFile w = wav(folder.path("n.wav"));
        double peak = 0.0;
        if (w.tag == 3)
            for (float v : w.floats())
                peak = std::max(peak, std::fabs(static_cast<double>(v)));
        else
            for (std::int32_t v : w.integers())
                peak = std::max(peak, std::fabs(v / (w.bits == 16 ? 32767.0 : 8388607.0)));
        EXPECT_NEAR(20.0 * std::log10(peak), c.peakDb, 0.01);
        char said[64];
        std::snprintf(said, sizeof said, "velotune render: normalized to %+.2f dBFS with a gain of ", c.peakDb);
        EXPECT_EQ(result.err.rfind(said, 0), 0u) << result.err;
        EXPECT_NE(result.err.find("no samples clipped"), std::string::npos) << result.err;
    }
}

// After a render: its length, its peak and the samples clipped, with what keeps them; --quiet
// says nothing when all went well.
TEST_F(RenderOptionsTest, TheSummaryGivesLengthPeakAndClipping)
{
    const std::string songPath = clippingSong();
    const ProgramResult asFloat = render(songPath, {"-o", folder.path("f.wav"), "--format", "f32", "--rate", "48000"});
    const std::vector<float> f32 = wav(folder.path("f.wav")).floats();
    const auto total = static_cast<std::int64_t>(f32.size());
    float peak = 0.0f;
    int clipped = 0;
    for (std::int64_t i = 0; i < total; ++i) {
        peak = std::max(peak, std::fabs(f32[i]));
        // The 16-bit file clips before the fade.
        clipped += std::fabs(f32[i]) > fadeGain(i, total, 1440);
    }
    ASSERT_GT(clipped, 0);
    char level[32];
    std::snprintf(level, sizeof level, "%+.2f dBFS", 20.0 * std::log10(peak));
    const int ms = static_cast<int>((total * 1000 + 24000) / 48000);
    char length[32];
    std::snprintf(length, sizeof length, "%d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
    EXPECT_EQ(asFloat.err, "velotune render: " + folder.path("f.wav") + ": " + length + ", peak " + level +
                               ", no samples clipped\n");

    const ProgramResult as16 = render(songPath, {"-o", folder.path("s.wav"), "--rate", "48000"});
    EXPECT_EQ(as16.err, "velotune render: " + folder.path("s.wav") + ": " + length + ", peak " + level + ", " +
                            std::to_string(clipped) + " samples clipped (--normalize or --format f32 keeps them)\n");
    EXPECT_EQ(render(songPath, {"-o", folder.path("q.wav"), "-q"}).err, "");
}

} // namespace
