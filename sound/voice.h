#pragma once
// A voice plays the notes of one track on its source, one note at a time. For every block the
// player calls beginBlock, then noteOn for each note starting in the block (offsets in frames
// from the block start, non-decreasing), then endBlock. A new note cuts the one sounding: the
// cut note's next 30 ms are rendered into a tail, faded out linearly and added after the cut,
// continuing into the next block when needed.
#include "core/mem_block.h"
#include "sound/audio_format.h"
#include "sound/mix_plan.h"
#include "sound/note_cell.h"
#include "sound/note_source.h"

#include <cstdint>

class VoiceBase {
public:
    VoiceBase() = default;
    VoiceBase(const VoiceBase&) = delete;
    VoiceBase& operator=(const VoiceBase&) = delete;

    virtual bool setFormat(AudioFormat* format) = 0;
    virtual AudioFormat* getFormat() = 0;
    // A block without notes: beginBlock, then endBlock.
    virtual int render(float* out, int frames, int channels);
    // Forgets the sounding note (no tail).
    virtual void reset();
    virtual void beginBlock(float* out, int frames, int channels);
    virtual void noteOn(int offset, const NoteCell& note);
    // -1 when note data were mixed during the block, else 0.
    virtual int endBlock();
    // Pattern steps per minute, to turn note lengths into frames.
    virtual void setStepRate(float stepsPerMinute);
    // The instrument volume, read and written in place.
    virtual float* volumeRef();
    // The track's pan, -1 (left) ... 1 (right), 0 the centre; kept within that range (NaN is
    // the centre). A stereo output's left channel gets min(1, 1 - pan) of the voice, its right
    // channel min(1, 1 + pan): the centre leaves both as they are. Mono ignores it.
    void setPan(float value);
    float getPan() const { return pan; }
    // The channel's gain for the pan (0 left, 1 right).
    static float panGain(float pan, int channel);

protected:
    ~VoiceBase() = default;

    float volume = 1.0f;
    float pan = 0.0f;
    // The note's pitch is divided by it.
    float pitchDivisor = 1.0f;
    float stepRate = 0.0f;
};

class Voice : public VoiceBase {
public:
    explicit Voice(NoteSource* noteSource) : source(noteSource) {}

    bool setFormat(AudioFormat* format) override { return source->setFormat(format); }
    AudioFormat* getFormat() override { return source->getFormat(); }
    void reset() override;
    void beginBlock(float* out, int frames, int channels) override;
    void noteOn(int offset, const NoteCell& note) override;
    int endBlock() override;

    static constexpr std::int32_t tailMs = 30;

protected:
    ~Voice() = default;

private:
    void playPending(int start, int end);
    // A job on the current block from frame at; done at once, or recorded in the plan that
    // records on this thread (the WAV export).
    MixJob job(MixJob::Kind kind, int at) const;
    void submit(const MixJob& j);
    // The run's channel gains for the voice's pan.
    void balance(MixRun& run) const;

    NoteSource* source;
    SampleBlock block{nullptr, 0, 0};
    // Frame of the current block at which the pending note started; negative when it started
    // in an earlier block.
    std::int32_t pendingStart = 0;
    NoteCell pending = emptyNoteCell;
    MemBlock tail{64};
    // The tail's fade, gain by frame.
    MemBlock fadeGains{64};
    // The last cut, whose tail frames from tailOffset on (tailRemaining of them) go into the
    // next block: from the tail buffer when the cut was done at once, else rendered again.
    MixJob cut;
    bool cutDoneAtOnce = true;
    std::int32_t tailOffset = 0;
    std::int32_t tailRemaining = 0;
    std::int32_t sounded = 0;
};
