#pragma once
// Shared by the song tests: a fresh headless platform and a private temporary folder, byte
// strings for song and WAV fixtures, a voice that records what the sequencer hands it, and a
// user who picks one file when asked to find a sample.
#include "support/headless_test.h"

#include "song/song_engine.h"
#include "sound/voice.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string le16(std::uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string le32(std::uint32_t v) { return le16(v) + le16(v >> 16); }

// qvSong pieces.
inline std::string tag(int t) { return std::string(1, char(t)); }
inline std::string int32Value(std::int32_t v) { return tag(3) + le32(static_cast<std::uint32_t>(v)); }
inline std::string realValue(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return tag(4) + le32(std::uint32_t(bits)) + le32(std::uint32_t(bits >> 32));
}
inline std::string floatValue(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return tag(3) + le32(bits);
}
inline std::string stringValue(const std::u16string& text)
{
    std::string s = tag(5);
    for (char16_t u : text)
        s += le16(u);
    return s + le16(0);
}
// A field: its tag, its content, the closing tag.
inline std::string field(int t, const std::string& content) { return tag(t) + content + tag(0); }
inline std::string qvsong(const std::string& items) { return "QVS0" + items; }

// A 16-bit mono PCM WAV file at 44100 Hz.
inline std::string wav16(const std::vector<std::int16_t>& values)
{
    std::string data;
    for (std::int16_t v : values)
        data += le16(static_cast<std::uint16_t>(v));
    const std::string fmt = le16(1) + le16(1) + le32(44100) + le32(88200) + le16(2) + le16(16);
    const std::string chunks = "fmt " + le32(16) + fmt + "data" + le32(std::uint32_t(data.size())) + data;
    return "RIFF" + le32(std::uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

class SongTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("velotune-song-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::string p = path(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string readFile(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes)
            texts.push_back(box.text);
        return texts;
    }

    std::filesystem::path dir;
};

// What a voice was handed, in order.
struct NoteEvent {
    int track;
    int block;
    int offset;
    NoteCell note;
};

class RecordingVoice : public VoiceBase {
public:
    RecordingVoice() = default;
    void attach(std::vector<NoteEvent>* events, int trackIndex)
    {
        log = events;
        track = trackIndex;
    }

    bool setFormat(AudioFormat*) override { return true; }
    AudioFormat* getFormat() override { return nullptr; }
    void reset() override { ++resets; }
    void beginBlock(float*, int, int) override { ++blocks; }
    void noteOn(int offset, const NoteCell& note) override
    {
        if (log)
            log->push_back({track, blocks - 1, offset, note});
    }
    int endBlock() override { return sounding; }
    void setStepRate(float stepsPerMinute) override { stepRate = stepsPerMinute; }

    std::vector<NoteEvent>* log = nullptr;
    int track = 0;
    int blocks = 0;
    int resets = 0;
    int sounding = -1;
    float stepRate = 0.0f;
};

// Answers the manual search for a sample with one path, as a user who picks that file.
class FixedChooser : public SampleChooser {
public:
    explicit FixedChooser(std::string chosen) : path(std::move(chosen)) {}
    bool chooseSample(PathBuffer& chosen) override
    {
        chosen.assign(path.c_str());
        return true;
    }

private:
    std::string path;
};
