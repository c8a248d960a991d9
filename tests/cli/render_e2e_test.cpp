// velotune render, end to end: songs built with velotune build from their JSON form in a
// temporary folder, rendered by the real program, and every 16-bit value of the WAV compared
// with what the documented arithmetic gives (render_arithmetic.h).
#include "tests/cli/render_arithmetic.h"
#include "tests/cli/render_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace render_fixture;

struct Settings {
    int rate;
    int channels;
    const char* interpolation;
};

const Settings everySetting[] = {
    {44100, 1, "none"},
    {22050, 2, "none"},
    {11025, 1, "linear"},
    {44100, 2, "linear"},
    // Rates the composer does not offer render by the same arithmetic.
    {48000, 2, "linear"},
    {8000, 1, "none"},
};

std::string describe(const Settings& s)
{
    return std::to_string(s.rate) + " Hz, " + std::to_string(s.channels) + " channels, " + s.interpolation;
}

// 64 values with both extremes, ending in silence.
Values shortSample()
{
    Values v;
    for (int i = 0; i < 63; ++i)
        v.push_back(static_cast<std::int16_t>((i * 7919) % 65536 - 32768));
    v[5] = 32767;
    v[6] = -32768;
    v.push_back(0);
    return v;
}

// Many distinct values, long enough for a cut note and its tail.
Values longSample(int frames)
{
    Values v;
    for (int i = 0; i < frames; ++i)
        v.push_back(static_cast<std::int16_t>((i * 37) % 2001 * 16 - 16000));
    return v;
}

class RenderTest : public SongFolderTest {
protected:
    // Renders with the given settings; the values of the WAV, after checking its header.
    Values render(const std::string& songPath, const Settings& s, int expectedStatus = 0, std::string* err = nullptr)
    {
        const std::string wav = folder.path("out.wav");
        const ProgramResult result =
            runVelotune({"render", songPath, "-o", wav, "--rate", std::to_string(s.rate), "--channels",
                         std::to_string(s.channels), "--interpolation", s.interpolation});
        EXPECT_EQ(result.status, expectedStatus) << result.err;
        if (err)
            *err = result.err;
        pcm_wav::Sound sound;
        std::string why;
        EXPECT_TRUE(pcm_wav::read(wav, sound, why)) << why;
        EXPECT_EQ(sound.rate, s.rate);
        EXPECT_EQ(sound.channels, s.channels);
        return sound.values;
    }

};

// Compares every value and names the first ones that differ.
void expectSameValues(const Values& actual, const Values& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    int shown = 0;
    for (std::size_t i = 0; i < actual.size() && shown < 5; ++i)
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << what << ": value " << i << " is " << actual[i] << ", expected " << expected[i];
            ++shown;
        }
}

} // namespace

// Two tracks play the same short sample: one at its own pitch, one at pitch 2.0 (every second
// frame), each scaled by note volume × master volume × track volume.
TEST_F(RenderTest, PitchAndVolumes)
{
    const Values a = shortSample();
    for (const Settings& s : everySetting) {
        writeSample("a.wav", a, s.rate);
        const std::string path =
            build(song(0.5f, {track(0, "a.wav", 0.8f), track(1, "a.wav", 0.6f)},
                       {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 0.9f, 0), note(1, 2, 2.0f, 1.0f, 0)}}}},
                       {{{"position", 0}, {"patterns", {0}}}}));
        const arithmetic::Timing t = arithmetic::timing(s.rate, 150.0f, 16, 4);
        const auto at = arithmetic::onsets(t, 1);
        Mix mix(t.patternLength, s.channels);
        const float volume0 = (0.5f * 0.9f) * 0.8f;
        const float volume1 = (0.5f * 1.0f) * 0.6f;
        for (std::int64_t onset : at.at({0, 0}))
            for (int k = 0; k < 64; ++k)
                mix.add(onset + k, arithmetic::loaded(a[k]) * volume0);
        for (std::int64_t onset : at.at({0, 2}))
            for (int k = 0; k < 32; ++k)
                mix.add(onset + k, arithmetic::loaded(a[2 * k]) * volume1);
        expectSameValues(render(path, s), arithmetic::exported(t, mix.values, s.channels), describe(s));
    }
}

// A note of one step is cut after its length and its continuation fades out over 30 ms. The
// note on track 1 starts at step 1 and, at 44100 Hz, is cut in the export chunk after its start.
TEST_F(RenderTest, NoteLengthCutsWithAFadedTail)
{
    const Values b = longSample(9000);
    for (const Settings& s : everySetting) {
        writeSample("b.wav", b, s.rate);
        const std::string path =
            build(song(1.0f, {track(0, "b.wav", 1.0f), track(1, "b.wav", 1.0f)},
                       {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 256), note(1, 1, 1.0f, 1.0f, 256)}}}},
                       {{{"position", 0}, {"patterns", {0}}}}));
        const arithmetic::Timing t = arithmetic::timing(s.rate, 150.0f, 16, 4);
        const auto at = arithmetic::onsets(t, 1);
        const int d = arithmetic::noteFrames(t, 256);
        const int tail = s.rate * 30 / 1000;
        ASSERT_LT(d + tail, static_cast<int>(b.size()));
        Mix mix(t.patternLength, s.channels);
        for (int trackStep : {0, 1}) {
            const std::int64_t onset = at.at({0, trackStep}).at(0);
            for (int k = 0; k < d; ++k)
                mix.add(onset + k, arithmetic::loaded(b[k]) * 1.0f);
            for (int i = 0; i < tail; ++i) {
                const float continued = arithmetic::loaded(b[d + i]) * 1.0f;
                mix.add(onset + d + i, continued * (static_cast<float>(tail - i) / static_cast<float>(tail)));
            }
        }
        expectSameValues(render(path, s), arithmetic::exported(t, mix.values, s.channels), describe(s));
    }
}

// Three playlist positions with two patterns at once at some of them; a note of the step-0
// row of the next position starts where the sequencer's walk puts it.
TEST_F(RenderTest, PatternsAtOnceOverSeveralPositions)
{
    const Values a = shortSample();
    const Settings s = everySetting[0];
    writeSample("a.wav", a, s.rate);
    const std::string path = build(
        song(1.0f, {track(0, "a.wav", 1.0f), track(1, "a.wav", 0.5f)},
             {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0), note(0, 15, 1.0f, 0.25f, 0)}}},
              {{"pattern", 1}, {"notes", {note(1, 4, 1.0f, 1.0f, 0)}}},
              {{"pattern", 2}, {"notes", {note(0, 8, 2.0f, 1.0f, 0)}}}},
             {{{"position", 0}, {"patterns", {0, 1}}},
              {{"position", 1}, {"patterns", {1}}},
              {{"position", 2}, {"patterns", {0, 2}}}}));
    const arithmetic::Timing t = arithmetic::timing(s.rate, 150.0f, 16, 4);
    const auto at = arithmetic::onsets(t, 3);
    Mix mix(std::int64_t(t.patternLength) * 3, s.channels);
    auto play = [&](int position, int step, int everyNth, float volume) {
        for (std::int64_t onset : at.at({position, step}))
            mix.addNote(onset, a, everyNth, volume);
    };
    play(0, 0, 1, 1.0f);
    play(0, 15, 1, 0.25f);
    play(0, 4, 1, 0.5f);
    play(1, 4, 1, 0.5f);
    play(2, 0, 1, 1.0f);
    play(2, 8, 2, 1.0f);
    play(2, 15, 1, 0.25f);
    // Position 0 begins again in the export's last frames.
    ASSERT_EQ(at.at({0, 0}).size(), 2u);
    EXPECT_LT(at.at({0, 0})[1], std::int64_t(t.patternLength) * 3);
    expectSameValues(render(path, s), arithmetic::exported(t, mix.values, s.channels), "three positions");
}

// A loud note at the last step is clipped to full scale and faded out over the last 30 ms of
// the song, which ends in the middle of the sample.
TEST_F(RenderTest, ClippingAndTheFadeAtTheEnd)
{
    Values c;
    for (int i = 0; i < 6000; ++i)
        c.push_back(static_cast<std::int16_t>(i % 2 ? 30000 - i * 5 : -30000 + i * 5));
    for (const Settings& s : {everySetting[0], everySetting[1]}) {
        writeSample("c.wav", c, s.rate);
        const std::string path = build(song(1.0f, {track(0, "c.wav", 1.0f)},
                                            {{{"pattern", 0}, {"notes", {note(0, 15, 1.0f, 1.2f, 0)}}}},
                                            {{{"position", 0}, {"patterns", {0}}}}));
        const arithmetic::Timing t = arithmetic::timing(s.rate, 150.0f, 16, 4);
        const std::int64_t onset = arithmetic::onsets(t, 1).at({0, 15}).at(0);
        ASSERT_GT(onset + static_cast<std::int64_t>(c.size()), t.patternLength);
        Mix mix(t.patternLength, s.channels);
        for (std::int64_t k = 0; onset + k < t.patternLength; ++k)
            mix.add(onset + k, arithmetic::loaded(c[k]) * 1.2f);
        const Values expected = arithmetic::exported(t, mix.values, s.channels);
        EXPECT_EQ(expected[onset * s.channels], -32767);
        expectSameValues(render(path, s), expected, describe(s));
    }
}

// Half the sample's pitch: without interpolation every frame twice, with linear interpolation
// the frames between them halfway.
TEST_F(RenderTest, InterpolationAtHalfPitch)
{
    const Values a = shortSample();
    for (const Settings& s : everySetting) {
        writeSample("a.wav", a, s.rate);
        const std::string path = build(song(1.0f, {track(0, "a.wav", 1.0f)},
                                            {{{"pattern", 0}, {"notes", {note(0, 0, 0.5f, 1.0f, 0)}}}},
                                            {{{"position", 0}, {"patterns", {0}}}}));
        const arithmetic::Timing t = arithmetic::timing(s.rate, 150.0f, 16, 4);
        Mix mix(t.patternLength, s.channels);
        const bool linear = std::string(s.interpolation) == "linear";
        for (int k = 0; k < 128; ++k) {
            const int j = k / 2;
            const float x = arithmetic::loaded(a[j]);
            if (!linear) {
                mix.add(k, x * 1.0f);
                continue;
            }
            const float next = j + 1 < 64 ? arithmetic::loaded(a[j + 1]) : 0.0f;
            const double f = static_cast<double>(k) - static_cast<double>(j) * static_cast<double>(1.0f / 0.5f);
            const double v = static_cast<double>(x) + f * static_cast<double>(next - x) * static_cast<double>(0.5f);
            mix.add(k, static_cast<float>(v) * 1.0f);
        }
        expectSameValues(render(path, s), arithmetic::exported(t, mix.values, s.channels), describe(s));
    }
}

// The song is rendered from the playlist's start whatever view it was saved in.
TEST_F(RenderTest, TheSavedViewDoesNotMatter)
{
    writeSample("a.wav", shortSample(), 44100);
    Json content = song(1.0f, {track(0, "a.wav", 1.0f)},
                        {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}},
                         {{"pattern", 1}, {"notes", {note(0, 3, 1.0f, 1.0f, 0)}}}},
                        {{{"position", 0}, {"patterns", {1}}}, {{"position", 1}, {"patterns", {0}}}});
    content["view"] = 0;
    const Values inSongView = render(build(content, "view0.vlu"), everySetting[0]);
    EXPECT_EQ(inSongView.size(), static_cast<std::size_t>(arithmetic::timing(44100, 150.0f, 16, 4).patternLength * 2));
    for (int view : {1, 2}) {
        content["view"] = view;
        EXPECT_EQ(render(build(content, "view" + std::to_string(view) + ".vlu"), everySetting[0]), inSongView)
            << "view " << view;
    }
}

// A WAV of the documented shape: a 46-byte header with an 18-byte format chunk.
TEST_F(RenderTest, HeaderOfTheExport)
{
    writeSample("a.wav", shortSample(), 22050);
    const std::string path = build(song(1.0f, {track(0, "a.wav", 1.0f)},
                                        {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}}},
                                        {{{"position", 0}, {"patterns", {0}}}}));
    ASSERT_EQ(runVelotune({"render", path, "-o", folder.path("h.wav"), "--rate", "22050", "--channels", "2"}).status, 0);
    const std::string bytes = folder.read("h.wav");
    const std::uint32_t frames = arithmetic::timing(22050, 150.0f, 16, 4).patternLength;
    const std::uint32_t data = frames * 2 * 2;
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](std::size_t at) { return u32(at) & 0xffff; };
    ASSERT_EQ(bytes.size(), 46 + data);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), data + 38);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 18u);
    EXPECT_EQ(u16(20), 1u);
    EXPECT_EQ(u16(22), 2u);
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 22050u * 4);
    EXPECT_EQ(u16(32), 4u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(u16(36), 0u);
    EXPECT_EQ(bytes.substr(38, 4), "data");
    EXPECT_EQ(u32(42), data);
}
