// The leak checker looks away from fontconfig's loading of its configuration only
// (known_leaks.cpp): a font pattern the program loses is reported like any other leak.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

constexpr std::uintptr_t disguise = 0x5A5A5A5A5A5A5A5Aull;

// A pattern made inside fontconfig, as the program's fonts are; only a disguised copy of its
// address is kept, so the checker finds nothing pointing at it.
[[gnu::noinline]] std::uintptr_t loseAPattern()
{
    return reinterpret_cast<std::uintptr_t>(FcNameParse(reinterpret_cast<const FcChar8*>("Arial-12"))) ^ disguise;
}

} // namespace
#endif

TEST(KnownLeaks, AFontPatternTheProgramLosesIsReported)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the leak checker runs in the sanitizer build";
#else
    const std::uintptr_t lost = loseAPattern();
    testing::internal::CaptureStderr();
    const int leaksFound = __lsan_do_recoverable_leak_check();
    const std::string report = testing::internal::GetCapturedStderr();
    FcPatternDestroy(reinterpret_cast<FcPattern*>(lost ^ disguise));
    EXPECT_NE(leaksFound, 0) << "the lost pattern was not reported:\n" << report;
#endif
}
