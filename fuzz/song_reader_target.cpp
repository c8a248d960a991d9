// The song file reader, through the load path of the command-line tools (the same SongFile
// code as the composer's): the input is a song file in a small folder that also holds
// samples, beside the song and in the samples folder, and things that are not samples (a
// FIFO, a folder, a device). A song that loads is then played for a few blocks, saved, loaded
// again and saved again: both saved files must be the same bytes.
#include "fuzz/fuzz_host.h"
#include "fuzz/targets.h"
#include "song/headless_song_host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string le32(unsigned v) { return le16(v) + le16(v >> 16); }

// A short PCM or float WAV file holding a sawtooth.
std::string wavFile(unsigned channels, unsigned rate, unsigned bits, unsigned frames)
{
    std::string data;
    for (unsigned i = 0; i < frames * channels; ++i) {
        const int v = int(i % 64) - 32;
        if (bits == 8)
            data += char(128 + v);
        else if (bits == 16)
            data += le16(unsigned(v * 500) & 0xFFFF);
        else
            data += le32(v < 0 ? 0xBF000000u : 0x3F000000u); // -0.5f, 0.5f
    }
    const unsigned align = channels * bits / 8;
    const std::string fmt = le16(bits == 32 ? 3 : 1) + le16(channels) + le32(rate) + le32(rate * align) +
                            le16(align) + le16(bits);
    const std::string chunks = "fmt " + le32(16) + fmt + "data" + le32(unsigned(data.size())) + data;
    return "RIFF" + le32(unsigned(chunks.size() + 4)) + "WAVE" + chunks;
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder, made once per process:
//   song/            the song; kick.wav, drums/snare.wav, short.wav (data cut), and pipe.wav
//                    (a FIFO), folder.wav (a folder), zero.wav (a link to /dev/zero)
//   samples/         the samples folder: hat.wav, kick.wav
struct SongFolder {
    SongFolder()
    {
        const fs::path root = fuzzFolder();
        const fs::path song = root / "song";
        fs::create_directories(song / "drums");
        fs::create_directories(song / "folder.wav");
        fs::create_directories(root / "samples");
        writeBytes(song / "kick.wav", wavFile(1, 44100, 16, 300));
        writeBytes(song / "drums" / "snare.wav", wavFile(2, 22050, 8, 200));
        writeBytes(song / "short.wav", wavFile(1, 11025, 16, 100).substr(0, 90));
        ::mkfifo((song / "pipe.wav").c_str(), 0600);
        std::error_code ignored;
        fs::create_symlink("/dev/zero", song / "zero.wav", ignored);
        writeBytes(root / "samples" / "hat.wav", wavFile(1, 44100, 32, 150));
        writeBytes(root / "samples" / "kick.wav", wavFile(2, 44100, 16, 100));
        samples = (root / "samples").string();
        input = (song / "song.vlu").string();
        saved = (song / "saved.vlu").string();
        savedAgain = (song / "saved-again.vlu").string();
    }

    std::string samples;
    std::string input;
    std::string saved;
    std::string savedAgain;
};

void play(SongEngine& engine)
{
    static float block[2 * 2048];
    Song& song = engine.song();
    song.start();
    for (int i = 0; i < 6; ++i)
        song.render(block, 2048, engine.format().channels);
    // Just before the end of the song, and across it.
    song.setPosition(song.getLength() > 1000 ? song.getLength() - 1000 : 0);
    song.render(block, 2048, engine.format().channels);
    engine.stopPlayback();
}

} // namespace

int fuzzSongReader(const std::uint8_t* data, std::size_t size)
{
    fuzzHost();
    static const SongFolder folder;
    writeFuzzFile(folder.input, data, size);

    // Like the composer, one host loads song after song. Each load starts from the empty
    // song; tempo, volume and view, which a load keeps when the file has none, are set first
    // so that every input starts from the same state.
    static HeadlessSongHost first(folder.samples.c_str());
    static HeadlessSongHost second(folder.samples.c_str());
    for (HeadlessSongHost* host : {&first, &second}) {
        host->engine().applyTempo(SongEngine::initialTempo);
        host->engine().applyMasterVolume(SongEngine::initialMasterVolume);
        host->switchView(EditorView::Song);
    }
    if (!first.load(folder.input.c_str()))
        return 0;
    play(first.engine());
    first.save(folder.saved.c_str());
    second.load(folder.saved.c_str());
    second.save(folder.savedAgain.c_str());
    if (readBytes(folder.saved) != readBytes(folder.savedAgain)) {
        std::fprintf(stderr, "fuzz: a saved song loads back differently\n");
        std::abort();
    }
    ::unlink(folder.saved.c_str());
    ::unlink(folder.savedAgain.c_str());
    return 0;
}
