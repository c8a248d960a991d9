// The velotune program's commands end to end: help and version, exit statuses and messages,
// missing samples, what is printed (counts, names, standard output that fails), and info
// --json / build making the same song file again.
#include "tests/cli/cli_test.h"
#include "tests/cli/render_arithmetic.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The length of the fixture song's render at 44100 Hz (three positions of 8 steps, 2 beats
// at 140 BPM), to the millisecond.
double renderSeconds()
{
    const std::int64_t frames = std::int64_t(arithmetic::timing(44100, 140.0f, 8, 2).patternLength) * 3;
    return static_cast<double>((frames * 1000 + 22050) / 44100) / 1000.0;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// seconds as M:SS.mmm.
std::string durationText(double seconds)
{
    const auto ms = static_cast<long long>(seconds * 1000.0 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

} // namespace

TEST(CliProgram, HelpAndVersion)
{
    const ProgramResult version = runVelotune({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "velotune 0.1.0\n");
    const ProgramResult help = runVelotune({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"render", "info", "build"})
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    for (const char* command : {"render", "info", "build"}) {
        const ProgramResult commandHelp = runVelotune({command, "--help"});
        EXPECT_EQ(commandHelp.status, 0) << command;
        EXPECT_EQ(commandHelp.out.rfind(std::string("Usage: velotune ") + command, 0), 0u) << commandHelp.out;
        EXPECT_EQ(runVelotune({command, "--version"}).out, "velotune 0.1.0\n") << command;
    }
}

// help COMMAND is the command's help, as COMMAND --help is.
TEST(CliProgram, HelpOfACommand)
{
    for (const char* command : {"render", "play", "info", "build"}) {
        const ProgramResult help = runVelotune({"help", command});
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(help.out, runVelotune({command, "--help"}).out);
        EXPECT_EQ(help.out.rfind(std::string("Usage: velotune ") + command, 0), 0u) << help.out;
    }
    EXPECT_EQ(runVelotune({"help"}).out, runVelotune({"--help"}).out);
}

// Options as users of GNU tools type them: short options bundled, a value joined to its short
// option, --option=value, and unambiguous abbreviations of long options all render the same
// file as the spelled-out command line.
TEST(CliProgram, OptionsAsUsersOfGnuToolsTypeThem)
{
    TempFolder folder;
    const std::string demo = std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu";
    const std::string expected = folder.path("expected.wav");
    ASSERT_EQ(runVelotune({"render", demo, "--output", expected, "--quiet", "--interpolation", "linear", "--rate",
                           "22050", "--positions", "2-3"})
                  .status,
              0);
    const std::string out = folder.path("out.wav");
    const std::vector<std::vector<std::string>> forms = {
        {"render", demo, "-qo", out, "--interp", "linear", "--ra=22050", "--pos", "2-3"},
        {"render", "-qo" + out, demo, "--interpolation=linear", "--rat", "22050", "--positions=2-3"},
        {"render", "--out=" + out, "--qui", "--in=linear", "--rate=22050", "--po=2-3", demo},
    };
    for (const std::vector<std::string>& args : forms) {
        SCOPED_TRACE(args[2] + " " + args[3]);
        std::filesystem::remove(out);
        const ProgramResult result = runVelotune(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << "quiet";
        EXPECT_EQ(folder.read("out.wav"), folder.read("expected.wav"));
    }
    const ProgramResult info = runVelotune({"info", demo, "--js"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, runVelotune({"info", demo, "--json"}).out);
}

TEST(CliProgram, WrongCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"rendr"}, "velotune: unknown command 'rendr'"},
        {{"--bogus"}, "velotune: unknown option --bogus"},
        {{"render", "a.vlu"}, "velotune render: give the file to write with -o OUT.wav"},
        {{"render", "-o", "x.wav"}, "velotune render: give one song file"},
        {{"render", "a.vlu", "-o", "x.wav", "--rate", "7999"},
         "velotune render: --rate must be a whole number of frames per second from 8000 to 192000, not '7999'"},
        {{"render", "a.vlu", "-o", "x.wav", "--rate", "44100.5"},
         "velotune render: --rate must be a whole number of frames per second from 8000 to 192000, not '44100.5'"},
        // Decimal digits only, like every other number.
        {{"render", "a.vlu", "-o", "x.wav", "--rate", "0x1f40"},
         "velotune render: --rate must be a whole number of frames per second from 8000 to 192000, not '0x1f40'"},
        {{"render", "a.vlu", "-o", "x.wav", "--rate", "1e5"},
         "velotune render: --rate must be a whole number of frames per second from 8000 to 192000, not '1e5'"},
        {{"render", "a.vlu", "-o", "x.wav", "--rate", " 8000"},
         "velotune render: --rate must be a whole number of frames per second from 8000 to 192000, not ' 8000'"},
        {{"render", "a.vlu", "-o", "x.wav", "--rate=+8000"},
         "velotune render: --rate must be a whole number of frames per second from 8000 to 192000, not '+8000'"},
        {{"render", "a.vlu", "-o", "x.wav", "--normalize=-1e1"},
         "velotune render: --normalize takes the peak in dBFS, -100 to 0 (--normalize=-1.5), not '-1e1'"},
        {{"render", "a.vlu", "-o", "x.wav", "--format", "s32"}, "velotune render: --format must be s16, s24, f32, flac, ogg, opus or mp3, not 's32'"},
        {{"render", "a.vlu", "-o", "x.wav", "--positions", "3-1"},
         "velotune render: --positions takes playlist positions A-B (or one position A), 0 to 255 with A not after B, not '3-1'"},
        {{"render", "a.vlu", "-o", "x.wav", "--positions", "0-256"},
         "velotune render: --positions takes playlist positions A-B (or one position A), 0 to 255 with A not after B, not '0-256'"},
        {{"render", "a.vlu", "-o", "x.wav", "--positions", "-2"},
         "velotune render: --positions takes playlist positions A-B (or one position A), 0 to 255 with A not after B, not '-2'"},
        {{"render", "a.vlu", "-o", "x.wav", "--normalize=1"},
         "velotune render: --normalize takes the peak in dBFS, -100 to 0 (--normalize=-1.5), not '1'"},
        {{"render", "a.vlu", "-o", "x.wav", "--normalize="}, "velotune render: option --normalize is given an empty value"},
        {{"render", "a.vlu", "-o", "x.wav", "--tail=yes"}, "velotune render: option --tail takes no value"},
        {{"render", "a.vlu", "-o", "x.wav", "--channels", "3"}, "velotune render: --channels must be 1 or 2, not '3'"},
        {{"render", "a.vlu", "-o", "x.wav", "--interpolation", "cubic"},
         "velotune render: --interpolation must be none or linear, not 'cubic'"},
        {{"render", "a.vlu", "-o"}, "velotune render: option -o needs a value"},
        {{"info"}, "velotune info: give one song file"},
        {{"info", "a.vlu", "b.vlu"}, "velotune info: give one song file"},
        {{"info", "a.vlu", "--json=yes"}, "velotune info: option --json takes no value"},
        {{"build", "a.json"}, "velotune build: give the song file to write with -o SONG.vlu"},
        // An empty text names no file (it would be the working folder).
        {{"render", "a.vlu", "-o", ""}, "velotune render: option -o is given an empty value"},
        {{"build", "a.json", "--output="}, "velotune build: option --output is given an empty value"},
        {{"render", "", "-o", "x.wav"}, "velotune render: an empty argument ('') names no file"},
        {{"info", "a.vlu", "--samples", ""}, "velotune info: option --samples is given an empty value"},
        {{"render", "a.vlu", "--s", "x"}, "velotune render: option --s is ambiguous: --stems --samples"},
        {{"help", "rendr"}, "velotune: unknown command 'rendr'"},
        {{"render", "a.vlu", "--replace-stems", "-o", "x.wav"}, "velotune render: --replace-stems goes with --stems DIR"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runVelotune(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    }
}

TEST_F(CliTest, InfoJsonBuildsTheSameSongFile)
{
    ASSERT_EQ(build(song).status, 0);
    Json info = infoJson(folder.path("song.vlu"));
    EXPECT_EQ(info["tracks"][0]["resolved"], folder.path("kick.wav"));
    EXPECT_EQ(info["tracks"][1]["resolved"], folder.path("snare.wav"));
    // What info adds for reading: each sample's header and the length of the render.
    EXPECT_EQ(info["tracks"][0]["sampleFormat"], Json::parse(R"({"container": "WAV", "encoding": "PCM", "rate": 44100, "channels": 1, "bits": 16, "frames": 6})"));
    EXPECT_EQ(info["tracks"][1]["sampleFormat"], Json::parse(R"({"container": "WAV", "encoding": "PCM", "rate": 44100, "channels": 1, "bits": 16, "frames": 4})"));
    EXPECT_EQ(info["durationSeconds"], renderSeconds());
    for (Json& track : info["tracks"]) {
        track.erase("resolved");
        track.erase("sampleFormat");
    }
    info.erase("durationSeconds");
    EXPECT_EQ(info, song);

    // The info of a song file builds that very file again, byte for byte.
    const ProgramResult rebuilt = build(infoJson(folder.path("song.vlu")), "again.vlu");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(folder.read("again.vlu"), folder.read("song.vlu"));
}

// info --json piped into build - makes the very song file again: the fixture's song, and the
// demo with its samples found in the samples folder.
TEST_F(CliTest, InfoPipedIntoBuildMakesTheSameSongFile)
{
    ASSERT_EQ(build(song).status, 0);
    const std::string demoFolder = std::string(SOURCE_DIR) + "/data/demo";
    struct Case {
        std::string song;
        std::vector<std::string> extra;
    } cases[] = {
        {folder.path("song.vlu"), {}},
        {demoFolder + "/zzzDemo.vlu", {"--samples", demoFolder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        const ProgramResult info = runVelotune({"info", c.song, "--json"});
        ASSERT_EQ(info.status, 0) << info.err;
        RunOptions piped;
        piped.input = info.out;
        std::vector<std::string> args = {"build", "-", "-o", folder.path("piped.vlu")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProgramResult rebuilt = runVelotune(args, piped);
        ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
        EXPECT_EQ(folder.read("piped.vlu"), fileBytes(c.song));
    }
    RunOptions wrong;
    wrong.input = R"({"tempo": 400})";
    const ProgramResult refused = runVelotune({"build", "-", "-o", folder.path("wrong.vlu")}, wrong);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "velotune build: standard input: tempo: 400 is outside 1.0 ... 309.0\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path("wrong.vlu")));
}

TEST_F(CliTest, InfoAsText)
{
    ASSERT_EQ(build(song).status, 0);
    const ProgramResult info = runVelotune({"info", folder.path("song.vlu")});
    ASSERT_EQ(info.status, 0) << info.err;
    for (const std::string& line : std::vector<std::string>{
             "Tempo:             140.0 BPM\n",
             "Steps per pattern: 8\n",
             "Beats per pattern: 2\n",
             "Master volume:     0.8\n",
             "Duration:          " + durationText(renderSeconds()) + "\n",
             "Loop:              positions 1 to 2\n",
             "View:              pattern editor\n",
             "\"Kick\"               volume 0.9      sample \"kick.wav\" -> " + folder.path("kick.wav") +
                 " (0.00 s, 44100 Hz, mono, WAV 16-bit PCM)\n",
             " 3 \"Fill\", 1 note\n",
             " 0 \"Beat\", 2 notes\n",
             "Playlist (3 positions with patterns):\n",
             "step  4  track  1 \"Snare\"        pitch 1.4983071 (G5)  volume 0.75  length 2.0 steps\n",
             "step  7  track  1 \"Snare\"        pitch 0.5 (C4)  volume 1.0  length 1.0 step\n",
             "step  0  track  0 \"Kick\"         pitch 1.0 (C5)  volume 1.0  length whole sample\n",
             "    1: 0 \"Beat\", 3 \"Fill\"\n",
         })
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\nin\n" << info.out;
}

TEST_F(CliTest, MissingSamplesAreNamedAndTheWavIsStillWritten)
{
    ASSERT_EQ(build(song).status, 0);
    std::filesystem::remove(folder.path("snare.wav"));
    const ProgramResult render = runVelotune({"render", folder.path("song.vlu"), "-o", folder.path("out.wav"),
                                              "--samples", folder.path("nowhere")});
    EXPECT_EQ(render.status, 3);
    EXPECT_NE(render.err.find("track 1 (Snare): sample \"snare.wav\" not found; the track stays silent"),
              std::string::npos)
        << render.err;
    EXPECT_EQ(render.err.find("track 0"), std::string::npos) << render.err;
    EXPECT_EQ(render.err.find("manually"), std::string::npos) << "no question is asked:\n" << render.err;
    pcm_wav::Sound sound;
    std::string why;
    ASSERT_TRUE(pcm_wav::read(folder.path("out.wav"), sound, why)) << why;
    EXPECT_GT(sound.values.size(), 0u);

    // info shows where each sample was found, and that one was not.
    const Json info = infoJson(folder.path("song.vlu"), {"--samples", folder.path("nowhere")});
    EXPECT_EQ(info["tracks"][1]["sample"], "snare.wav");
    EXPECT_EQ(info["tracks"][1]["resolved"], nullptr);

    // build writes nothing rather than a song that lost a sample.
    const ProgramResult rebuilt = build(info, "lost.vlu");
    EXPECT_EQ(rebuilt.status, 1);
    EXPECT_NE(rebuilt.err.find("track 1 (Snare): sample \"snare.wav\" not found"), std::string::npos) << rebuilt.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path("lost.vlu")));
}

TEST_F(CliTest, TheSamplesFolderIsTheSecondPlaceToLook)
{
    ASSERT_EQ(build(song).status, 0);
    std::filesystem::create_directories(folder.path("moved"));
    std::filesystem::rename(folder.path("song.vlu"), folder.path("moved/song.vlu"));
    const std::string wav = folder.path("out.wav");
    EXPECT_EQ(runVelotune({"render", folder.path("moved/song.vlu"), "-o", wav, "--samples", folder.path("")}).status, 0);
    EXPECT_EQ(runVelotune({"render", folder.path("moved/song.vlu"), "-o", wav, "--samples", folder.path("moved")}).status,
              3);
}

// Each failure is one line on stderr that names the file and says what is wrong with it, in
// the system's words where the system said it; nothing else is printed and nothing written.
TEST_F(CliTest, FilesThatCannotBeUsedAreNamed)
{
    ASSERT_EQ(build(song).status, 0);
    const std::string notASong = folder.write("notes.txt", "QVS1 not a song");
    const std::string wav = folder.path("out.wav");
    std::filesystem::create_directories(folder.path("folder.vlu"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"render", folder.path("none.vlu"), "-o", wav}, folder.path("none.vlu") + ": no such song file"},
        {{"render", folder.path("folder.vlu"), "-o", wav}, folder.path("folder.vlu") + ": cannot be read: Is a directory"},
        {{"render", notASong, "-o", wav}, notASong + ": cannot be opened as a song: Not a qvSong file"},
        {{"render", folder.path("song.vlu"), "-o", folder.path("no/such/folder/out.wav")},
         folder.path("no/such/folder/out.wav") + ": could not be written: No such file or directory"},
        {{"render", folder.path("song.vlu"), "-o", folder.path("song.vlu")},
         folder.path("song.vlu") + ": is the song itself; choose another file to write"},
        {{"info", folder.path("none.vlu")}, folder.path("none.vlu") + ": no such song file"},
        {{"info", notASong}, notASong + ": cannot be opened as a song: Not a qvSong file"},
        {{"build", folder.path("none.json"), "-o", folder.path("x.vlu")}, folder.path("none.json") + ": no such file"},
        {{"build", notASong, "-o", folder.path("x.vlu")},
         notASong + ": parse error at line 1, column 1: syntax error while parsing value - invalid literal; last "
                    "read: 'Q'"},
        {{"build", folder.write("bad.json", "{\"tempo\": -1}"), "-o", folder.path("x.vlu")},
         folder.path("bad.json") + ": tempo: -1 is outside 1.0 ... 309.0"},
        // A key given twice (the parser would take the last) and a NUL (a name would end there).
        {{"build", folder.write("twice.json", R"({"tempo": 120, "view": 1, "tempo": 130})"), "-o", folder.path("x.vlu")},
         folder.path("twice.json") + ": the song: \"tempo\" is given twice"},
        {{"build", folder.write("twice2.json", R"({"tracks": [{"track": 0}, {"track": 1, "name": "a", "name": "b"}]})"),
          "-o", folder.path("x.vlu")},
         folder.path("twice2.json") + ": tracks[1]: \"name\" is given twice"},
        {{"build", folder.write("nul.json", R"({"patterns": [{"pattern": 2, "name": "Be\u0000at"}]})"), "-o",
          folder.path("x.vlu")},
         folder.path("nul.json") + ": patterns[0].name: holds the character \\u0000, which a song file cannot keep"},
        {{"build", folder.write("nulpath.json", R"({"tracks": [{"track": 0, "sample": "kick.wav\u0000.txt"}]})"), "-o",
          folder.path("x.vlu")},
         folder.path("nulpath.json") + ": tracks[0].sample: holds the character \\u0000, which a song file cannot keep"},
        // A number no double holds: a message, not an abort.
        {{"build", folder.write("huge.json", "{\"tempo\": 1e999}"), "-o", folder.path("x.vlu")},
         folder.path("huge.json") + ": number overflow parsing '1e999'"},
        {{"build", folder.write("empty.json", "{}"), "-o", folder.path("no/such/folder/x.vlu")},
         folder.path("no/such/folder/x.vlu") + ": could not be written: No such file or directory"},
    };
    const std::string songBefore = folder.read("song.vlu");
    for (const Case& c : cases) {
        const ProgramResult result = runVelotune(c.args);
        EXPECT_EQ(result.status, 1) << c.message << "\n" << result.err;
        EXPECT_EQ(result.err, "velotune " + c.args[0] + ": " + c.message + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(wav));
    EXPECT_FALSE(std::filesystem::exists(folder.path("x.vlu")));
    EXPECT_EQ(folder.read("song.vlu"), songBefore);
}

// A value of a type its item cannot hold is damage: the song is read as far as it makes sense,
// the file is said to be damaged, and the status is 4 (never a fatal end, 255).
TEST_F(CliTest, AValueOfTheWrongTypeIsDamage)
{
    ASSERT_EQ(build(song).status, 0);
    // The master volume's value as an 8-bit integer: a value the item cannot hold.
    std::string bytes = folder.read("song.vlu");
    ASSERT_EQ(bytes.substr(0, 6), std::string("QVS0\x08\x04", 6));
    folder.write("corrupt.vlu", bytes.substr(0, 5) + std::string("\x01\x05\x00", 3) + bytes.substr(15));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", folder.path("corrupt.vlu"), "-o", folder.path("out.wav"), "-q"},
          {"info", folder.path("corrupt.vlu")}}) {
        const ProgramResult result = runVelotune(args);
        EXPECT_EQ(result.status, 4) << args[0];
        EXPECT_EQ(result.err, "velotune " + args[0] + ": " + folder.path("corrupt.vlu") +
                                  ": the song file is damaged at byte 5; some of it may be missing or wrong\n");
    }
    // The rest of the song was read: its tempo and its notes.
    const ProgramResult info = runVelotune({"info", folder.path("corrupt.vlu")});
    EXPECT_NE(info.out.find("Tempo:             140.0 BPM\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(" 0 \"Beat\", 2 notes\n"), std::string::npos) << info.out;
    EXPECT_TRUE(std::filesystem::exists(folder.path("out.wav")));
}

// What the program prints on standard output that does not all arrive (a full disk, a closed
// pipe's like) is a failure with the system's reason, never a silent status.
TEST_F(CliTest, StandardOutputThatCannotBeWrittenIsReported)
{
    ASSERT_EQ(build(song).status, 0);
    RunOptions full;
    full.outputFile = "/dev/full";
    const std::string demo = std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", folder.path("song.vlu")},
          {"info", folder.path("song.vlu"), "--json"},
          // Longer than standard output's buffer: the write that fails is the one at once.
          {"info", demo, "--json"},
          {"info", demo},
          {"build", folder.path("song.vlu.json"), "-o", "-", "--samples", folder.path("")},
          {"--help"},
          {"--version"},
          {"render", "--help"},
          {"render", folder.path("song.vlu"), "-o", "-"}}) {
        const ProgramResult result = runVelotune(args, full);
        EXPECT_EQ(result.status, 1) << args[0];
        const std::string where = args[0] == "--help" || args[0] == "--version" ? "velotune" : "velotune " + args[0];
        EXPECT_EQ(result.err, where + ": standard output could not be written: No space left on device\n");
    }
}

// Names and paths reach the terminal with their control characters escaped, so that neither
// a line break nor an escape sequence in a name can pass for the program's own output.
TEST_F(CliTest, ControlCharactersInNamesAreEscaped)
{
    song["tracks"][0]["name"] = "Ki\nck\x1b[2J";
    song["patterns"][0]["name"] = "Be\tat";
    ASSERT_EQ(build(song).status, 0);
    const ProgramResult info = runVelotune({"info", folder.path("song.vlu")});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find(" 0 \"Ki\\nck\\x1b[2J\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(" 0 \"Be\\tat\", 2 notes\n"), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find('\x1b'), std::string::npos);

    const std::string odd = folder.path("new\nline.vlu");
    const ProgramResult missing = runVelotune({"render", odd, "-o", folder.path("out.wav")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "velotune render: " + folder.path("new\\nline.vlu") + ": no such song file\n");
}

// One of a thing is counted in the singular.
TEST_F(CliTest, CountsOfOne)
{
    song["playlist"] = Json::parse(R"([{"position": 4, "patterns": [3]}])");
    ASSERT_EQ(build(song).status, 0);
    const ProgramResult info = runVelotune({"info", folder.path("song.vlu")});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Playlist (1 position with patterns):\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(" 3 \"Fill\", 1 note\n"), std::string::npos) << info.out;
}

// A song in a folder whose name is not UTF-8 (a file system allows any bytes): its JSON form
// is printed all the same, the bytes that are not UTF-8 replaced.
TEST_F(CliTest, PathsThatAreNotUtf8AreStillPrintedAsJson)
{
    const std::string odd = folder.path("caf\xe9");
    std::filesystem::create_directories(odd);
    for (const char* sample : {"kick.wav", "snare.wav"})
        std::filesystem::copy_file(folder.path(sample), odd + "/" + sample);
    const std::string json = folder.write("song.json", song.dump());
    ASSERT_EQ(runVelotune({"build", json, "-o", odd + "/song.vlu"}).status, 0);
    const ProgramResult info = runVelotune({"info", odd + "/song.vlu", "--json"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(Json::parse(info.out)["tracks"][0]["resolved"], folder.path("caf\xef\xbf\xbd/kick.wav"));
}

// info's columns line up whatever letters a name holds: names are padded by the columns a
// terminal gives them (a wide letter two), not by their bytes.
TEST_F(CliTest, NamesArePaddedByTheWidthShown)
{
    song["tracks"][0]["name"] = "B\xc3\xa4ss";         // 4 columns, 5 bytes
    song["tracks"][1]["name"] = "\xe5\xa4\xaa\xe9\xbc\x93"; // 2 wide letters: 4 columns, 6 bytes
    ASSERT_EQ(build(song).status, 0);
    const ProgramResult info = runVelotune({"info", folder.path("song.vlu")});
    ASSERT_EQ(info.status, 0) << info.err;
    // The quoted name, then blanks up to 20 columns, then the volume.
    EXPECT_NE(info.out.find("   0 \"B\xc3\xa4ss\"" + std::string(14, ' ') + " volume 0.9 "), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("   1 \"\xe5\xa4\xaa\xe9\xbc\x93\"" + std::string(14, ' ') + " volume 0.5 "), std::string::npos)
        << info.out;
    // The same in the notes' lines, to 14 columns.
    EXPECT_NE(info.out.find("track  1 \"\xe5\xa4\xaa\xe9\xbc\x93\"" + std::string(8, ' ') + " pitch "), std::string::npos)
        << info.out;
}

// A song longer than 2^31 frames: 256 positions of 4 beats at 1 BPM last about 1024 minutes
// (the sequencer's step, a whole number of frames, makes them 6 ms shorter).
TEST_F(CliTest, TheDurationOfALongSong)
{
    const Json slow = Json::parse(R"({"tempo": 1.0, "stepsPerPattern": 16, "beatsPerPattern": 4,
                                      "playlist": [{"position": 255, "patterns": [0]}]})");
    ASSERT_EQ(build(slow).status, 0);
    const std::int64_t frames = std::int64_t(arithmetic::timing(44100, 1.0f, 16, 4).patternLength) * 256;
    ASSERT_GT(frames, std::int64_t(1) << 31);
    const double seconds = static_cast<double>((frames * 1000 + 22050) / 44100) / 1000.0;
    const ProgramResult info = runVelotune({"info", folder.path("song.vlu")});
    EXPECT_NE(info.out.find("Duration:          " + durationText(seconds) + "\n"), std::string::npos) << info.out;
    EXPECT_EQ(durationText(seconds), "1023:59.994");
    EXPECT_EQ(infoJson(folder.path("song.vlu"))["durationSeconds"], seconds);
}

// build -o - writes the song file to standard output: the bytes of the file -o FILE makes;
// nothing named "-" appears.
TEST_F(CliTest, BuildToStandardOutput)
{
    ASSERT_EQ(build(song).status, 0);
    const std::string json = folder.path("song.vlu.json");
    // A file named "-" in the working folder is what the fault made.
    std::filesystem::remove("-");
    // Its samples are found as for a song in the working folder, or in the samples folder.
    const ProgramResult piped = runVelotune({"build", json, "-o", "-", "--samples", folder.path("")});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, folder.read("song.vlu"));
    EXPECT_FALSE(std::filesystem::exists("-"));
    // And from standard input to standard output.
    RunOptions input;
    input.input = folder.read("song.vlu.json");
    const ProgramResult through = runVelotune({"build", "-", "-o", "-", "--samples", folder.path("")}, input);
    EXPECT_EQ(through.status, 0) << through.err;
    EXPECT_EQ(through.out, folder.read("song.vlu"));
}
