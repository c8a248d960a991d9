#include "platform/file.h"
#include "support/headless_test.h"
#include "support/file_size_limit.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class FileTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() / ("velotune-file-" + std::to_string(getpid()));
        fs::create_directories(dir);
        target = dir / "song.vlu";
        std::ofstream(target) << "old content";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string contents() const
    {
        std::ifstream in(target);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t filesInDir() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
    fs::path target;
};

} // namespace

TEST_F(FileTest, CommittedWriteReplacesTheFileAndLeavesNothingElse)
{
    platform::File file;
    ASSERT_TRUE(file.create(target.c_str()));
    EXPECT_EQ(contents(), "old content"); // nothing changes before the commit
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FileTest, AbandonedWriteLeavesTheOldFile)
{
    {
        platform::File file;
        ASSERT_TRUE(file.create(target.c_str()));
        ASSERT_TRUE(file.write("half", 4));
    }
    EXPECT_EQ(contents(), "old content");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FileTest, FullDiskFailsTheCommitAndKeepsTheOldFile)
{
    const std::string big(4096, 'x');
    platform::File file;
    ASSERT_TRUE(file.create(target.c_str()));
    {
        FileSizeLimit full(1000);
        EXPECT_FALSE(file.write(big.data(), big.size()));
    }
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(contents(), "old content");
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FileTest, DeviceIsWrittenDirectlyAndAFullOneFails)
{
    platform::File file;
    ASSERT_TRUE(file.create("/dev/full"));
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.commit());
}

TEST_F(FileTest, MissingFolderCannotBeCreated)
{
    platform::File file;
    EXPECT_FALSE(file.create((dir / "no-such-folder" / "a.wav").c_str()));
}

TEST_F(FileTest, ReadingRefusesAnythingButRegularFiles)
{
    platform::File file;
    EXPECT_TRUE(file.openRead(target.c_str()));
    char buffer[32] = {};
    EXPECT_EQ(file.read(buffer, sizeof buffer), 11u);
    EXPECT_EQ(file.size(), 11u);
    EXPECT_FALSE(file.openRead(dir.c_str()));
    EXPECT_FALSE(file.openRead("/dev/zero"));
}
