// Sound files in the composer, in scripted sessions: a sample in any of the formats dropped on
// a track becomes its sample (one that cannot be decoded is refused, the track keeping its
// own), the file selected in the instrument dialog's open dialog plays, and Export writes FLAC,
// Ogg Vorbis, Opus and MP3 by the extension of the name chosen.
#include "tests/app/composer_session.h"
#include "tests/support/sound_files.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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

namespace {

// From the demo in the pattern view: Snare's instrument (a tap on its selected row's label) and
// its Open button, whose dialog starts in the folder of the last sample chosen.
const char* const openSnaresDialog = "tap 24 66\ntap 24 66\ntap 94 109\n";

// A tap on a row of the file dialog's list (its files sorted by name): it selects the file.
std::string selectRow(int row) { return "tap 45 " + std::to_string(57 + 16 * row) + "\n"; }

// What each buffer the session played held, in order: its peak, or -1 for "nothing to play".
std::vector<int> playedPeaks(const std::string& transcript)
{
    std::vector<int> peaks;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);) {
        if (int values = 0, peak = 0; std::sscanf(line.c_str(), "played %d values, peak %d", &values, &peak) == 2)
            peaks.push_back(peak);
        else if (line == "nothing to play")
            peaks.push_back(-1);
    }
    return peaks;
}

} // namespace

// Files to preview, each a steady level (16-bit values) so that what plays tells which: a at
// 8000, b at 16000 (what a and b together would not give), a short one of 50 ms, and garbage
// in a .flac. The song is stopped (the output closed, as Share audio device says); each
// selection plays its file from the next buffer rendered (two are always queued ahead).
TEST_F(ComposerSession, TheSoundFileSelectedInTheOpenDialogPlaysOnceUntilTheNextOrTheDialogsEnd)
{
    startedBefore(demoSong());
    const nlohmann::json before = info(demoSong());
    const std::string previews = folder.path("previews");
    std::filesystem::create_directories(previews);
    const auto steady = [](int value, int frames) { return std::vector<int>(std::size_t(frames), value << 16); };
    ASSERT_TRUE(sound_files::write(previews + "/a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, steady(8000, 44100 * 3)));
    ASSERT_TRUE(sound_files::write(previews + "/b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, steady(16000, 44100 * 3)));
    folder.write("previews/bad.flac", std::string("fLaC") + std::string(300, '\x33'));
    ASSERT_TRUE(sound_files::write(previews + "/short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, steady(8000, 2205)));
    std::ofstream(settingsFile(), std::ios::app) << "LastSmp=" << previews << "/a.wav\n";

    const ProgramResult r = run(std::string("key space\n") + openSnaresDialog + "play 1\n" + selectRow(0) + "play 3\n" +
                                selectRow(1) + "play 4\n" + selectRow(2) + "play 4\n" + selectRow(3) + "play 4\n" +
                                selectRow(0) + "play 1\nkey Escape\nplay 1\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"stopped", "> play 1", "nothing to play", "previewing " + previews + "/a.wav",
                                "previewing " + previews + "/b.flac", "no preview of " + previews + "/bad.flac: ...",
                                "previewing " + previews + "/short.wav", "previewing " + previews + "/a.wav",
                                "> key Escape", "file dialog " + previews + "/ -> (cancelled)", "preview stopped",
                                "> play 1", "nothing to play"}));
    EXPECT_EQ(r.out.find("box "), std::string::npos) << "a file that cannot be played is not reported\n" << r.out;

    const std::vector<int> peaks = playedPeaks(r.out);
    ASSERT_EQ(peaks.size(), 18u) << r.out;
    EXPECT_EQ(peaks[0], -1) << "the song stopped, the output is closed";
    const int a = peaks[1];
    EXPECT_GT(a, 1000) << "a plays from the first buffer";
    EXPECT_EQ(peaks[2], a);
    EXPECT_EQ(peaks[3], a);
    // b replaces a: the two buffers queued before still hold a; then b alone (twice a's level;
    // a and b together would be three times it).
    EXPECT_EQ(peaks[4], a);
    EXPECT_EQ(peaks[5], a);
    EXPECT_NEAR(peaks[6], 2 * a, 2);
    EXPECT_EQ(peaks[7], peaks[6]);
    // The garbage plays nothing and b stops all the same.
    EXPECT_EQ(peaks[8], peaks[6]);
    EXPECT_EQ(peaks[9], peaks[6]);
    EXPECT_EQ(peaks[10], 0);
    EXPECT_EQ(peaks[11], 0);
    // The short file plays once: in one buffer, then silence.
    EXPECT_EQ(peaks[12], 0);
    EXPECT_EQ(peaks[13], 0);
    EXPECT_EQ(peaks[14], a);
    EXPECT_EQ(peaks[15], 0);
    // Leaving the dialog silences a and closes the output again; Snare keeps its sample.
    EXPECT_EQ(peaks[16], 0);
    EXPECT_EQ(peaks[17], -1);
    EXPECT_EQ(info(demoSong())["tracks"], before["tracks"]);
}

// With Liveact the song plays on in the instrument view: the preview sounds over it from the
// next buffer rendered, the song goes on exactly as without it (neither stopped nor started
// again), and choosing the file (Open) stops the preview as Cancel does.
TEST_F(ComposerSession, ThePreviewSoundsOverThePlayingSongWhichPlaysOn)
{
    startedBefore(demoSong());
    const std::string previews = folder.path("previews");
    std::filesystem::create_directories(previews);
    ASSERT_TRUE(sound_files::write(previews + "/a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                                   std::vector<int>(44100 * 3, 8000 << 16)));
    std::ofstream(settingsFile(), std::ios::app) << "Liveact=1\nLastSmp=" << previews << "/a.wav\n";
    const auto session = [&](const std::string& inTheDialog) {
        const ProgramResult r = run(std::string(openSnaresDialog) + "play 2\n" + inTheDialog + "play 4\nanswer no\nkey Escape\n");
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        // From the dialog to the end of the session (Escape): the song's playback left alone.
        std::istringstream lines(r.out.substr(r.out.find("> tap 94 109")));
        for (std::string line; std::getline(lines, line) && line != "> key Escape";)
            EXPECT_TRUE(line != "stopped" && line != "ended" && line.rfind("playing", 0) != 0) << line << "\n" << r.out;
        return r;
    };

    const ProgramResult previewed = session(selectRow(0) + "play 4\nkey Escape\n");
    const ProgramResult alone = session("play 4\nkey Escape\n");
    EXPECT_TRUE(inOrder(previewed.out, {"previewing " + previews + "/a.wav", "> key Escape",
                                        "file dialog " + previews + "/ -> (cancelled)", "preview stopped"}));
    const std::vector<int> over = playedPeaks(previewed.out);
    const std::vector<int> song = playedPeaks(alone.out);
    ASSERT_EQ(over.size(), 10u) << previewed.out;
    ASSERT_EQ(song.size(), 10u) << alone.out;
    for (std::size_t i = 0; i < song.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(song[i], 0) << "the song plays on";
        // Buffers 4 to 7 were rendered with the preview (the two after Cancel were queued).
        if (i >= 4 && i < 8)
            EXPECT_NE(over[i], song[i]);
        else
            EXPECT_EQ(over[i], song[i]);
    }

    const ProgramResult chosen = session(selectRow(0) + "play 2\n" + selectRow(0));
    EXPECT_TRUE(inOrder(chosen.out, {"previewing " + previews + "/a.wav", "file dialog " + previews + "/ -> " + previews + "/a.wav",
                                     "preview stopped"}));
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
