// Recorded jobs come out exactly as jobs done at once: a plan done later (also when it fills up
// mid-block), a cut's continuation rendered again in the next block instead of kept in the
// voice's tail buffer, and whole blocks mixed by the pipeline's two threads and handed on in
// order.
#include "sound/mix_kernels.h"
#include "sound/mix_pipeline.h"
#include "sound/mix_plan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr int channels = 2;
// Longer than the 1000-frame blocks used below, and longer than the 500 frames voice 1 leaves
// after its cut, so tails do cross block borders.
constexpr int tailFrames = 1323;

// The seed alone decides the values, which lie between -1 and 1. Both ways of mixing start block b
// from seed 9 + b and so from the same bits. The unsigned arithmetic wraps by definition.
std::vector<float> randomValues(std::size_t n, std::uint32_t seed)
{
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(static_cast<std::int32_t>(seed) / 2147483648.0);
    }
    return v;
}

// Jobs keep a raw pointer into these values and may be run long after they were made, so the
// storage is static. The furthest read is voice 2's tail in an 8800-frame block, near frame 3 +
// (7880 + 700) × 1.45 = 12444, well inside the 40000.
const std::vector<float>& source()
{
    static const std::vector<float> values = randomValues(std::size_t(40000) * channels, 5);
    return values;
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

MixRun linearRun(double start, int frames, float step)
{
    MixRun run;
    run.kind = MixRun::Linear;
    run.channels = channels;
    run.frames = frames;
    run.source = source().data();
    run.start = start;
    run.step = step;
    run.volume = 0.7f;
    return run;
}

// A few voices over consecutive blocks, as the song's voices make their jobs: each block a
// note per voice, cut with a tail (faded when full length) that may reach into the next block,
// whose first job then carries it on. Done at once (live) or recorded.
class Voices {
public:
    explicit Voices(int extraNotes = 0) : extra(extraNotes)
    {
        for (auto& t : tails)
            t.assign(std::size_t(tailFrames) * channels, 0.0f);
    }

    // The frames must number more than 920, as voice 2's note starts at 20 and is cut 900 before
    // the end. That also lets what is left of a tail fit into the next block, so a tail is
    // finished before its voice is cut again.
    void block(float* out, int frames, int index)
    {
        for (int v = 0; v < 3; ++v) {
            Voice& voice = voices[v];
            // The carry has to come before the new cut: voice.cut is overwritten below, and the
            // new tail uses the same buffer. It is a fresh job because the old cut still points at
            // the previous block.
            if (voice.remaining > 0) {
                const int m = std::min(frames, voice.remaining);
                MixJob carry = job(out, frames, voice.doneAtOnce ? MixJob::TailCarry : MixJob::TailRender, 0);
                // A tail done at once is already in the buffer, so its rest is read from offset
                // on. A recorded one is rendered again from the cut's run, with from telling how
                // many frames to pass over.
                carry.tail = tails[v].data() + (voice.doneAtOnce ? voice.offset * channels : 0);
                carry.run = voice.cut.run;
                carry.fade = voice.cut.fade;
                carry.from = voice.offset;
                carry.frames = m;
                submit(carry);
                voice.offset += m;
                voice.remaining -= m;
            }
            const float step = 0.73f + 0.31f * v + 0.05f * (index % 3);
            const int at = 10 * v;
            // In a block of 8800 frames the cuts fall at 4400, 8300 and 7900, so only voice 1's
            // tail crosses the border.
            const int cut = frames - (v == 0 ? frames / 2 : v == 1 ? 500 : 900);
            MixJob note = job(out, frames, MixJob::Note, at);
            note.run = linearRun(3.0, cut - at, step);
            submit(note);
            // Voice 2's tails end within 700 frames: not faded.
            const int length = v == 2 ? 700 : tailFrames;
            voice.cut = job(out, frames, MixJob::Tail, cut);
            voice.cut.tail = tails[v].data();
            voice.cut.frames = length;
            voice.cut.fade = length == tailFrames ? fadeGains() : nullptr;
            // The tail goes on at the source position where the note stopped: for voice 0 in block
            // 0 of 8800 frames, 3 + 4400 × 0.73 = 3215.
            voice.cut.run = linearRun(3.0 + (cut - at) * double(step), length, step);
            // Noted at the cut and read one block later, when it decides between TailCarry and
            // TailRender.
            voice.doneAtOnce = MixPlan::recording() == nullptr;
            submit(voice.cut);
            // Voice 1 has 500 frames left after its cut: offset becomes 500 and 823 remain for the
            // next block.
            voice.offset = std::min(length, frames - cut);
            voice.remaining = length - voice.offset;
        }
        for (int i = 0; i < extra; ++i) {
            // The remainder keeps all 16 frames inside the block: with 8800 frames the last
            // possible start is 8783, ending at 8799.
            MixJob note = job(out, frames, MixJob::Note, (i * 37) % (frames - 16));
            note.run = linearRun(1.0, 16, 0.9f);
            submit(note);
        }
    }

private:
    struct Voice {
        MixJob cut;
        bool doneAtOnce = true;
        int offset = 0;
        int remaining = 0;
    };

    static MixJob job(float* out, int frames, MixJob::Kind kind, int at)
    {
        MixJob j;
        j.kind = kind;
        j.channels = channels;
        j.block = out;
        j.blockFrames = frames;
        j.at = at;
        return j;
    }

    // The same calls serve both ways: with no plan recording, the job is executed on the spot,
    // which is how the expected blocks are made.
    static void submit(const MixJob& j)
    {
        if (MixPlan* plan = MixPlan::recording())
            plan->submit(j);
        else
            j.execute();
    }

    int extra;
    Voice voices[3];
    std::vector<float> tails[3];
};

// Blocks 0 ≤ b < count, done at once, one after the other; each starts from its own values.
std::vector<std::vector<float>> atOnce(int frames, int count, int extraNotes)
{
    Voices voices(extraNotes);
    std::vector<std::vector<float>> blocks;
    for (int b = 0; b < count; ++b) {
        blocks.push_back(randomValues(std::size_t(frames) * channels, 9 + b));
        voices.block(blocks.back().data(), frames, b);
    }
    return blocks;
}

// Compares bytes, so 0.0 and -0.0 count as different. The length comes from expected alone; actual
// must hold at least as many values.
void expectSameBits(const std::vector<float>& expected, const float* actual, const char* what, int block)
{
    ASSERT_EQ(0, std::memcmp(expected.data(), actual, expected.size() * sizeof(float))) << what << ", block " << block;
}

TEST(MixPlan, DoesItsJobsAsDoingThemAtOnceWould)
{
    struct Case {
        const char* name;
        int frames;
        int extraNotes;
    };
    const Case cases[] = {
        {"an export block", 8800, 0},
        {"blocks shorter than a tail", 1000, 0},
        {"more jobs than the plan holds", 8800, static_cast<int>(MixPlan::capacity) + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = 4;
        const auto expected = atOnce(c.frames, count, c.extraNotes);
        // Kept over all the blocks of a case, since the carries need the state of the block before
        // and the jobs point into its tail buffers.
        Voices voices(c.extraNotes);
        MixPlan plan;
        ASSERT_TRUE(plan.reserve(tailFrames, channels));
        for (int b = 0; b < count; ++b) {
            std::vector<float> block = randomValues(std::size_t(c.frames) * channels, 9 + b);
            {
                // Jobs go to the plan until this object leaves its scope, which ends before run().
                const MixPlan::Recording recording(plan);
                voices.block(block.data(), c.frames, b);
            }
            // Has to run while block is alive, because the jobs write through its pointer.
            plan.run();
            expectSameBits(expected[std::size_t(b)], block.data(), "planned", b);
        }
    }
}

TEST(MixPipeline, MixesWholeBlocksAsDoneAtOnceAndHandsThemOnInOrder)
{
    struct Case {
        const char* name;
        int frames;
        int blocks;
    };
    const Case cases[] = {
        {"export blocks", 8800, 23},
        {"blocks shorter than a tail", 1000, 40},
        {"one block", 8800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = atOnce(c.frames, c.blocks, 0);
        Voices voices;
        MixPipeline pipeline(c.frames, channels, tailFrames);
        ASSERT_TRUE(pipeline.ready());
        std::vector<int> handedOn;
        // Set in one callback and read in another that may be on a different thread, hence atomic.
        // Sized up front, as atomics cannot be moved when a vector grows.
        std::vector<std::atomic<bool>> finished(std::size_t(c.blocks));
        const bool ok = pipeline.run(
            c.blocks,
            [&](MixPipeline::Block& block) {
                // The start values must be in place before the jobs are mixed, since those add to
                // them.
                const auto start = randomValues(std::size_t(c.frames) * channels, 9 + block.index);
                std::memcpy(block.values, start.data(), start.size() * sizeof(float));
                block.frames = c.frames;
                voices.block(block.values, c.frames, block.index);
            },
            [&](MixPipeline::Block& block) { finished[std::size_t(block.index)] = true; },
            [&](const MixPipeline::Block& block) {
                handedOn.push_back(block.index);
                EXPECT_TRUE(finished[std::size_t(block.index)]) << "block " << block.index;
                expectSameBits(expected[std::size_t(block.index)], block.values, "pipeline", block.index);
                return true;
            });
        EXPECT_TRUE(ok);
        ASSERT_EQ(handedOn.size(), std::size_t(c.blocks));
        for (int b = 0; b < c.blocks; ++b)
            EXPECT_EQ(handedOn[std::size_t(b)], b);
    }
}

TEST(MixPipeline, StopsAtAFailedHandOn)
{
    Voices voices;
    MixPipeline pipeline(2000, channels, tailFrames);
    ASSERT_TRUE(pipeline.ready());
    int recorded = 0;
    int handedOn = 0;
    const bool ok = pipeline.run(
        100,
        [&](MixPipeline::Block& block) {
            ++recorded;
            std::memset(block.values, 0, std::size_t(2000) * channels * sizeof(float));
            block.frames = 2000;
            voices.block(block.values, 2000, block.index);
        },
        [](MixPipeline::Block&) {},
        [&](const MixPipeline::Block&) { return ++handedOn < 5; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(handedOn, 5);
    // Recording runs ahead by at most the blocks in flight.
    EXPECT_LE(recorded, 5 + MixPipeline::slots);
}

} // namespace
