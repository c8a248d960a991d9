#pragma once
// Plays one working pattern through one voice per track. Each block walks the steps whose
// onsets fall inside it and hands every note, with the master volume applied, to its track's
// voice at its frame offset. Passing the last step of a track calls onWrap(track), which the
// song overrides to load the next playlist position into that track's row.
#include "core/timer.h"
#include "song/note_grid.h"
#include "song/sequence.h"
#include "sound/voice.h"

#include <cstdint>
#include <vector>

class PatternPlayer : public Sequence {
public:
    // Passes the format to every track's source and recomputes the step length; a pattern
    // without steps gets 16 first.
    bool setFormat(AudioFormat* format) override;
    // Without a format it is fatal.
    AudioFormat* getFormat() override;
    // Only the tracks that sound (trackSounds) play their notes.
    int mix(float* out, int frames, int channels) override;
    // A block as mix adds it, with each track's voice mixing into a buffer of its own: outs[t]
    // for track t (frames × channels values each, added into). A track then sounds exactly
    // as in a block where no other track plays. Every track plays, whatever mute and solo say.
    int mixTracks(float* const* outs, int frames, int channels);

    // Mute and solo of a track (outside the tracks: ignored, false). A track sounds when it is
    // not muted and either no track is soloed or it is; a track that stops sounding has its
    // note cut at the next block. setRowCount clears them.
    void setMuted(std::uint32_t track, bool on);
    void setSoloed(std::uint32_t track, bool on);
    bool isMuted(std::uint32_t track) const;
    bool isSoloed(std::uint32_t track) const;
    bool trackSounds(std::uint32_t track) const;
    // Rewinds every track's source and silences every voice.
    void prepare(int ms) override;
    // The pattern length: steps × step length, truncated.
    int getLength() override;
    // While a track is previewed these act on its source.
    int setPosition(int frame) override;
    int getPosition() override;
    bool setState(PlayState state) override;
    float getVolume() override { return volume; }
    void setVolume(float gain) override { volume = gain; }

    float getTempo() override { return tempo; }
    // Also tells every voice its new step rate.
    void setTempo(float bpm) override;
    Grid& getGrid() override { return workingPattern; }
    void setColumn(int step) override;
    int getColumn() override;
    // The step playing now, estimated from the time since the last block started.
    int getPlayingColumn() override;
    // The same with its fraction: 3.25 is a quarter into step 3 (not wrapped at the pattern's
    // end); the column set when not playing.
    double getPlayingStep();
    void setColumnCount(std::uint32_t steps) override;
    // The track count: the source and voice tables are emptied and sized to it.
    void setRowCount(std::uint32_t tracks) override;
    // Auditions one track's instrument alone (-1 ends it); nothing in Liveact mode.
    void selectRow(int track, int mode) override;

    // The song refills the track's row here (track -1: all tracks have wrapped).
    virtual void onWrap(int track);

    void setSource(std::uint32_t track, SoundSource* source);
    void setVoice(std::uint32_t track, VoiceBase* voice);
    void setBeatsPerPattern(int beats);
    int getBeatsPerPattern() const { return beatsPerPattern; }
    double getStepLength() const { return stepLength; }
    NoteGrid& pattern() { return workingPattern; }
    // Liveact keeps the playback position when the material changes and disables previews.
    void setLiveact(bool on) { liveact = on; }
    bool getLiveact() const { return liveact; }
    // Moves the position inside the pattern cycle without touching a previewed source.
    void moveTo(std::uint32_t frame);

private:
    void updateStepLength();
    void runOutTails();
    int previewBlock(float* out, int frames, int channels);
    // The steps of a block: track t's notes go into outOf(t).
    // every: each track plays, not only those that sound.
    template <typename OutOf>
    int mixSteps(OutOf outOf, int frames, int channels, bool every);
    std::uint32_t trackCount() const { return workingPattern.getRows(); }
    SoundSource* sourceOf(std::uint32_t track) const;
    VoiceBase* voiceOf(std::uint32_t track) const;

    // Never armed: records the tick count at the start of each block.
    Timer blockStopwatch;
    AudioFormat* format = nullptr;
    float volume = 1.0f;
    float tempo = 170.0f;
    std::int32_t previewTrack = -1;
    std::uint32_t position = 0;
    std::int32_t stepAtBlockStart = -1;
    double stepLength = 0.0;
    // Track t's source and voice (not owned), sized by setRowCount: playing never resizes them.
    std::vector<SoundSource*> sources;
    std::vector<VoiceBase*> voices;
    // Track t muted, soloed (1), sized with the tables above.
    std::vector<std::uint8_t> muted;
    std::vector<std::uint8_t> soloed;
    std::int32_t beatsPerPattern = 4;
    NoteGrid workingPattern;
    bool previewPending = false;
    bool liveact = false;
};
