/*
 * Ties one song, its instruments and a WAV writer to a shared output format, and runs the
 * operations that touch several of them at once. Each player track has an instrument as its voice
 * and that instrument's sample as its source; the song in turn is the writer's source. Sample
 * lookup builds candidate paths, tests them on disk and only then asks the user, whose answer
 * changes the lookups that follow until a reset clears the flags. Every export runs through one
 * helper that stops and rewinds the song first.
 */
#include "song/song_engine.h"

#include "core/path.h"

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
    // Comes after the format is set: new patterns copy the working pattern's size, which has its
    // steps only from then on.
    theSong.setRowCount(patternCount);
    theSong.setColumnCount(playlistLength);
    resetSong();
    // The reset leaves tempo and volume alone, so a new engine has to set both itself.
    applyTempo(initialTempo);
    applyMasterVolume(initialMasterVolume);
    applyPanelValues();
}

void SongEngine::setOutputFormat(std::int32_t rate, int channels)
{
    outputFormat.rate = rate;
    outputFormat.bits = 32;
    // Any channel count other than 2 becomes mono.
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
        instruments[t].setPan(0.0f);
        instruments[t].sample().unload();
        tracks.setName(t, nullptr);
        tracks.setMuted(t, false);
        tracks.setSoloed(t, false);
    }
    for (std::uint32_t p = 0; p < theSong.getPatternCount(); ++p) {
        // A pattern that could not be had is null and is passed over.
        if (NoteGrid* pattern = theSong.getPattern(p))
            pattern->clear();
        theSong.setName(p, nullptr);
    }
    tracks.getGrid().clear();
    theSong.getGrid().clear();
    theSong.setLoopBegin(0);
    // With -1 the loop end follows the last used playlist column.
    theSong.setLoopEnd(-1);
    // The sample search state lives for one load, which always starts here.
    skipMissing = false;
    relocated = false;
}

// The cast makes a negative count huge, so callers check first; the song file reader lets through
// 1 to 64.
void SongEngine::setPatternLength(int steps) { theSong.setStepsPerPattern(static_cast<std::uint32_t>(steps)); }

void SongEngine::applyBeatsPerPattern(int beats) { player().setBeatsPerPattern(beats); }

void SongEngine::applyTempo(double bpm)
{
    theSong.setTempo(static_cast<float>(bpm));
    // The control runs backwards: 150 BPM is stored as 0.5, 300 as 0, and 309 as -0.03, since
    // nothing is clamped here.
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

void SongEngine::applyInterpolation(Interpolation mode)
{
    for (Instrument& each : instruments)
        each.sample().setInterpolation(mode);
    // Remembered so that an export can put it back afterwards.
    interpolation = mode;
}

// For song /a/b.vlu, samples folder /s and name kit/kick.wav the places are /a/kit/kick.wav,
// /s/kit/kick.wav and /s/kick.wav. Neither branch adds more than two, so the last one always fits.
int SongEngine::sampleCandidates(const char* songPath, const char* name, PathBuffer (&places)[3]) const
{
    int count = 0;
    // A candidate too long for a path is not a file that can exist.
    const auto add = [&](const char* folder, const char* file) {
        if (std::strlen(folder) + 1 + std::strlen(file) < PathBuffer::capacity)
            joinPath(places[count++], folder, file);
    };
    if (isAbsolutePath(name)) {
        places[count++].assign(name);
    } else {
        PathBuffer songFolder;
        parentFolder(songFolder, songPath ? songPath : "");
        add(songFolder.str(), name);
        add(samplesDir.str(), name);
    }
    // The sample may have moved into the samples folder.
    add(samplesDir.str(), fileNamePart(name));
    return count;
}

bool SongEngine::findSample(const char* songPath, const char* name, PathBuffer& found)
{
    if (skipMissing || std::strlen(name) >= PathBuffer::capacity)
        return false;
    // Noted before the search so that the chooser can propose it; the chooser then replaces it
    // with the file picked.
    lastSample.assign(name);
    PathBuffer places[3];
    const int count = sampleCandidates(songPath, name, places);
    found.clear();
    for (int i = 0; i < count; ++i) {
        // When the search fails, found still holds the last place tried, so callers must go by the
        // return value.
        found = places[i];
        if (fileExists(found.str()))
            return true;
    }
    if (!missingSampleQuestion)
        return false;
    // The question names the file the song names: a relative name beside the song's file.
    PathBuffer named;
    if (isAbsolutePath(name)) {
        named.assign(name);
    } else {
        PathBuffer songFolder;
        parentFolder(songFolder, songPath ? songPath : "");
        joinPath(named, songFolder.str(), name);
    }
    TextBuilder question;
    question << "Can't find file \"" << named.str() << "\", do you want to try to find it manually?";
    switch (missingSampleQuestion->askMissingSample(question.str(), "Sampler")) {
    case MissingSampleAnswer::SkipAll:
        skipMissing = true; // no more questions during this load
        return false;
    case MissingSampleAnswer::Search:
        if (!sampleChooser || !sampleChooser->chooseSample(lastSample))
            return false;
        found = lastSample;
        // Later samples of the same song are now looked for in the chosen folder, which can spare
        // further questions.
        parentFolder(samplesDir, lastSample.str());
        relocated = true;
        return true;
    case MissingSampleAnswer::Skip:
        break;
    }
    return false;
}

void SongEngine::resolveSamplePath(const char* songPath, const char* name, std::uint32_t track)
{
    PathBuffer found;
    // The track is checked first, so an unknown one never raises a question.
    if (track < trackCount && findSample(songPath, name, found))
        instruments[track].sample().load(found.str());
}

const char* SongEngine::relativeSamplePath(const char* songPath, const char* path)
{
    PathBuffer songFolder;
    parentFolder(songFolder, songPath ? songPath : "");
    // Tries the folders in the order the lookup does: /a/kit/kick.wav beside /a/b.vlu is stored as
    // kit/kick.wav.
    if (relativePath(relativeScratch, songFolder.str(), path) == 0)
        return relativeScratch.str();
    if (relativePath(relativeScratch, samplesDir.str(), path) == 0)
        return relativeScratch.str();
    relativeScratch.assign(path);
    return relativeScratch.str();
}

void SongEngine::songRestored()
{
    // A watcher must not watch or unwatch during this call, as that changes the list being walked.
    for (SongWatcher* watcher : watchers)
        watcher->songRestored();
}

void SongEngine::stopPlayback()
{
    theSong.stop();
    player().prepare(0);
    theSong.setPosition(0);
}

// Setting the song to its own position is no idle step: in song mode getPosition gives the start
// of the current playlist position, so playback moves back there.
void SongEngine::cuePlayback(Cue cue)
{
    if (cue == Cue::TrackStart)
        player().setPosition(0);
    else
        theSong.setPosition(theSong.getPosition());
}

bool SongEngine::exportWav(const char* path)
{
    writer.setFileName(path);
    return exporting([&] { return writer.startOutput(); });
}

bool SongEngine::writeWav(ByteOutput* out)
{
    // A null out is allowed and means measuring only.
    return exporting([&] { return out ? writer.writeTo(*out) : writer.measure(); });
}

bool SongEngine::exportStems(SongSpan& span, std::span<Stem> stems, SampleFormat samples, float gain,
                             const RenderProgress& progress)
{
    return exporting([&] { return writeStems(span, outputFormat, stems, samples, gain, progress); });
}

template <typename Render>
bool SongEngine::exporting(Render render)
{
    stopPlayback();
    // The result is held back so that the interpolation is restored after a failed render too.
    const bool written = render();
    // The export leaves the instruments as they were set.
    applyInterpolation(interpolation);
    return written;
}
