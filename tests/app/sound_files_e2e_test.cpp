// Sound files in the composer, in scripted sessions: a sample in any of the formats dropped on
// a track becomes its sample (one that cannot be decoded is refused, the track keeping its
// own), and Export writes FLAC, Ogg Vorbis, Opus and MP3 by the extension of the name chosen.
#include "tests/app/composer_session.h"
#include "tests/support/sound_files.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// In the pattern editor (opened by the playlist's "Beat" label), the Bass row (track 4).
const char* const openBeat = "tap 24 54\n";
constexpr const char* bassRow = "66 102";

const std::string kick = std::string(SOURCE_DIR) + "/data/demo/Kick1.wav";

} // namespace

TEST_F(ComposerSession, SoundFilesOfEveryFormatDroppedOnATrackBecomeItsSample)
{
    startedBefore(demoSong());
    sound_files::Decoded sound;
    std::string why;
    ASSERT_TRUE(sound_files::read(kick, sound, why)) << why;
    const struct {
        const char* file;
        int format;
        int rate;
    } formats[] = {
        {"kick24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, sound.rate},
        {"kick.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, sound.rate},
        {"kick.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, sound.rate},
        {"kick.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, sound.rate},
        {"kick.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
        {"kick.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, sound.rate},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.file);
        const std::string path = folder.path(f.file);
        ASSERT_TRUE(sound_files::write(path, f.format, f.rate, sound.channels, sound.floats));
        fs::copy_file(std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu", demoSong(),
                      fs::copy_options::overwrite_existing);
        const ProgramResult r = run(std::string(openBeat) + "drop " + bassRow + " " + path + "\nkey ctrl+s\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(inOrder(r.out, {"dropped " + path + " at ...", "sample " + path + " loaded", "saved " + demoSong()}));
        const nlohmann::json saved = info(demoSong());
        EXPECT_EQ(saved["tracks"][4]["resolved"], path);
        EXPECT_GT(saved["tracks"][4]["sampleFormat"]["frames"].get<long>(), 0);
    }
}

TEST_F(ComposerSession, ASoundFileThatCannotBeDecodedIsRefusedAndTheTrackKeepsItsSample)
{
    startedBefore(demoSong());
    const nlohmann::json before = info(demoSong());
    const std::string bad = folder.write("bad.flac", std::string("fLaC") + std::string(300, '\x33'));
    const ProgramResult r = run(std::string(openBeat) + "answer ok\ndrop " + bassRow + " " + bad + "\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"dropped " + bad + " at ...",
                                "box Drop: \"bad.flac\" cannot be loaded as a sample (Can't read sound file.: ..."}));
    EXPECT_NE(r.out.find("; the track keeps its sample. -> ok"), std::string::npos) << r.out;
    EXPECT_EQ(info(demoSong())["tracks"][4]["sample"], before["tracks"][4]["sample"]);
}

// The export's type follows the extension of the name chosen: FLAC holds the 16-bit export
// exactly; Ogg Vorbis, Opus (at 48000 Hz, resampled from the composer's 44100) and MP3 its
// length within the codec's padding and its level.
TEST_F(ComposerSession, ExportWritesTheFormatOfTheNamesExtension)
{
    startedBefore(demoSong());
    RunOptions options;
    options.environment = {"HOME=" + home()};
    const std::string wav = folder.path("rendered.wav");
    ASSERT_EQ(runVelotune({"render", demoSong(), "-o", wav}, options).status, 0);
    sound_files::Decoded expected;
    std::string why;
    ASSERT_TRUE(sound_files::read(wav, expected, why)) << why;
    const struct {
        const char* file;
        int rate;
        bool exact;
        double padding;
    } cases[] = {
        {"exported.flac", 44100, true, 0},
        {"exported.ogg", 44100, false, 0},
        {"exported.opus", 48000, false, 960},
        {"exported.mp3", 44100, false, 1152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string exported = folder.path(c.file);
        const ProgramResult r = run("file " + exported + "\nkey ctrl+e\nkey Escape\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(inOrder(r.out, {"file dialog ...", "exported " + exported}));
        sound_files::Decoded decoded;
        ASSERT_TRUE(sound_files::read(exported, decoded, why)) << why;
        EXPECT_EQ(decoded.rate, c.rate);
        if (c.exact) {
            EXPECT_EQ(decoded.shorts, expected.shorts);
            continue;
        }
        const double frames = double(expected.frames) * c.rate / 44100.0;
        EXPECT_LE(std::abs(double(decoded.frames) - frames), c.padding + 1);
        EXPECT_NEAR(sound_files::rmsDb(decoded.floats), sound_files::rmsDb(expected.floats), 1.0);
    }
}
