// What the tools read, end to end through the real program: samples that exist but cannot be
// played are named with what is wrong with them (render goes on with the track silent and
// exits 3; info shows it; build writes nothing); info reads no more of a sample than its
// header; and a song file cut short is read as far as it goes, with a warning.
#include "tests/cli/cli_test.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string le16(std::uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string le32(std::uint32_t v) { return le16(v) + le16(v >> 16); }

// A WAV header whose data chunk holds `dataBytes`; the file is made that long without writing
// them (a sparse file: no disk is used).
void writeSparseWav(const std::string& path, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::uint32_t dataBytes)
{
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    const std::string header = "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) + le16(channels) +
                               le32(rate) + le32(rate * align) + le16(align) + le16(bits) + "data" + le32(dataBytes);
    std::ofstream(path, std::ios::binary) << header;
    fs::resize_file(path, header.size() + dataBytes);
}

// A WAV whose format chunk names encoding (the format tag; for WAVE_FORMAT_EXTENSIBLE the
// tag of its sub-format), with values that would read as PCM of the given width.
void writeEncodedWav(const std::string& path, std::uint16_t encoding, bool extensible, std::uint16_t bits)
{
    const std::uint16_t align = static_cast<std::uint16_t>(bits / 8);
    const std::string data(400, '\xd5'); // A-law's silence; for PCM a value far from it
    std::string format = le16(extensible ? 0xFFFE : encoding) + le16(1) + le32(44100) + le32(44100u * align) +
                         le16(align) + le16(bits);
    if (extensible)
        format += le16(22) + le16(bits) + le32(4) + le16(encoding) +
                  std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    const std::string chunks = "fmt " + le32(static_cast<std::uint32_t>(format.size())) + format + "data" +
                               le32(static_cast<std::uint32_t>(data.size())) + data;
    std::ofstream(path, std::ios::binary) << "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

class SongInputTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_EQ(build(song).status, 0);
        songPath = folder.path("song.vlu");
    }

    std::string songPath;
};

} // namespace

// Each way a sample the song names can be there and still not be playable. The snare's file
// is replaced by it; the kick stays as it is.
TEST_F(SongInputTest, SamplesThatCannotBePlayedAreNamedWithWhatIsWrong)
{
    const std::string snare = folder.path("snare.wav");
    const std::string samples = folder.path("");
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;   // what render says of the track
        std::string reason; // after the file's path
        bool unprivileged = false;
    } cases[] = {
        {"a text file", [&] { folder.write("snare.wav", "not a sound"); }, "is not a readable sound file",
         "Missing RIFF: Can't read WAV file."},
        {"garbage in a WAV's place", [&] { folder.write("snare.wav", std::string("fLaC") + std::string(100, 'x')); },
         "is not a readable sound file", "Missing RIFF: Can't read WAV file."},
        {"a folder", [&] { fs::create_directories(snare); }, "is not a readable sound file", "Is a directory"},
        {"a device", [&] { fs::create_symlink("/dev/zero", snare); }, "is not a readable sound file", "Not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(snare.c_str(), 0644), 0); }, "is not a readable sound file",
         "Not a regular file"},
        {"a file the user may not read",
         [&] {
             ASSERT_TRUE(pcm_wav::write(snare, {44100, 1, {0, -3000, 3000, 0}}));
             fs::permissions(snare, fs::perms::none);
         },
         "is not a readable sound file", "Permission denied", true},
        // 2 KB of a file whose header announces a gigabyte.
        {"a WAV shorter than its header says",
         [&] {
             writeSparseWav(snare, 1, 44100, 16, 1u << 30);
             fs::resize_file(snare, 2048);
         },
         "is not a readable sound file", "The file is shorter than its header says: Can't read WAV file."},
        // At 1000 Hz, 30 MB of 8-bit values become 5.3 GB of float frames at 44100 Hz, more
        // than a sample's memory block can hold.
        {"a WAV too big for the memory", [&] { writeSparseWav(snare, 1, 1000, 8, 30'000'000); },
         "could not be loaded", "Sorry, not enough memory to perform the operation"},
    };
    fs::permissions(folder.path(""), fs::perms(0755));
    // The program, the song and its samples must be within the user's reach (a checkout in a
    // folder of root's own is not): else that case cannot be asked.
    const std::string closed = root ? whyUserCannotReach(unprivilegedUser, {VELOTUNE_BINARY, songPath}) : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unprivileged && !closed.empty()) {
            std::printf("skipped \"%s\": %s\n", c.what, closed.c_str());
            continue;
        }
        fs::remove_all(snare);
        c.make();
        RunOptions options;
        if (c.unprivileged && root)
            options.user = unprivilegedUser;
        const ProgramResult rendered =
            runVelotune({"render", songPath, "-o", "/dev/null", "--samples", samples, "--quiet"}, options);
        EXPECT_EQ(rendered.status, 3);
        EXPECT_EQ(rendered.err, "velotune render: track 1 (Snare): sample \"snare.wav\" " + std::string(c.said) +
                                    "; the track stays silent (" + snare + ": " + c.reason + ")\n");

        // info shows the same, except a sample it only needed the header of.
        const ProgramResult info = runVelotune({"info", songPath, "--samples", samples}, options);
        EXPECT_EQ(info.status, 0) << info.err;
        if (std::string(c.said) != "could not be loaded") {
            EXPECT_NE(info.out.find("sample \"snare.wav\", not a readable sound file (" + snare + ": " + c.reason + ")\n"),
                      std::string::npos)
                << info.out;
        }

        // build writes no song that names a sample that cannot be played.
        const ProgramResult built =
            runVelotune({"build", folder.write("again.json", song.dump()), "-o", folder.path("again.vlu")}, options);
        EXPECT_EQ(built.status, 1);
        EXPECT_NE(built.err.find("track 1 (Snare): sample \"snare.wav\" " + std::string(c.said) + " (" + snare + ": " +
                                 c.reason + ")"),
                  std::string::npos)
            << built.err;
        EXPECT_FALSE(fs::exists(folder.path("again.vlu")));
    }
}

// PCM in WAVE_FORMAT_EXTENSIBLE is what it says: played, as the 16-bit file it is.
TEST_F(SongInputTest, PcmInWaveFormatExtensibleIsPlayed)
{
    writeEncodedWav(folder.path("snare.wav"), 1, true, 16);
    const ProgramResult info = runVelotune({"info", songPath});
    EXPECT_NE(info.out.find("(0.00 s, 44100 Hz, mono, WAV 16-bit PCM)"), std::string::npos) << info.out;
    EXPECT_EQ(runVelotune({"render", songPath, "-o", folder.path("out.wav"), "-q"}).status, 0);
}

// A sample of 256 MB: info reads its header and nothing more.
TEST_F(SongInputTest, InfoReadsOnlyTheHeaderOfEachSample)
{
    constexpr std::uint32_t bytes = 256u << 20;
    writeSparseWav(folder.path("snare.wav"), 1, 44100, 16, bytes);
    const ProgramResult info = runVelotune({"info", songPath});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("sample \"snare.wav\" -> " + folder.path("snare.wav") + " (3043.49 s, 44100 Hz, mono, WAV 16-bit PCM)\n"),
              std::string::npos)
        << info.out;
    // Loading it would take 768 MB: its values and their floats.
    EXPECT_LT(info.maxResidentKb, 128 * 1024) << "info held " << info.maxResidentKb << " KB";
}

// A song file cut short, wherever the cut falls (inside an item, or between two: the writer
// ends every file with its loop item), is read as far as it goes, with a warning; the status
// is that of a complete song.
TEST_F(SongInputTest, ASongFileThatEndsEarlyIsReadWithAWarning)
{
    const std::string whole = folder.read("song.vlu");
    const std::string demo = folder.read(std::string(SOURCE_DIR) + "/data/demo/zzzDemo.vlu");
    const std::string warning = ": the song file ends early; some of it may be missing\n";
    struct Case {
        const char* where;
        std::string bytes;
    } cases[] = {
        {"inside the master volume's value", whole.substr(0, 7)},
        {"a quarter of the way", whole.substr(0, whole.size() / 4)},
        {"half way", whole.substr(0, whole.size() / 2)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"without the loop item", whole.substr(0, whole.size() - 12)},
        {"the demo's first 1073 bytes, between two items", demo.substr(0, 1073)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string cut = folder.write("cut.vlu", c.bytes);
        const ProgramResult info = runVelotune({"info", cut});
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.err, "velotune info: " + cut + warning);
        const ProgramResult rendered = runVelotune({"render", cut, "-o", folder.path("cut.wav")});
        EXPECT_EQ(rendered.err.rfind("velotune render: " + cut + warning, 0), 0u) << rendered.err;
    }
    const ProgramResult complete = runVelotune({"info", songPath});
    EXPECT_EQ(complete.status, 0);
    EXPECT_EQ(complete.err, "");
}

// A damaged song file (bytes overwritten inside, or a song file's header before what is not a
// song) is read as far as it makes sense and said to be damaged, not cut short: render writes
// what could be read and info shows it, both with status 4.
TEST_F(SongInputTest, ADamagedSongFileIsSaidToBeDamaged)
{
    const std::string demoFolder = std::string(SOURCE_DIR) + "/data/demo";
    std::string overwritten = folder.read(demoFolder + "/zzzDemo.vlu");
    overwritten.replace(5000, 8, std::string(8, '\xff'));
    std::string noise;
    for (int i = 0; i < 3000; ++i)
        noise += static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the demo with 8 bytes overwritten inside", overwritten},
        {"a header followed by bytes that are not a song", "QVS0" + noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = folder.write("damaged.vlu", c.bytes);
        const ProgramResult info = runVelotune({"info", damaged, "--samples", demoFolder});
        EXPECT_EQ(info.status, 4);
        EXPECT_EQ(info.err.rfind("velotune info: " + damaged + ": the song file is damaged", 0), 0u) << info.err;
        EXPECT_NE(info.err.find("; some of it may be missing or wrong\n"), std::string::npos) << info.err;
        EXPECT_EQ(info.err.find("ends early"), std::string::npos) << info.err;
        EXPECT_NE(info.out.find("Tempo:"), std::string::npos) << "what could be read is shown";
        const ProgramResult rendered =
            runVelotune({"render", damaged, "-o", folder.path("damaged.wav"), "--samples", demoFolder});
        EXPECT_EQ(rendered.status, 4) << rendered.err;
        EXPECT_TRUE(fs::exists(folder.path("damaged.wav")));
    }
}
