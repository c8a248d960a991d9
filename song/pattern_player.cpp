/*
 * Mixes a looping pattern block by block. mix and mixTracks share mixSteps and differ in where a
 * track's voice writes and whether mute and solo count. position counts frames within the pattern
 * and stepLength ties frames to steps, so changes of format, tempo, beats or columns pass through
 * updateStepLength, which rescales position. While previewTrack is 0 or more, one voice plays a
 * single note instead, and position calls go to that track's source. setRowCount must size the
 * tables before setSource and setVoice can store anything.
 */
#include "song/pattern_player.h"

#include "core/error_report.h"
#include "platform/services.h"
#include "sound/truncate.h"

#include <algorithm>

SoundSource* PatternPlayer::sourceOf(std::uint32_t track) const
{
    // Null stands both for a track outside the table and for one with no source set, so callers
    // need a single test.
    return track < sources.size() ? sources[track] : nullptr;
}

VoiceBase* PatternPlayer::voiceOf(std::uint32_t track) const
{
    return track < voices.size() ? voices[track] : nullptr;
}

void PatternPlayer::setSource(std::uint32_t track, SoundSource* source)
{
    if (track < sources.size())
        sources[track] = source;
}

void PatternPlayer::setVoice(std::uint32_t track, VoiceBase* voice)
{
    if (track < voices.size())
        voices[track] = voice;
}

void PatternPlayer::setMuted(std::uint32_t track, bool on)
{
    if (track < muted.size())
        muted[track] = on ? 1 : 0;
}

void PatternPlayer::setSoloed(std::uint32_t track, bool on)
{
    if (track < soloed.size())
        soloed[track] = on ? 1 : 0;
}

bool PatternPlayer::isMuted(std::uint32_t track) const { return track < muted.size() && muted[track]; }

bool PatternPlayer::isSoloed(std::uint32_t track) const { return track < soloed.size() && soloed[track]; }

bool PatternPlayer::trackSounds(std::uint32_t track) const
{
    if (isMuted(track))
        return false;
    // Looks for the exact value 1, which is what setSoloed stores.
    const bool anySoloed = std::find(soloed.begin(), soloed.end(), std::uint8_t(1)) != soloed.end();
    return !anySoloed || isSoloed(track);
}

bool PatternPlayer::setFormat(AudioFormat* newFormat)
{
    format = newFormat;
    // updateStepLength divides by a rate that is zero when there are no columns, so the pattern
    // gets steps before the call below.
    if (workingPattern.getColumns() == 0)
        setColumnCount(16);
    for (std::uint32_t t = 0; t < trackCount(); ++t)
        if (SoundSource* source = sourceOf(t))
            source->setFormat(format);
    updateStepLength();
    return true;
}

AudioFormat* PatternPlayer::getFormat()
{
    if (!format)
        REPORT_ERROR(Fatal, "SS: no format defined");
    return format;
}

void PatternPlayer::updateStepLength()
{
    // Written so that a NaN tempo is caught too.
    if (!(tempo >= 1.0f))
        tempo = 1.0f;
    // The tempo is already corrected at this point; the step length waits until setFormat brings a
    // sample rate.
    if (!format)
        return;
    // Single precision throughout, with the float constant for 1/60: at 44100 Hz, 16 steps,
    // 4 beats and 150 BPM this gives 4409.99951171875 frames, not 4410.
    const float x = static_cast<float>(workingPattern.getColumns()) * tempo * 0.016666668f /
                    static_cast<float>(beatsPerPattern);
    const double next = static_cast<double>(static_cast<float>(format->rate) / x);
    // Keeps the same musical place when the step length changes: at frame 4410 with steps growing
    // from 4410 to 8820 frames, position becomes 8820, still the start of step 1. The first
    // calculation has no old length to scale from and leaves position alone.
    if (stepLength != 0.0)
        position = truncateToUnsigned((next / stepLength) * static_cast<double>(position));
    stepLength = next;
}

void PatternPlayer::setTempo(float bpm)
{
    tempo = bpm;
    // Steps per minute: 16 steps at 150 BPM over 4 beats give 600.
    const float stepRate = static_cast<float>(workingPattern.getColumns()) * bpm /
                           static_cast<float>(beatsPerPattern);
    for (std::uint32_t t = 0; t < trackCount(); ++t)
        if (VoiceBase* voice = voiceOf(t))
            voice->setStepRate(stepRate);
    updateStepLength();
}

void PatternPlayer::setBeatsPerPattern(int beats)
{
    beatsPerPattern = beats;
    updateStepLength();
}

void PatternPlayer::setColumnCount(std::uint32_t steps)
{
    if (steps == workingPattern.getColumns())
        return;
    // Passing the present track count keeps the notes, since the grid clears its cells when the
    // row count changes.
    workingPattern.resize(trackCount(), steps);
    updateStepLength();
}

void PatternPlayer::setRowCount(std::uint32_t tracks)
{
    // Drops all the source and voice pointers, even for an unchanged count, so they must be set
    // again afterwards.
    sources.assign(tracks, nullptr);
    voices.assign(tracks, nullptr);
    muted.assign(tracks, 0);
    soloed.assign(tracks, 0);
    prepare(0);
    Sequence::setRowCount(tracks);
}

void PatternPlayer::prepare(int)
{
    for (std::uint32_t t = 0; t < trackCount(); ++t) {
        if (SoundSource* source = sourceOf(t))
            source->setPosition(0);
        if (VoiceBase* voice = voiceOf(t))
            voice->reset();
    }
    // Must follow the resets, because cutting a note can itself leave a tail to run out.
    runOutTails();
}

// A reset voice forgets its note but may still hold the fading tail of a note it cut, which
// would sound at the start of the next block it plays: a restart, or an export after playback,
// would begin with a remnant of what played before. The tails are run out into a discarded
// buffer, so that playing again starts from silence and renders the same every time.
void PatternPlayer::runOutTails()
{
    // The scratch buffer has room for two channels at most, and the tail's length needs the sample
    // rate.
    if (!format || format->channels < 1 || format->channels > 2)
        return;
    constexpr int chunk = 1024;
    float scratch[chunk * 2] = {};
    const int channels = format->channels;
    const int tailFrames = static_cast<int>(std::int64_t(format->rate) * Voice::tailMs / 1000);
    for (std::uint32_t t = 0; t < trackCount(); ++t) {
        VoiceBase* voice = voiceOf(t);
        // A tail of 2500 frames is rendered as 1024, 1024 and 452. A track without a voice skips
        // the loop.
        for (int done = 0; voice && done < tailFrames; done += chunk)
            voice->render(scratch, std::min(chunk, tailFrames - done), channels);
    }
}

int PatternPlayer::getLength()
{
    // Multiplies before truncating: 16 steps of 4409.99951171875 frames give 70559, not 16 times
    // 4409.
    return truncateToInt(static_cast<double>(workingPattern.getColumns()) * stepLength);
}

void PatternPlayer::moveTo(std::uint32_t frame)
{
    position = frame;
    // The step noted for the last block no longer fits the new position, so the playing step is
    // read from position until the next block starts.
    stepAtBlockStart = -1;
}

int PatternPlayer::setPosition(int frame)
{
    // During a preview the player's own position stays untouched, so ending the preview does not
    // depend on where the source stood.
    if (previewTrack >= 0) {
        SoundSource* source = sourceOf(static_cast<std::uint32_t>(previewTrack));
        return source ? source->setPosition(frame) : 0;
    }
    moveTo(static_cast<std::uint32_t>(frame));
    return frame;
}

int PatternPlayer::getPosition()
{
    if (previewTrack >= 0) {
        SoundSource* source = sourceOf(static_cast<std::uint32_t>(previewTrack));
        return source ? source->getPosition() : 0;
    }
    return static_cast<int>(position);
}

void PatternPlayer::setColumn(int step)
{
    setPosition(static_cast<int>(truncateToUnsigned(step * stepLength)));
}

int PatternPlayer::getColumn()
{
    // Also covers a step length that has not been calculated yet, which would otherwise divide by
    // zero.
    if (!(stepLength > 0.0))
        return 0;
    return truncateToInt(position / stepLength);
}

int PatternPlayer::getPlayingColumn()
{
    const std::uint32_t steps = workingPattern.getColumns();
    if (state != PlayState::Playing || stepAtBlockStart == -1 || steps == 0)
        return getColumn();
    // The estimate can run past the last step before the next block arrives, so it is wrapped
    // here: step 17.2 of 16 shows as step 1.
    return static_cast<int>(truncateToUnsigned(getPlayingStep()) % steps);
}

double PatternPlayer::getPlayingStep()
{
    const std::uint32_t steps = workingPattern.getColumns();
    if (state != PlayState::Playing || stepAtBlockStart == -1 || steps == 0)
        return getColumn();
    // Milliseconds since the block began; the unsigned subtraction stays right when the tick
    // counter wraps round to zero.
    const std::uint32_t elapsed = platform::services().tickCount() - blockStopwatch.armedAt();
    // With 16 steps, 150 BPM and 4 beats, 250 ms make 2.5 steps, so a block that began in step 3
    // is now at 5.5.
    return static_cast<double>(steps) * static_cast<double>(tempo) * static_cast<double>(elapsed) * (1.0 / 60000.0) /
               static_cast<double>(beatsPerPattern) +
           static_cast<double>(static_cast<std::uint32_t>(stepAtBlockStart));
}

bool PatternPlayer::setState(PlayState playState)
{
    state = playState;
    if (state == PlayState::Playing)
        previewPending = true; // every start replays the preview note
    else if (previewTrack >= 0)
        if (VoiceBase* voice = voiceOf(static_cast<std::uint32_t>(previewTrack)))
            voice->reset();
    return true;
}

void PatternPlayer::selectRow(int track, int)
{
    // Track -1 passes this check because it is the request to end a preview.
    if (liveact || track < -1 || track >= static_cast<int>(trackCount()))
        return;
    previewTrack = track;
    if (track == -1) {
        // previewTrack is already -1 here, so this rewinds the player itself and not the source
        // that was previewed.
        setPosition(0);
        return;
    }
    if (SoundSource* source = sourceOf(static_cast<std::uint32_t>(track))) {
        source->setPosition(0);
        // The source takes over the player's present state, so a track chosen during playback
        // starts at once.
        source->setState(state);
    }
}

// Does nothing by default, so the same pattern simply loops.
void PatternPlayer::onWrap(int) {}

int PatternPlayer::previewBlock(float* out, int frames, int channels)
{
    VoiceBase* voice = voiceOf(static_cast<std::uint32_t>(previewTrack));
    if (!voice)
        return 0;
    voice->beginBlock(out, frames, channels);
    // The note starts in the first block after a start; later blocks carry it on. The master
    // volume goes in as the note's volume, as it does for pattern notes.
    if (previewPending)
        voice->noteOn(0, NoteCell{volume, 1.0f, 0});
    const int result = voice->endBlock();
    previewPending = false;
    // A result of 0 from the voice ends the preview, so playback stops by itself.
    if (result == 0)
        stop();
    return result;
}

int PatternPlayer::mix(float* out, int frames, int channels)
{
    if (state != PlayState::Playing)
        return 0;
    if (previewTrack >= 0)
        return previewBlock(out, frames, channels);
    // All voices get the same buffer and add into it.
    return mixSteps([out](std::uint32_t) { return out; }, frames, channels, false);
}

int PatternPlayer::mixTracks(float* const* outs, int frames, int channels)
{
    if (state != PlayState::Playing)
        return 0;
    // The preview fills just its own track's buffer; the others are left as the caller passed
    // them.
    if (previewTrack >= 0)
        return previewBlock(outs[previewTrack], frames, channels);
    return mixSteps([outs](std::uint32_t track) { return outs[track]; }, frames, channels, true);
}

template <typename OutOf>
int PatternPlayer::mixSteps(OutOf outOf, int frames, int channels, bool every)
{
    blockStopwatch.setTimer(0);
    // Taken before position advances, because getPlayingStep adds the elapsed time to the step the
    // block began in.
    stepAtBlockStart = getColumn();
    if (workingPattern.getColumns() == 0)
        setColumnCount(16);

    const std::uint64_t steps = workingPattern.getColumns();
    // Onsets lie on whole frames, so a step of 4409.9995 frames is walked as 4409.
    const std::int64_t stepFrames = truncateToInt(stepLength);
    // Without a format (or with a degenerate tempo) no step has an onset: the block stays silent.
    if (stepFrames < 1 || frames < 0)
        return 1;
    const auto L = static_cast<std::uint64_t>(stepFrames);
    const std::uint64_t cycle = L * steps;
    const std::int64_t patternLength = getLength();
    // Both bounds round up to the next onset. With L = 4409, position 4000 and 1024 frames, first
    // is 1 and end is 2, so step 1 sounds at offset 409. An onset exactly at the block's start
    // belongs to this block, one exactly at its end to the next, and equal bounds mean there is
    // none.
    const std::uint64_t first = ((position + L - 1) / L) % steps;
    const std::uint64_t end = ((position + std::uint64_t(frames) + L - 1) / L) % steps;

    for (std::uint32_t t = 0; t < trackCount(); ++t) {
        VoiceBase* voice = voiceOf(t);
        const bool sounds = every || trackSounds(t);
        // A silent track's sounding note stops here (a tail it already fades runs out); its
        // notes are walked for the wrap alone, so that a render of a muted track is the render
        // without its notes.
        if (voice && !sounds)
            voice->reset();
        if (voice)
            voice->beginBlock(outOf(t), frames, channels);
        for (std::uint64_t s = first; s != end;) {
            NoteCell note;
            // A copy, so applying the master volume below leaves the stored pattern unchanged.
            workingPattern.getNote(t, static_cast<std::uint32_t>(s), note);
            if (voice && sounds && note.holdsNote()) {
                note.volume = volume * note.volume;
                std::int64_t offset = static_cast<std::int64_t>(s * L) - std::int64_t(position);
                if (offset < 0)
                    offset += patternLength;
                voice->noteOn(static_cast<int>(offset), note);
            }
            if (++s == steps) {
                s = 0;
                // Called before step 0 is read, so a refilled row is already heard in the rest of
                // this same block.
                onWrap(static_cast<int>(t));
            }
        }
        if (voice)
            voice->endBlock();
    }
    // Comes after the track loop, when each track has had its own wrap call. The walk crossed the
    // pattern's end exactly when end lies before first.
    if (end < first)
        onWrap(-1);
    // Wraps on the whole-frame cycle used for the onsets: with 16 steps of 4409 the cycle is
    // 70544, so 70000 plus 1024 frames continues at 480.
    position = static_cast<std::uint32_t>((position + std::uint64_t(frames)) % cycle);
    // A looping pattern has no end of its own, so even a block without notes counts as played.
    return 1;
}
