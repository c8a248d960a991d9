#include "sound/voice.h"

#include "sound/mix_kernels.h"
#include "sound/mix_plan.h"
#include "sound/truncate.h"

#include <algorithm>
#include <cstdint>

int VoiceBase::render(float* out, int frames, int channels)
{
    beginBlock(out, frames, channels);
    return endBlock();
}

void VoiceBase::reset() {}
void VoiceBase::beginBlock(float*, int, int) {}
void VoiceBase::noteOn(int, const NoteCell&) {}
int VoiceBase::endBlock() { return 0; }
void VoiceBase::setStepRate(float stepsPerMinute) { stepRate = stepsPerMinute; }
float* VoiceBase::volumeRef() { return &volume; }

void VoiceBase::setPan(float value)
{
    // Written so that NaN, which no comparison holds for, gives the centre.
    pan = value > 1.0f ? 1.0f : value < -1.0f ? -1.0f : value == value ? value : 0.0f;
}

float VoiceBase::panGain(float pan, int channel)
{
    return std::min(1.0f, channel == 0 ? 1.0f - pan : 1.0f + pan);
}

namespace {

int formatRate(const AudioFormat* format) { return format ? format->rate : 0; }

} // namespace

void Voice::reset() { pending.volume = -1.0f; }

void Voice::beginBlock(float* out, int frames, int channels)
{
    sounded = 0;
    block = {out, frames, channels};
    const int tailFrames = static_cast<int>(std::int64_t(formatRate(getFormat())) * tailMs / 1000);
    const std::uint32_t tailValues = static_cast<std::uint32_t>(tailFrames * channels);
    if (tail.count<float>() != tailValues) {
        // First block, or the rate or channel count changed: a tail in progress is dropped.
        tail.resize(tailValues * sizeof(float));
        tail.zero();
        if (fadeGains.resize(static_cast<std::uint32_t>(tailFrames) * sizeof(float)) != 0)
            fadeOutGains(fadeGains.as<float>(), tailFrames);
        tailOffset = 0;
        tailRemaining = 0;
        return;
    }
    if (tailRemaining > 0) {
        const int m = std::min(frames, tailRemaining);
        MixJob carry = job(cutDoneAtOnce ? MixJob::TailCarry : MixJob::TailRender, 0);
        if (cutDoneAtOnce) {
            carry.tail = tail.as<float>() + tailOffset * channels;
        } else {
            carry.tail = tail.as<float>();
            carry.run = cut.run;
            carry.fade = cut.fade;
            carry.from = tailOffset;
        }
        carry.frames = m;
        submit(carry);
        tailRemaining -= m;
        if (tailRemaining <= 0) {
            tailOffset = 0;
            tailRemaining = 0;
        } else {
            tailOffset += m;
        }
    }
}

void Voice::noteOn(int offset, const NoteCell& note)
{
    if (pending.holdsNote())
        playPending(pendingStart, offset);
    pending = note;
    pendingStart = offset;
}

int Voice::endBlock()
{
    if (pending.holdsNote()) {
        playPending(pendingStart, block.frames);
        // The note goes on in the next block. A note older than the int range stays at its
        // oldest start; it has long played out.
        pendingStart = static_cast<std::int32_t>(
            std::max<std::int64_t>(std::int64_t(pendingStart) - block.frames, -INT32_MAX));
    }
    return sounded;
}

void Voice::balance(MixRun& run) const
{
    run.balance[0] = panGain(pan, 0);
    run.balance[1] = panGain(pan, 1);
}

MixJob Voice::job(MixJob::Kind kind, int at) const
{
    MixJob j;
    j.kind = kind;
    j.channels = block.channels;
    j.block = block.data;
    j.blockFrames = block.frames;
    j.at = at;
    return j;
}

void Voice::submit(const MixJob& j)
{
    if (MixPlan* plan = MixPlan::recording())
        plan->submit(j);
    else
        j.execute();
}

// Plays the pending note from frame start to frame end of the block; start is negative when
// the note began in an earlier block.
void Voice::playPending(int start, int end)
{
    NoteCell n = pending;
    n.volume = n.volume * volume;
    n.pitch = n.pitch / pitchDivisor;
    if (end > block.frames)
        return;

    source->playNote(n);
    const int total = source->getLength();
    if (n.length != 0) {
        // Note length in 1/256 steps, to frames.
        const int d = truncateToInt(static_cast<double>(n.length) * (1.0 / 256.0) /
                                    (static_cast<double>(stepRate) * (1.0 / 60.0)) *
                                    static_cast<double>(formatRate(getFormat())));
        // A negative length (or step rate) ends the note where it starts; the sum is formed
        // wide because a note that began blocks ago has a start far below 0.
        const std::int64_t noteEnd = std::int64_t(start) + std::max(d, 0);
        if (d < total && noteEnd < end)
            end = static_cast<int>(noteEnd);
    }
    if (!n.holdsNote())
        return;

    int remaining;
    if (start < 0) {
        source->setPosition(-start);
        remaining = total + start;
        start = 0;
    } else {
        source->setPosition(0);
        remaining = total;
    }
    const int stopAt = static_cast<int>(std::min<std::int64_t>(std::int64_t(start) + remaining, end));
    const int count = stopAt - start;
    if (count <= 0)
        return;

    source->start();
    MixJob note = job(MixJob::Note, start);
    source->planMix(count, block.channels, note.run);
    balance(note.run);
    submit(note);
    sounded = -1;

    const int tailFrames = static_cast<int>(tail.count<float>()) / block.channels;
    if (static_cast<std::uint32_t>(source->getPosition()) >= static_cast<std::uint32_t>(total))
        return; // played out: nothing to fade
    if (start + count >= block.frames)
        return; // goes on in the next block
    const int rem = source->getLength() - source->getPosition();
    if (rem <= 0)
        return;

    // Cut at end: the sample's own continuation, rendered as the sample's render does (a
    // cleared buffer, then its mix), faded out unless it ends within the tail, and added from
    // the cut on; what lies beyond the block waits in the tail for the next one.
    cut = job(MixJob::Tail, end);
    cut.tail = tail.as<float>();
    cut.frames = rem <= tailFrames ? rem : tailFrames;
    cut.fade = rem <= tailFrames ? nullptr : fadeGains.as<float>();
    source->planMix(cut.frames, block.channels, cut.run);
    balance(cut.run);
    cutDoneAtOnce = MixPlan::recording() == nullptr;
    submit(cut);

    const int k = cut.frames;
    if (end + k > block.frames) {
        tailOffset = block.frames - end;
        tailRemaining = k - tailOffset;
    } else {
        tailOffset = 0;
        tailRemaining = 0;
    }
}
