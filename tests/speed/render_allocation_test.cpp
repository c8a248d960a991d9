// After its first block, rendering takes no memory: played live block by block, and through
// the export's pipeline with its two threads. Counted at the two ways memory is taken: the
// growable blocks' allocator and operator new (replaced in this test program to count).
#include "bench/dense_song.h"
#include "core/mem_block.h"
#include "song/headless_song_host.h"
#include "sound/mix_pipeline.h"
#include "speed_test.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

namespace {

std::atomic<int> allocations{0};
std::atomic<bool> counting{false};
MemBlock::Reallocate plainReallocate = nullptr;

void* countingReallocate(void* memory, std::size_t bytes)
{
    if (counting)
        ++allocations;
    return plainReallocate(memory, bytes);
}

// Counts what is taken while it lives.
class AllocationCount {
public:
    AllocationCount()
    {
        plainReallocate = MemBlock::reallocate;
        MemBlock::reallocate = countingReallocate;
        allocations = 0;
        counting = true;
    }
    ~AllocationCount()
    {
        counting = false;
        MemBlock::reallocate = plainReallocate;
    }
    int taken() const { return allocations; }
};

class RenderAllocationTest : public SpeedTest, public ::testing::WithParamInterface<Interpolation> {
protected:
    void SetUp() override
    {
        SpeedTest::SetUp();
        const DenseSong dense = makeDenseSong(2);
        std::vector<std::string> samples;
        for (int t = 0; t < DenseSong::tracks; ++t)
            samples.push_back(writeFile("t" + std::to_string(t) + ".wav",
                                        waveFileBytes(dense.samples[std::size_t(t)], DenseSong::sampleRate)));
        host = std::make_unique<HeadlessSongHost>(dir.c_str());
        host->engine().setOutputFormat(DenseSong::sampleRate, 2);
        host->engine().applyInterpolation(GetParam());
        buildDenseSong(host->engine(), dense, samples);
        host->engine().stopPlayback();
        host->engine().song().start();
    }

    std::unique_ptr<HeadlessSongHost> host;
};

TEST_P(RenderAllocationTest, LiveBlocksTakeNoMemoryAfterTheFirst)
{
    std::vector<float> out(1024 * 2);
    Song& song = host->engine().song();
    song.render(out.data(), 1024, 2);
    AllocationCount count;
    for (int block = 0; block < 300; ++block)
        song.render(out.data(), 1024, 2);
    EXPECT_EQ(count.taken(), 0);
}

TEST_P(RenderAllocationTest, ExportBlocksTakeNoMemoryAfterTheFirst)
{
    Song& song = host->engine().song();
    MixPipeline pipeline(8800, 2, 1323);
    ASSERT_TRUE(pipeline.ready());
    std::optional<AllocationCount> count;
    const bool ok = pipeline.run(
        41,
        [&](MixPipeline::Block& block) {
            // Counted from the second block on, on both mixing threads.
            if (block.index == 1)
                count.emplace();
            block.frames = 8800;
            song.render(block.values, 8800, 2);
        },
        [](MixPipeline::Block&) {}, [](const MixPipeline::Block&) { return true; });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->taken(), 0);
}

INSTANTIATE_TEST_SUITE_P(Interpolation, RenderAllocationTest, ::testing::Values(Interpolation::None, Interpolation::Linear),
                         [](const auto& info) { return info.param == Interpolation::Linear ? "Linear" : "None"; });

} // namespace

// operator new, counted (the rest of the program's allocations go through it or MemBlock). All
// the plain forms are replaced together, malloc and free underneath, so that every new meets
// its delete (also under AddressSanitizer).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {

void* counted(std::size_t bytes) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc(bytes ? bytes : 1);
}

} // namespace

void* operator new(std::size_t bytes)
{
    if (void* p = counted(bytes))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes)
{
    if (void* p = counted(bytes))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return counted(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return counted(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
