// A plan does its jobs exactly as doing each at once would: the block's values and the carried
// tails come out the same bits whether the block is shared between two threads, done by one
// (short blocks, tails longer than half a block), or the plan fills up mid-block.
#include "sound/mix_kernels.h"
#include "sound/mix_plan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int channels = 2;
constexpr int tailFrames = 1323;

std::vector<float> randomValues(std::size_t n, std::uint32_t seed)
{
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(static_cast<std::int32_t>(seed) / 2147483648.0);
    }
    return v;
}

const float* fadeGains()
{
    static const std::vector<float> gains = [] {
        std::vector<float> g(tailFrames);
        fadeOutGains(g.data(), tailFrames);
        return g;
    }();
    return gains.data();
}

// One way through a block and the next: the jobs of a few voices, each with its tail buffer.
struct Render {
    explicit Render(int frames) : block(std::size_t(frames) * channels), next(block.size())
    {
        for (auto& t : tails)
            t.assign(std::size_t(tailFrames) * channels, 0.0f);
    }

    std::vector<float> block;
    std::vector<float> next;
    std::vector<float> tails[3];
};

MixRun linearRun(const std::vector<float>& source, double start, int frames, float step)
{
    MixRun run;
    run.kind = MixRun::Linear;
    run.channels = channels;
    run.frames = frames;
    run.source = source.data();
    run.start = start;
    run.step = step;
    run.volume = 0.7f;
    return run;
}

// Voice v: a note from `at`, cut at `cut` with a tail of `tailLength` frames (faded when
// full), which may reach into the next block; the next block adds what was carried.
void submitVoice(Render& r, int frames, const std::vector<float>& source, int v, int at, int cut, int tailLength,
                 bool plan, MixPlan& recorder)
{
    auto submit = [&](const MixJob& job) {
        if (plan)
            recorder.submit(job);
        else
            job.execute();
    };
    MixJob note;
    note.kind = MixJob::Note;
    note.channels = channels;
    note.block = r.block.data();
    note.blockFrames = frames;
    note.at = at;
    note.run = linearRun(source, 3.0, cut - at, 0.73f + 0.31f * v);
    submit(note);
    MixJob tail = note;
    tail.kind = MixJob::Tail;
    tail.at = cut;
    tail.frames = tailLength;
    tail.fade = tailLength == tailFrames ? fadeGains() : nullptr;
    tail.tail = r.tails[v].data();
    tail.run = linearRun(source, 3.0 + (cut - at) * (0.73f + 0.31f * v), tailLength, 0.73f + 0.31f * v);
    submit(tail);
}

void renderTwoBlocks(Render& r, int frames, const std::vector<float>& source, bool plan, int extraNotes)
{
    MixPlan recorder;
    {
        submitVoice(r, frames, source, 0, 0, frames / 3, tailFrames, plan, recorder);
        submitVoice(r, frames, source, 1, 10, frames - 500, tailFrames, plan, recorder); // carried
        submitVoice(r, frames, source, 2, 0, frames - 900, 700, plan, recorder);        // ends unfaded
        for (int i = 0; i < extraNotes; ++i) {
            MixJob note;
            note.kind = MixJob::Note;
            note.channels = channels;
            note.block = r.block.data();
            note.blockFrames = frames;
            note.at = (i * 37) % (frames - 16);
            note.run = linearRun(source, 1.0, 16, 0.9f);
            if (plan)
                recorder.submit(note);
            else
                note.execute();
        }
        recorder.flush();
    }
    // The next block: the carried part of voice 1's tail first.
    MixJob carry;
    carry.kind = MixJob::TailCarry;
    carry.channels = channels;
    carry.block = r.next.data();
    carry.blockFrames = frames;
    carry.tail = r.tails[1].data() + 500 * channels;
    carry.frames = tailFrames - 500;
    if (plan)
        recorder.submit(carry);
    else
        carry.execute();
    recorder.flush();
}

void expectSameBits(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size());
    ASSERT_EQ(0, std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float))) << what;
}

TEST(MixPlan, DoesItsJobsAsDoingThemAtOnceWould)
{
    struct Case {
        const char* name;
        int frames;
        int extraNotes;
    };
    const Case cases[] = {
        {"an export block, shared", 8800, 0},
        {"a short block, one thread", 1800, 0},
        {"tails longer than half the block, one thread", 2400, 0},
        {"more jobs than the plan holds", 8800, static_cast<int>(MixPlan::capacity) + 100},
    };
    const std::vector<float> source = randomValues(std::size_t(40000) * channels, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Render once(c.frames);
        Render planned(c.frames);
        once.block = planned.block = randomValues(once.block.size(), 9);
        once.next = planned.next = randomValues(once.next.size(), 13);
        renderTwoBlocks(once, c.frames, source, false, c.extraNotes);
        renderTwoBlocks(planned, c.frames, source, true, c.extraNotes);
        expectSameBits(once.block, planned.block, "block");
        expectSameBits(once.next, planned.next, "next block");
    }
}

} // namespace
