/*
 * Compares a drawn surface with a stored PNG and explains a mismatch through files and a message.
 * matchesGolden() either rewrites the stored image and stops there, or loads it and counts
 * differing pixels. Only a failed comparison goes on to write the drawn picture and the difference
 * image, whose paths end up in the assertion's text.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path outputFolder()
{
    const char* folder = std::getenv("VELOTUNE_TEST_OUTPUT");
    // A variable set to nothing counts as unset.
    return folder && *folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

platform::Colour faded(platform::Colour c)
{
    // Moves each channel three quarters of the way to white, so that red stands out: 0 becomes
    // 191, 100 becomes 216, 255 stays. The sum is done in int and cannot pass 255.
    auto toWhite = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * 3 / 4); };
    return platform::rgb(toWhite(platform::redOf(c)), toWhite(platform::greenOf(c)), toWhite(platform::blueOf(c)));
}

// The golden image faded, with every pixel that differs (or lies outside either image) red.
void writeDifference(const platform::Surface& drawn, const platform::Surface& golden, const std::string& path)
{
    // Large enough for both pictures, so the strip that only one of them covers is shown as well.
    const std::int32_t w = std::max(drawn.width(), golden.width());
    const std::int32_t h = std::max(drawn.height(), golden.height());
    platform::Surface diff;
    if (!diff.create(w, h))
        return;
    diff.flush();
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // `same` reads pixels only after this check, so neither surface is asked for one
            // outside its bounds.
            const bool inBoth = drawn.bounds().contains(x, y) && golden.bounds().contains(x, y);
            const bool same = inBoth && drawn.pixel(x, y) == golden.pixel(x, y);
            diff.row(y)[x] = platform::Surface::word(same ? faded(golden.pixel(x, y)) : platform::rgb(255, 0, 0));
        }
    }
    diff.changed(diff.bounds());
    diff.writePng(path.c_str());
}

} // namespace

::testing::AssertionResult matchesGolden(const platform::Surface& drawn, const std::string& goldenPath)
{
    const char* update = std::getenv("VELOTUNE_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites; "0" or an empty value still compares.
    if (update && std::string(update) == "1") {
        if (!drawn.writePng(goldenPath.c_str()))
            return ::testing::AssertionFailure() << "cannot write the golden image " << goldenPath;
        return ::testing::AssertionSuccess() << "golden image " << goldenPath << " rewritten";
    }
    platform::Surface golden;
    if (!golden.readPng(goldenPath.c_str()))
        return ::testing::AssertionFailure() << "no golden image " << goldenPath;

    std::int64_t differ = 0;
    std::string first;
    // Pictures of different sizes skip the count and go straight to the failure, which then
    // reports both sizes instead of a number of pixels.
    if (drawn.bounds() == golden.bounds()) {
        for (std::int32_t y = 0; y < drawn.height(); ++y) {
            for (std::int32_t x = 0; x < drawn.width(); ++x) {
                // `differ++` runs only for a differing pixel, and `first` is set when the count
                // was still 0: the topmost row's leftmost difference.
                if (drawn.pixel(x, y) != golden.pixel(x, y) && differ++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        }
        if (differ == 0)
            return ::testing::AssertionSuccess();
    }
    const std::string name = std::filesystem::path(goldenPath).stem().string();
    const std::filesystem::path folder = outputFolder();
    const std::string actual = (folder / (name + "-actual.png")).string();
    const std::string difference = (folder / (name + "-diff.png")).string();
    drawn.writePng(actual.c_str());
    writeDifference(drawn, golden, difference);
    auto failure = ::testing::AssertionFailure();
    if (drawn.bounds() != golden.bounds())
        failure << "the picture is " << drawn.width() << "x" << drawn.height() << ", the golden image " << goldenPath
                << " " << golden.width() << "x" << golden.height();
    else
        failure << differ << " pixels differ from the golden image " << goldenPath << ", the first at " << first;
    return failure << "; the picture drawn is " << actual << ", the differences in " << difference;
}
