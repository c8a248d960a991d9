#include "app/cli/tool_song.h"

namespace cli {

ToolSong::ToolSong(const char* samplesFolder, const OutputSettings& output)
    : HeadlessSongHost(samplesFolder), stored(SongEngine::trackCount)
{
    engine().setOutputFormat(output.rate, output.channels);
    engine().applyInterpolation(output.interpolation);
}

bool ToolSong::open(const char* path)
{
    songFile = path;
    return load(path);
}

std::vector<std::uint32_t> ToolSong::missingSamples()
{
    std::vector<std::uint32_t> missing;
    for (std::uint32_t t = 0; t < SongEngine::trackCount; ++t)
        if (!stored[t].empty() && !*loadedSample(t))
            missing.push_back(t);
    return missing;
}

void ToolSong::resetSong()
{
    HeadlessSongHost::resetSong();
    for (std::string& name : stored)
        name.clear();
}

void ToolSong::resolveSamplePath(const char* name, int instrument)
{
    if (instrument < 0 || static_cast<std::uint32_t>(instrument) >= SongEngine::trackCount)
        return;
    stored[static_cast<std::uint32_t>(instrument)] = name;
    engine().resolveSamplePath(songFile.c_str(), name, static_cast<std::uint32_t>(instrument));
}

} // namespace cli
