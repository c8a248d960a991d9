// Every committed fuzz input, the seeds and the minimised inputs of faults fixed before, runs
// through its target in every build (plain, and ASan with UBSan): a fault that comes back
// fails here without a fuzzing run.
#include "fuzz/targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Test names and failure messages show the target by its name.
void PrintTo(const FuzzTarget& target, std::ostream* os) { *os << target.name; }

namespace {

class FuzzCorpusTest : public ::testing::TestWithParam<FuzzTarget> {
protected:
    // Runs every file of fuzz/<kind>/<target>/ and returns how many there were.
    int replay(const char* kind)
    {
        const fs::path folder = fs::path(VELOTUNE_FUZZ_DIR) / kind / GetParam().name;
        if (!fs::is_directory(folder))
            return 0;
        int inputs = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ++inputs;
        }
        return inputs;
    }
};

TEST_P(FuzzCorpusTest, CommittedInputsRunCleanly)
{
    EXPECT_GT(replay("corpus"), 0);
    replay("regressions");
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, ::testing::ValuesIn(fuzzTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
