/*
 * Decides from a file's header which reader takes it and fills a SoundFileInfo to match.
 * readSoundFileInfo tries the WAV reader first and keeps its answer for plain 8- or 16-bit PCM;
 * what that reader does not settle goes to readWithLibrary, and when both fail the more telling
 * text is returned. soundFileProblem then judges the info against the output format, branching on
 * the reader chosen, so it needs an info that readSoundFileInfo completed.
 */
#include "sound/sound_file_info.h"

#include "core/path.h"
#include "sound/sound_file_io.h"
#include "sound/wave_sample.h"

#include <cstring>
#include <strings.h>

const char* const soundFilePatterns = "*.wav;*.wave;*.aif;*.aiff;*.aifc;*.flac;*.ogg;*.oga;*.opus;*.mp3";

namespace {

struct Encoding {
    int subtype;
    const char* name;
    int bits;
};

constexpr Encoding encodings[] = {
    {SF_FORMAT_PCM_S8, "PCM", 8},       {SF_FORMAT_PCM_U8, "PCM", 8},
    {SF_FORMAT_PCM_16, "PCM", 16},      {SF_FORMAT_PCM_24, "PCM", 24},
    {SF_FORMAT_PCM_32, "PCM", 32},      {SF_FORMAT_FLOAT, "float", 32},
    {SF_FORMAT_DOUBLE, "float", 64},    {SF_FORMAT_ULAW, "\xC2\xB5-law", 8},
    {SF_FORMAT_ALAW, "A-law", 8},       {SF_FORMAT_IMA_ADPCM, "IMA ADPCM", 4},
    {SF_FORMAT_MS_ADPCM, "MS ADPCM", 4}, {SF_FORMAT_GSM610, "GSM 6.10", 0},
    {SF_FORMAT_VORBIS, "Vorbis", 0},    {SF_FORMAT_OPUS, "Opus", 0},
    {SF_FORMAT_MPEG_LAYER_I, "MPEG layer I", 0}, {SF_FORMAT_MPEG_LAYER_II, "MPEG layer II", 0},
    {SF_FORMAT_MPEG_LAYER_III, "MPEG layer III", 0},
};

struct Container {
    int type;
    const char* name;
};

constexpr Container containers[] = {
    {SF_FORMAT_WAV, "WAV"},   {SF_FORMAT_WAVEX, "WAV"}, {SF_FORMAT_RF64, "RF64"}, {SF_FORMAT_W64, "Wave64"},
    {SF_FORMAT_AIFF, "AIFF"}, {SF_FORMAT_FLAC, "FLAC"}, {SF_FORMAT_OGG, "Ogg"},   {SF_FORMAT_MPEG, "MP3"},
    {SF_FORMAT_CAF, "CAF"},   {SF_FORMAT_AU, "AU"},
};

// Compared by strcmp with what readWaveFileInfo returns, so it has to match that text exactly;
// otherwise a WAV file with another chunk before its format chunk would be refused instead of
// going to the library.
constexpr const char* missingFormat = "Missing fmt : Can't read WAV file.";

// The library's own name of a container or encoding it knows and this table does not.
std::string libraryName(int command, int format)
{
    SF_FORMAT_INFO described{};
    described.format = format;
    if (sf_command(nullptr, command, &described, sizeof described) == 0 && described.name)
        return described.name;
    return "unknown";
}

bool namedWav(const char* path)
{
    const char* name = fileNamePart(path);
    const std::size_t length = std::strlen(name);
    // The length test keeps the pointer from going before the start of a short name; case is
    // ignored, so .WAV counts too.
    return length >= 4 && strcasecmp(name + length - 4, ".wav") == 0;
}

// The WAV reader's files: 8- or 16-bit PCM, mono or stereo.
bool plainWave(const WaveFileInfo& wave)
{
    // Bits of one channel's value: a block of 4 bytes for 2 channels gives 16. A channel count of
    // 0 gives 0 bits instead of a division by zero.
    const unsigned bits = wave.channels ? wave.blockAlign / wave.channels * 8u : 0u;
    return wave.encoding == wave_encoding_tag::Pcm && (bits == 8 || bits == 16) &&
           (wave.channels == 1 || wave.channels == 2);
}

// Fills info from the library's header; null, or the text to report with reason.
const char* readWithLibrary(platform::File& file, SoundFileInfo& info, std::string& reason)
{
    SoundFileIo io(file);
    SF_INFO header{};
    if (!io.open(SFM_READ, header)) {
        reason = io.lastError();
        return "Can't read sound file.";
    }
    info.reader = SoundReader::Library;
    const int type = header.format & SF_FORMAT_TYPEMASK;
    const int subtype = header.format & SF_FORMAT_SUBMASK;
    info.container = libraryName(SFC_GET_FORMAT_MAJOR, type);
    for (const Container& c : containers)
        if (c.type == type)
            info.container = c.name;
    // The library gives one type for AIFF and AIFC, so the form type at bytes 8 to 11 is read
    // again. This seek bypasses io and its position, so it comes after the library has read the
    // header.
    unsigned char form[12] = {};
    if (type == SF_FORMAT_AIFF && file.seek(0) && file.read(form, 12) == 12 && std::memcmp(form + 8, "AIFC", 4) == 0)
        info.container = "AIFC";
    info.encoding = libraryName(SFC_GET_FORMAT_SUBTYPE, subtype);
    info.bits = 0;
    for (const Encoding& e : encodings)
        if (e.subtype == subtype) {
            info.encoding = e.name;
            info.bits = e.bits;
        }
    // Zero or negative header values become 0 before the cast, which would turn -1 into a huge
    // count.
    info.rate = header.samplerate > 0 ? static_cast<std::uint32_t>(header.samplerate) : 0;
    info.channels = header.channels > 0 ? static_cast<std::uint32_t>(header.channels) : 0;
    info.frames = header.frames > 0 ? static_cast<std::uint64_t>(header.frames) : 0;
    return nullptr;
}

} // namespace

const char* readSoundFileInfo(platform::File& file, const char* path, SoundFileInfo& info, std::string& reason)
{
    info = SoundFileInfo{};
    reason.clear();
    unsigned char start[12] = {};
    const bool riffWave = file.seek(0) && file.read(start, 12) == 12 && std::memcmp(start, "RIFF", 4) == 0 &&
                          std::memcmp(start + 8, "WAVE", 4) == 0;
    // Run even without a RIFF/WAVE start: its text is what a file merely named .wav is refused
    // with below.
    const char* waveProblem = readWaveFileInfo(file, info.wave);
    if (riffWave && !waveProblem && plainWave(info.wave)) {
        const WaveFileInfo& w = info.wave;
        info.reader = SoundReader::Wave;
        info.container = "WAV";
        info.encoding = "PCM";
        info.bits = w.blockAlign / w.channels * 8;
        info.rate = w.rate;
        info.channels = w.channels;
        // plainWave has ensured a block of at least 1 byte. A partial last frame is dropped: 1003
        // bytes at 4 per frame give 250.
        info.frames = w.dataSize / w.blockAlign;
        return nullptr;
    }
    // Chunks may come in any order (recorders often put "JUNK" or "bext" first): a format
    // chunk that is not the first is the library's to find. Every other fault of a WAV file
    // is refused as the WAV reader says.
    if (riffWave && waveProblem && std::strcmp(waveProblem, missingFormat) != 0)
        return waveProblem;
    if (const char* problem = readWithLibrary(file, info, reason)) {
        // A WAV file's own problem says more than the library's "unknown format".
        const char* own = nullptr;
        // Only the missing format chunk can get here; the other WAV reader problems have already
        // returned.
        if (riffWave && waveProblem)
            own = waveProblem;
        else if (riffWave && info.wave.channels == 0)
            own = "Only mono and stereo samples supported";
        else if (riffWave && info.wave.rate == 0)
            own = "Sample rate 0: Can't read WAV file.";
        else if (namedWav(path))
            own = waveProblem;
        if (own) {
            reason.clear();
            return own;
        }
        return problem;
    }
    return nullptr;
}

const char* soundFileProblem(const SoundFileInfo& info, const AudioFormat& output)
{
    if (info.reader == SoundReader::Wave)
        return WaveSample::formatProblem(info.wave, output);
    // A library file's channel count has no upper limit here; only the output is held to 1 or 2.
    if (info.channels < 1 || output.channels < 1 || output.channels > 2)
        return "Only mono and stereo samples supported";
    if (info.rate == 0)
        return "Sample rate 0: Can't read sound file.";
    if (info.rate < minimumSoundFileRate)
        return "Sample rate too low: Can't read sound file.";
    return nullptr;
}

std::string soundFormatName(const SoundFileInfo& info)
{
    // A width is shown only for PCM and float: 24-bit FLAC gives "FLAC 24-bit PCM", while A-law,
    // though 8 bits wide, gives "WAV A-law".
    if (info.bits > 0 && (info.encoding == "PCM" || info.encoding == "float"))
        return info.container + " " + std::to_string(info.bits) + "-bit " + info.encoding;
    return info.container + " " + info.encoding;
}
