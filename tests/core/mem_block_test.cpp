/*
 * Exercises a block's resize, copy and zero operations and what is left of it when memory runs
 * out. The blocks get their memory through MemBlock::reallocate, a static hook that the fixture
 * can swap for one that fails and puts back after each test. Reports raised by a failure are read
 * from the headless host's list of message boxes.
 */
#include "core/mem_block.h"
#include "support/headless_test.h"

#include <cstring>

namespace {
class MemBlockTest : public HeadlessTest {
protected:
    // The hook is shared by the whole process, so a failing one left in place would reach the
    // tests that run later.
    void TearDown() override { MemBlock::reallocate = original; }
    void failAllocations()
    {
        MemBlock::reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    }
    MemBlock::Reallocate original = MemBlock::reallocate;
};
} // namespace

TEST_F(MemBlockTest, ResizeAllocatesWholeGranulesAboveTheSize)
{
    // With a granule of 64 the capacity is (size / 64 + 1) * 64: 100 gives 128, while an exact
    // multiple takes one granule more, so 128 gives 192 and 0 gives 64.
    struct Case {
        std::uint32_t size, capacity;
    } cases[] = {{100, 128}, {128, 192}, {0, 64}, {63, 64}, {64, 128}};
    for (const Case& c : cases) {
        MemBlock block(64);
        EXPECT_EQ(block.resize(c.size), c.size);
        EXPECT_EQ(block.size(), c.size);
        EXPECT_EQ(block.capacity(), c.capacity) << "size " << c.size;
        EXPECT_NE(block.data(), nullptr);
    }
}

TEST_F(MemBlockTest, ResizeKeepsContents)
{
    MemBlock block(16);
    block.resize(10);
    std::memcpy(block.data(), "0123456789", 10);
    block.resize(1000);
    EXPECT_EQ(std::memcmp(block.data(), "0123456789", 10), 0);
    block.resize(4);
    EXPECT_EQ(std::memcmp(block.data(), "0123", 4), 0);
}

TEST_F(MemBlockTest, FailedAllocationLeavesBlockEmptyWithOneReport)
{
    MemBlock block(64);
    block.resize(10);
    // The block already holds 64 bytes here, so the checks below cover giving up the old memory as
    // well as not getting the new.
    failAllocations();
    EXPECT_EQ(block.resize(500), 0u);
    EXPECT_EQ(block.capacity(), 0u);
    EXPECT_EQ(block.size(), 0u);
    EXPECT_EQ(block.data(), nullptr);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, " .: 0() - Sorry, not enough memory to perform the operation");
    EXPECT_EQ(host.boxes[0].caption, "error");

    // The owner's next resize tries again.
    MemBlock::reallocate = original;
    EXPECT_EQ(block.resize(500), 500u);
    EXPECT_EQ(block.capacity(), 512u);
}

TEST_F(MemBlockTest, SizeWhoseGranulesOverflowFailsCleanly)
{
    MemBlock block(1024);
    // The next multiple of 1024 above 0xFFFFFFF0 is 2^32, which a 32-bit capacity cannot hold.
    EXPECT_EQ(block.resize(0xFFFFFFF0u), 0u);
    EXPECT_EQ(block.capacity(), 0u);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(MemBlockTest, CopyFromCopiesTheSmallerCapacity)
{
    MemBlock a(16), b(16);
    a.resize(20); // 32 bytes
    b.resize(4);  // 16 bytes
    std::memset(a.data(), 7, a.capacity());
    b.zero();
    b.copyFrom(a);
    EXPECT_EQ(b.as<unsigned char>()[15], 7);
    // Now the destination is the larger block: bytes 0 to 15 arrive and byte 16 keeps its zero.
    a.zero();
    a.copyFrom(b);
    EXPECT_EQ(a.as<unsigned char>()[15], 7);
    EXPECT_EQ(a.as<unsigned char>()[16], 0);
}
