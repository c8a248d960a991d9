#include "song/song_engine.h"

#include "core/path.h"
#include "platform/services.h"

#include <cstring>

SongEngine::SongEngine(const char* samplesFolder)
{
    samplesDir.assign(samplesFolder ? samplesFolder : "");
    PatternPlayer& tracks = player();
    tracks.setRowCount(trackCount);
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        *instruments[t].volumeRef() = instrumentVolume;
        tracks.setSource(t, &instruments[t].instrumentSample());
        tracks.setVoice(t, &instruments[t]);
    }
    applyInterpolation(interpolation);
    writer.setSource(&theSong);
    writer.setFormat(&outputFormat);
    // Without steps yet this also gives the pattern its 16 steps.
    theSong.setFormat(&outputFormat);
    theSong.setRowCount(patternCount);
    theSong.setColumnCount(playlistLength);
    resetSong();
    applyTempo(initialTempo);
    applyMasterVolume(initialMasterVolume);
    applyPanelValues();
}

void SongEngine::setOutputFormat(std::int32_t rate, int channels)
{
    outputFormat.rate = rate;
    outputFormat.bits = 32;
    outputFormat.channels = static_cast<std::uint8_t>(channels == 2 ? 2 : 1);
    theSong.setFormat(&outputFormat);
    writer.setFormat(&outputFormat);
}

void SongEngine::resetSong()
{
    setPatternLength(16);
    applyBeatsPerPattern(4);
    PatternPlayer& tracks = player();
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        *instruments[t].volumeRef() = instrumentVolume;
        instruments[t].sample().unload();
        tracks.setName(t, nullptr);
    }
    for (std::uint32_t p = 0; p < theSong.getPatternCount(); ++p) {
        if (NoteGrid* pattern = theSong.getPattern(p))
            pattern->clear();
        theSong.setName(p, nullptr);
    }
    tracks.getGrid().clear();
    theSong.getGrid().clear();
    theSong.setLoopBegin(0);
    theSong.setLoopEnd(-1);
    // The sample search state lives for one load, which always starts here.
    skipMissing = false;
    relocated = false;
}

void SongEngine::setPatternLength(int steps) { theSong.setStepsPerPattern(static_cast<std::uint32_t>(steps)); }

void SongEngine::applyBeatsPerPattern(int beats) { player().setBeatsPerPattern(beats); }

void SongEngine::applyTempo(double bpm)
{
    theSong.setTempo(static_cast<float>(bpm));
    tempoPanel = 1.0 - bpm / 300.0;
}

void SongEngine::applyMasterVolume(double volume)
{
    theSong.setVolume(static_cast<float>(volume));
    volumePanel = 1.0 - volume;
}

void SongEngine::applyPanelValues()
{
    theSong.setTempo(static_cast<float>((1.0 - tempoPanel) * 300.0));
    theSong.setVolume(static_cast<float>(1.0 - volumePanel));
}

void SongEngine::applyInterpolation(int mode)
{
    for (Instrument& each : instruments)
        each.sample().setInterpolation(mode);
    interpolation = mode;
}

bool SongEngine::findCandidate(PathBuffer& found, const char* folder, const char* name)
{
    // A candidate too long for a path is not a file that can exist.
    if (std::strlen(folder) + 1 + std::strlen(name) >= PathBuffer::capacity)
        return false;
    joinPath(found, folder, name);
    return fileExists(found.str());
}

void SongEngine::resolveSamplePath(const char* songPath, const char* name, std::uint32_t track)
{
    if (skipMissing || track >= trackCount || std::strlen(name) >= PathBuffer::capacity)
        return;
    lastSample.assign(name);
    PathBuffer found;
    bool exists = false;
    if (!isAbsolutePath(name)) {
        PathBuffer songFolder;
        parentFolder(songFolder, songPath ? songPath : "");
        exists = findCandidate(found, songFolder.str(), name) ||
                 findCandidate(found, samplesDir.str(), name) ||
                 findCandidate(found, samplesDir.str(), fileNamePart(name));
    }
    if (!exists) {
        // An absolute name may still be right; else the sample may have moved into the
        // samples folder.
        if (isAbsolutePath(lastSample.str())) {
            found = lastSample;
            exists = fileExists(found.str());
        }
        if (!exists)
            exists = findCandidate(found, samplesDir.str(), fileNamePart(lastSample.str()));
    }
    if (!exists) {
        TextBuilder question;
        question << "Can't find file\"" << found.str() << "\", do you want to try to find it manually?";
        switch (platform::services().messageBox(question.str(), "Sampler", platform::Buttons::YesNoCancel)) {
        case platform::Answer::Cancel:
            skipMissing = true; // no more questions during this load
            return;
        case platform::Answer::Yes:
            if (!sampleChooser || !sampleChooser->chooseSample(lastSample))
                return;
            found = lastSample;
            parentFolder(samplesDir, lastSample.str());
            relocated = true;
            break;
        default:
            return;
        }
    }
    instruments[track].sample().load(found.str());
}

const char* SongEngine::relativeSamplePath(const char* songPath, const char* path)
{
    PathBuffer songFolder;
    parentFolder(songFolder, songPath ? songPath : "");
    if (relativePath(relativeScratch, songFolder.str(), path) == 0)
        return relativeScratch.str();
    if (relativePath(relativeScratch, samplesDir.str(), path) == 0)
        return relativeScratch.str();
    relativeScratch.assign(path);
    return relativeScratch.str();
}

void SongEngine::stopPlayback()
{
    theSong.stop();
    player().prepare(0);
    theSong.setPosition(0);
}

void SongEngine::cuePlayback(int view)
{
    if (view == 2)
        player().setPosition(0);
    else
        theSong.setPosition(theSong.getPosition());
}

bool SongEngine::exportWav(const char* path)
{
    writer.setFileName(path);
    stopPlayback();
    const bool written = writer.startOutput();
    // The export leaves the instruments as they were set.
    applyInterpolation(interpolation);
    return written;
}
