// Sound files other than 16-bit WAV, end to end through the real program: samples in every
// format libsndfile writes render as the same sample in a 16-bit WAV does (exactly where the
// format keeps the 16-bit values, within a 16-bit step for wider integers, at the same level
// for the lossy codecs); info names each sample's format; render writes FLAC, Ogg Vorbis, Opus
// and MP3, of the mix and of the stems.
#include "tests/cli/render_fixture.h"
#include "tests/cli/wav_file.h"
#include "tests/support/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace render_fixture;
namespace fs = std::filesystem;

constexpr int rate = 44100;

// 0.5 s of two tones, well inside full scale: a signal every codec keeps at its level.
Values tones(int frames = rate / 2)
{
    Values v;
    for (int i = 0; i < frames; ++i)
        v.push_back(static_cast<std::int16_t>(std::lround(12000.0 * std::sin(i * 2 * M_PI * 440.0 / rate) +
                                                          6000.0 * std::sin(i * 2 * M_PI * 1234.0 / rate))));
    return v;
}

std::vector<int> leftJustified(const Values& values)
{
    std::vector<int> ints;
    for (std::int16_t v : values)
        ints.push_back(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 16));
    return ints;
}

// (float)v × (1/32767): the floats the program makes of a 16-bit value.
std::vector<float> asLoaded(const Values& values)
{
    std::vector<float> floats;
    for (std::int16_t v : values)
        floats.push_back(static_cast<float>(v) * (1.0f / 32767.0f));
    return floats;
}

enum class Match { Exact, WithinAStep, Level };

struct Format {
    const char* file;
    int format;
    Match match;
    // Frames the decoder may add or drop (the codec's padding, see README.md).
    int padding;
};

// Every format a sample may come in, as libsndfile writes it.
const Format sampleFormats[] = {
    {"s.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Match::Exact, 0},
    {"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, Match::Exact, 0},
    {"f64.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, Match::Exact, 0},
    {"s.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, Match::Exact, 0},
    {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, Match::WithinAStep, 0},
    {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, Match::WithinAStep, 0},
    {"s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, Match::WithinAStep, 0},
    {"s24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, Match::WithinAStep, 0},
    {"alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, Match::Level, 0},
    {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, Match::Level, 0},
    {"ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, Match::Level, 4096},
    {"ms.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, Match::Level, 4096},
    {"ulaw.aifc", SF_FORMAT_AIFF | SF_FORMAT_ULAW, Match::Level, 0},
    {"s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, Match::Level, 0},
    {"s.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, Match::Level, 1152},
};

class SoundFormatsTest : public SongFolderTest {
protected:
    ProgramResult run(std::vector<std::string> args, int status = 0)
    {
        const ProgramResult result = runVelotune(args);
        EXPECT_EQ(result.status, status) << result.err;
        return result;
    }

    // A song whose track 0 plays sample once, whole, at its pitch.
    std::string songOf(const std::string& sample, const std::string& name)
    {
        return build(song(1.0f, {track(0, sample.c_str(), 1.0f)}, {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0)}}}},
                          {{{"position", 0}, {"patterns", {0}}}}),
                     name);
    }

    std::vector<std::int32_t> renderValues(const std::string& songPath, const std::vector<std::string>& settings,
                                           const std::string& out)
    {
        std::vector<std::string> args{"render", songPath, "-o", folder.path(out), "-q"};
        args.insert(args.end(), settings.begin(), settings.end());
        run(args);
        WavFile wav;
        std::string why;
        EXPECT_TRUE(readWav(folder.path(out), wav, why)) << why;
        return wav.integers();
    }

    Json info(const std::string& songPath) { return Json::parse(run({"info", songPath, "--json"}).out); }
};

std::int32_t largestDifference(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b)
{
    std::int32_t most = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

} // namespace

// The same sound in every format renders as the 16-bit WAV: to the byte where the format keeps
// the floats the WAV gives (16-bit FLAC and AIFF; float files of (float)v × (1/32767)), within
// one 16-bit step for 24- and 32-bit integers, at the same level (RMS within 1 dB) for the
// others. Mono at 44100 Hz and, through the resampler, stereo at 22050 Hz.
TEST_F(SoundFormatsTest, SamplesInEveryFormatRenderAsThe16BitWav)
{
    const Values sound = tones();
    writeSample("s.wav", sound, rate);
    const std::string wavSong = songOf("s.wav", "wav.vlu");
    const std::vector<std::vector<std::string>> settings = {{}, {"--rate", "22050", "--channels", "2"}};
    std::vector<std::vector<std::int32_t>> expected;
    for (const auto& s : settings)
        expected.push_back(renderValues(wavSong, s, "wav.wav"));

    for (const Format& f : sampleFormats) {
        SCOPED_TRACE(f.file);
        const std::string path = folder.path(f.file);
        const std::vector<float> floats = asLoaded(sound);
        if ((f.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT)
            ASSERT_TRUE(sound_files::write(path, f.format, rate, 1, floats));
        else if ((f.format & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE)
            ASSERT_TRUE(sound_files::writeDoubles(path, f.format, rate, 1, std::vector<double>(floats.begin(), floats.end())));
        else
            ASSERT_TRUE(sound_files::write(path, f.format, rate, 1, leftJustified(sound)));
        const std::string songPath = songOf(f.file, std::string(f.file) + ".vlu");

        // The length the file holds, within the codec's padding.
        const Json format = info(songPath)["tracks"][0]["sampleFormat"];
        EXPECT_LE(std::abs(format["frames"].get<std::int64_t>() - std::int64_t(sound.size())), f.padding) << format;

        for (std::size_t k = 0; k < settings.size(); ++k) {
            const std::vector<std::int32_t> rendered = renderValues(songPath, settings[k], "out.wav");
            ASSERT_EQ(rendered.size(), expected[k].size());
            switch (f.match) {
            case Match::Exact: EXPECT_EQ(rendered, expected[k]); break;
            case Match::WithinAStep: EXPECT_LE(largestDifference(rendered, expected[k]), 1); break;
            case Match::Level:
                EXPECT_NEAR(sound_files::rmsDb(rendered, 32767.0), sound_files::rmsDb(expected[k], 32767.0), 1.0);
                break;
            }
        }
    }
}

// Opus files are made at 48000 Hz: the sample is resampled like any other of another rate,
// and sounds at the level of the same sound in a WAV of that rate.
TEST_F(SoundFormatsTest, AnOpusSamplePlaysAtTheLevelOfItsWav)
{
    const Values sound = tones(24000);
    writeSample("s48.wav", sound, 48000);
    ASSERT_TRUE(sound_files::write(folder.path("s.opus"), SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, leftJustified(sound)));
    const std::vector<std::int32_t> expected = renderValues(songOf("s48.wav", "wav.vlu"), {}, "wav.wav");
    const std::string opusSong = songOf("s.opus", "opus.vlu");
    const Json format = info(opusSong)["tracks"][0]["sampleFormat"];
    EXPECT_EQ(format["container"], "Ogg");
    EXPECT_EQ(format["encoding"], "Opus");
    EXPECT_EQ(format["rate"], 48000);
    EXPECT_LE(std::abs(format["frames"].get<std::int64_t>() - std::int64_t(sound.size())), 960);
    const std::vector<std::int32_t> rendered = renderValues(opusSong, {}, "out.wav");
    ASSERT_EQ(rendered.size(), expected.size());
    EXPECT_NEAR(sound_files::rmsDb(rendered, 32767.0), sound_files::rmsDb(expected, 32767.0), 1.0);
}

// Of a 6-channel file the first two channels play: left and right as the stereo file of those two.
TEST_F(SoundFormatsTest, OfMoreThanTwoChannelsTheFirstTwoPlay)
{
    const Values left = tones();
    std::vector<int> six;
    std::vector<int> two;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const int l = static_cast<int>(static_cast<std::uint32_t>(std::int32_t(left[i])) << 16);
        const int r = static_cast<int>(static_cast<std::uint32_t>(std::int32_t(left[i] / 3)) << 16);
        two.insert(two.end(), {l, r});
        six.insert(six.end(), {l, r, 0x40000000, -0x40000000, 0x20000000, 0x10000000});
    }
    ASSERT_TRUE(sound_files::write(folder.path("two.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2, two));
    ASSERT_TRUE(sound_files::write(folder.path("six.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 6, six));
    const std::string sixSong = songOf("six.wav", "six.vlu");
    for (const std::vector<std::string>& s : {std::vector<std::string>{"--channels", "2"}, std::vector<std::string>{}})
        EXPECT_EQ(renderValues(sixSong, s, "six.wav.out"), renderValues(songOf("two.wav", "two.vlu"), s, "two.wav.out"));
    EXPECT_NE(run({"info", sixSong}).out.find("44100 Hz, 6 channels, WAV 16-bit PCM)"), std::string::npos);
}

// A file that no reader can decode is refused, named with the reason; the track stays silent
// and the render says so with status 3.
TEST_F(SoundFormatsTest, GarbageInAFlacFileIsRefusedWithTheFileNamed)
{
    // build takes only samples that play: the song is made first, the file spoiled after.
    ASSERT_TRUE(sound_files::write(folder.path("bad.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, rate, 1,
                                   leftJustified(tones(100))));
    const std::string songPath = songOf("bad.flac", "bad.vlu");
    folder.write("bad.flac", std::string("fLaC") + std::string(200, '\x5A'));
    const ProgramResult rendered = run({"render", songPath, "-o", folder.path("out.wav")}, 3);
    EXPECT_NE(rendered.err.find(folder.path("bad.flac") + ": Can't read sound file."), std::string::npos) << rendered.err;
    const ProgramResult shown = run({"info", songPath});
    EXPECT_NE(shown.out.find("sample \"bad.flac\", not a readable"), std::string::npos) << shown.out;
}

// info names each sample's container, encoding, bits, rate, channels and length.
TEST_F(SoundFormatsTest, InfoShowsEachSamplesFormat)
{
    const Values sound = tones(4410);
    struct Case {
        const char* file;
        int format;
        const char* text;
        const char* container;
        const char* encoding;
        int bits; // 0: none (JSON null)
    } cases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "(0.10 s, 44100 Hz, mono, WAV 24-bit PCM)", "WAV", "PCM", 24},
        {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "(0.10 s, 44100 Hz, mono, WAV 32-bit float)", "WAV", "float", 32},
        {"c.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, "(0.10 s, 44100 Hz, mono, WAV A-law)", "WAV", "A-law", 8},
        {"d.aifc", SF_FORMAT_AIFF | SF_FORMAT_ULAW, "(0.10 s, 44100 Hz, mono, AIFC \xC2\xB5-law)", "AIFC", "\xC2\xB5-law", 8},
        {"e.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "(0.10 s, 44100 Hz, mono, AIFF 16-bit PCM)", "AIFF", "PCM", 16},
        {"f.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "(0.10 s, 44100 Hz, mono, FLAC 16-bit PCM)", "FLAC", "PCM", 16},
        {"g.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "(0.10 s, 44100 Hz, mono, Ogg Vorbis)", "Ogg", "Vorbis", 0},
        {"h.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "44100 Hz, mono, MP3 MPEG layer III)", "MP3",
         "MPEG layer III", 0},
        {"i.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, "44100 Hz, mono, WAV IMA ADPCM)", "WAV", "IMA ADPCM", 4},
    };
    Json tracks = Json::array();
    Json notes = Json::array();
    for (int t = 0; t < static_cast<int>(std::size(cases)); ++t) {
        ASSERT_TRUE(sound_files::write(folder.path(cases[t].file), cases[t].format, rate, 1, leftJustified(sound)));
        tracks.push_back(track(t, cases[t].file, 1.0f));
    }
    const std::string songPath =
        build(song(1.0f, tracks, {{{"pattern", 0}, {"notes", notes}}}, {{{"position", 0}, {"patterns", {0}}}}));
    const std::string text = run({"info", songPath}).out;
    const Json json = info(songPath);
    for (std::size_t t = 0; t < std::size(cases); ++t) {
        SCOPED_TRACE(cases[t].file);
        EXPECT_NE(text.find(cases[t].text), std::string::npos) << text;
        const Json& format = json["tracks"][t]["sampleFormat"];
        EXPECT_EQ(format["container"], cases[t].container);
        EXPECT_EQ(format["encoding"], cases[t].encoding);
        EXPECT_EQ(format["bits"], cases[t].bits ? Json(cases[t].bits) : Json(nullptr));
        EXPECT_EQ(format["rate"], rate);
        EXPECT_EQ(format["channels"], 1);
    }
}

// A render written as FLAC decodes to the 16-bit render value for value; as Ogg Vorbis, Opus and
// MP3 to the same length within the codec's padding and the same level (RMS within 1 dB). Opus
// renders at 48000 Hz unless --rate says otherwise, when it is resampled to 48000 Hz.
TEST_F(SoundFormatsTest, ExportsDecodeToTheRender)
{
    writeSample("s.wav", tones(), rate);
    const std::string songPath = songOf("s.wav", "song.vlu");
    struct Case {
        const char* out;
        std::vector<std::string> settings;
        // The 16-bit render it is compared with, and the rate it decodes at.
        std::vector<std::string> reference;
        int rate;
        bool exact;
        int padding;
    } cases[] = {
        {"mix.flac", {}, {}, 44100, true, 0},
        {"stereo.flac", {"--channels", "2", "--rate", "22050"}, {"--channels", "2", "--rate", "22050"}, 22050, true, 0},
        {"mix.ogg", {}, {}, 44100, false, 0},
        {"mix.mp3", {}, {}, 44100, false, 1152},
        {"stereo.mp3", {"--channels", "2"}, {"--channels", "2"}, 44100, false, 1152},
        {"mix.opus", {}, {"--rate", "48000"}, 48000, false, 960},
        {"resampled.opus", {"--rate", "44100"}, {"--rate", "48000"}, 48000, false, 960},
        {"named.out", {"--format", "flac"}, {}, 44100, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const std::vector<std::int32_t> expected = renderValues(songPath, c.reference, "reference.wav");
        std::vector<std::string> args{"render", songPath, "-o", folder.path(c.out), "-q"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        run(args);
        sound_files::Decoded decoded;
        std::string why;
        ASSERT_TRUE(sound_files::read(folder.path(c.out), decoded, why)) << why;
        EXPECT_EQ(decoded.rate, c.rate);
        const int channels = std::find(c.settings.begin(), c.settings.end(), "2") != c.settings.end() ? 2 : 1;
        EXPECT_EQ(decoded.channels, channels);
        if (c.exact) {
            EXPECT_EQ(std::vector<std::int32_t>(decoded.shorts.begin(), decoded.shorts.end()), expected);
            continue;
        }
        EXPECT_LE(std::abs(decoded.frames - std::int64_t(expected.size()) / channels), c.padding);
        EXPECT_NEAR(sound_files::rmsDb(decoded.floats), sound_files::rmsDb(expected, 32768.0), 1.0);
    }
}

// --quality sets the lossy encoders' quality: a lower one makes a smaller file.
TEST_F(SoundFormatsTest, QualityChangesTheLossyFiles)
{
    writeSample("s.wav", tones(), rate);
    const std::string songPath = songOf("s.wav", "song.vlu");
    for (const char* extension : {".ogg", ".mp3", ".opus"}) {
        SCOPED_TRACE(extension);
        run({"render", songPath, "-o", folder.path(std::string("low") + extension), "--quality", "0", "-q"});
        run({"render", songPath, "-o", folder.path(std::string("high") + extension), "--quality", "10", "-q"});
        EXPECT_LT(fs::file_size(folder.path(std::string("low") + extension)),
                  fs::file_size(folder.path(std::string("high") + extension)));
    }
}

// The stems come in the mix's format and extension: FLAC stems are the 16-bit stems exactly,
// the lossy ones at their level.
TEST_F(SoundFormatsTest, StemsInEachFormat)
{
    writeSample("s.wav", tones(), rate);
    writeSample("t.wav", tones(rate / 4), rate);
    const std::string songPath = build(song(1.0f, {track(0, "s.wav", 1.0f), track(1, "t.wav", 0.5f)},
                                            {{{"pattern", 0}, {"notes", {note(0, 0, 1.0f, 1.0f, 0), note(1, 4, 1.0f, 1.0f, 0)}}}},
                                            {{{"position", 0}, {"patterns", {0}}}}));
    run({"render", songPath, "--stems", folder.path("wav"), "-q"});
    for (const char* format : {"flac", "ogg", "opus", "mp3"}) {
        SCOPED_TRACE(format);
        const std::string stems = folder.path(format);
        std::vector<std::string> args{"render", songPath, "--stems", stems, "--format", format, "-q"};
        if (std::string(format) == "opus")
            args.insert(args.end(), {"--rate", "44100"});
        run(args);
        for (const char* name : {"01-s", "02-t"}) {
            const std::string path = stems + "/" + name + "." + format;
            ASSERT_TRUE(fs::exists(path)) << path;
            WavFile wav;
            std::string why;
            ASSERT_TRUE(readWav(folder.path("wav") + "/" + name + ".wav", wav, why)) << why;
            sound_files::Decoded decoded;
            ASSERT_TRUE(sound_files::read(path, decoded, why)) << why;
            if (std::string(format) == "flac")
                EXPECT_EQ(std::vector<std::int32_t>(decoded.shorts.begin(), decoded.shorts.end()), wav.integers());
            else
                EXPECT_NEAR(sound_files::rmsDb(decoded.floats), sound_files::rmsDb(wav.integers(), 32768.0), 1.0);
        }
    }
}

// What render cannot make is a usage error (status 2) that says why; nothing is written.
TEST_F(SoundFormatsTest, FormatsRenderCannotMakeAreUsageErrors)
{
    writeSample("s.wav", tones(100), rate);
    const std::string songPath = songOf("s.wav", "song.vlu");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"-o", "x.wav", "--quality", "5"}, "--quality is for the compressed formats"},
        {{"-o", "x.ogg", "--quality", "11"}, "--quality takes a whole number from 0 to 10, not '11'"},
        {{"-o", "x.ogg", "--quality", "2.5"}, "--quality takes a whole number from 0 to 10"},
        {{"-o", "-", "--format", "flac"}, "standard output takes a WAV"},
        {{"-o", "x.wav", "--format", "aac"}, "--format must be s16, s24, f32, flac, ogg, opus or mp3, not 'aac'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"render", songPath};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult result = run(args, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(folder.path("x.wav")));
    EXPECT_FALSE(fs::exists(folder.path("x.ogg")));
}

// A rate the encoder does not take is refused by it, named, and leaves no file.
TEST_F(SoundFormatsTest, AnMp3AtARateMp3DoesNotTakeIsNotWritten)
{
    writeSample("s.wav", tones(100), rate);
    const ProgramResult result = run({"render", songOf("s.wav", "song.vlu"), "-o", folder.path("x.mp3"), "--rate", "96000"}, 1);
    EXPECT_NE(result.err.find(folder.path("x.mp3") + ": could not be written"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder.path("x.mp3")));
}
