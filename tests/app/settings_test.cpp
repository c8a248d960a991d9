// The settings file: what each value takes when read, what a file that is not one of settings
// gives, and writing it back completely.
#include "app/composer/settings.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// lastSong is filled in before reading, so a case can tell a path that was refused (this one is
// still there) from one that was taken, such as the empty LastSong, which clears it.
Settings read(const TempFolder& folder, const std::string& content, SettingsFile* result = nullptr)
{
    Settings s;
    s.lastSong.assign("/songs/zzzDemo.vlu");
    std::string problem;
    const SettingsFile got = readSettings(folder.write("settings", content).c_str(), s, problem);
    if (result)
        *result = got;
    return s;
}

} // namespace

// Later tests lean on these values: a refused rate is seen as 44100, a refused length as 200 and a
// refused skin as Default.
TEST(Settings, WithoutAFileEveryValueIsItsDefault)
{
    TempFolder folder;
    Settings s;
    std::string problem;
    EXPECT_EQ(readSettings(folder.path("none").c_str(), s, problem), SettingsFile::Missing);
    EXPECT_EQ(s.rate, 44100);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.interpolation, 0);
    EXPECT_FALSE(s.liveact);
    EXPECT_EQ(s.bufferMs, 200);
    EXPECT_TRUE(s.releaseWaveOut);
    EXPECT_STREQ(s.skin.str(), "Default");
}

// Values out of range are not all handled alike. BuffLength is moved to the nearer limit, 10
// giving 30 and 100000 giving 600, but 12ms and the overflowing 99999999999 give the default 200.
// WindowScale=9 gives 0, not the nearest scale.
TEST(Settings, EachValueIsCheckedWhenRead)
{
    TempFolder folder;
    struct Case {
        const char* line;
        // A plain function pointer: the lambdas below convert to it only because they capture
        // nothing.
        void (*check)(const Settings&);
    } cases[] = {
        {"SmpFreq=22050", [](const Settings& s) { EXPECT_EQ(s.rate, 22050); }},
        {"SmpFreq=11025", [](const Settings& s) { EXPECT_EQ(s.rate, 11025); }},
        // A rate the output does not offer.
        {"SmpFreq=48000", [](const Settings& s) { EXPECT_EQ(s.rate, 44100); }},
        {"SmpFreq=fast", [](const Settings& s) { EXPECT_EQ(s.rate, 44100); }},
        {"Stereo=5", [](const Settings& s) { EXPECT_EQ(s.channels, 2); }},
        {"Stereo=0", [](const Settings& s) { EXPECT_EQ(s.channels, 1); }},
        {"Interpolation=7", [](const Settings& s) { EXPECT_EQ(s.interpolation, 1); }},
        {"Liveact=-1", [](const Settings& s) { EXPECT_TRUE(s.liveact); }},
        {"BuffLength=10", [](const Settings& s) { EXPECT_EQ(s.bufferMs, 30); }},
        {"BuffLength=100000", [](const Settings& s) { EXPECT_EQ(s.bufferMs, 600); }},
        {"BuffLength=250", [](const Settings& s) { EXPECT_EQ(s.bufferMs, 250); }},
        {"BuffLength=99999999999", [](const Settings& s) { EXPECT_EQ(s.bufferMs, 200); }},
        {"BuffLength=12ms", [](const Settings& s) { EXPECT_EQ(s.bufferMs, 200); }},
        {"ReleaseWaveOut=0", [](const Settings& s) { EXPECT_FALSE(s.releaseWaveOut); }},
        {"ReleaseWaveOut=3", [](const Settings& s) { EXPECT_TRUE(s.releaseWaveOut); }},
        {"LastSong=/home/u/Documents/Velotune/a b.vlu",
         [](const Settings& s) { EXPECT_STREQ(s.lastSong.str(), "/home/u/Documents/Velotune/a b.vlu"); }},
        // No song: a new one at the next start.
        {"LastSong=", [](const Settings& s) { EXPECT_STREQ(s.lastSong.str(), ""); }},
        {"LastSong=relative.vlu", [](const Settings& s) { EXPECT_STREQ(s.lastSong.str(), "/songs/zzzDemo.vlu"); }},
        {"LastSong=/bad\x01name.vlu", [](const Settings& s) { EXPECT_STREQ(s.lastSong.str(), "/songs/zzzDemo.vlu"); }},
        {"LastSong=/bad\xC3name.vlu", [](const Settings& s) { EXPECT_STREQ(s.lastSong.str(), "/songs/zzzDemo.vlu"); }},
        {"SamplesDir=/samples", [](const Settings& s) { EXPECT_STREQ(s.samplesDir.str(), "/samples"); }},
        {"SamplesDir=", [](const Settings& s) { EXPECT_STREQ(s.samplesDir.str(), ""); }},
        {"Skin=Dark", [](const Settings& s) { EXPECT_STREQ(s.skin.str(), "Dark"); }},
        {"Skin=../../elsewhere", [](const Settings& s) { EXPECT_STREQ(s.skin.str(), "Default"); }},
        {"Skin=..", [](const Settings& s) { EXPECT_STREQ(s.skin.str(), "Default"); }},
        {"Skin=", [](const Settings& s) { EXPECT_STREQ(s.skin.str(), "Default"); }},
        {"Skin=ThirtyTwoCharactersAreTooManyXYZ", [](const Settings& s) { EXPECT_STREQ(s.skin.str(), "Default"); }},
        {"Skin=ThirtyOneCharactersAreJustRight", [](const Settings& s) {
             // This name has 31 characters and is taken, while the one above has 32 and gives
             // Default, so the limit lies between them.
             EXPECT_STREQ(s.skin.str(), "ThirtyOneCharactersAreJustRight");
         }},
        {"Unknown=1", [](const Settings& s) { EXPECT_EQ(s.rate, 44100); }},
        {"WindowScale=3", [](const Settings& s) { EXPECT_EQ(s.windowScale, 3); }},
        {"WindowScale=9", [](const Settings& s) { EXPECT_EQ(s.windowScale, 0); }},
        {"WindowScale=0", [](const Settings& s) { EXPECT_EQ(s.windowScale, 0); }},
        {"WindowWidth=300\nWindowHeight=400", [](const Settings& s) {
             EXPECT_EQ(s.windowWidth, 300);
             EXPECT_EQ(s.windowHeight, 400);
         }},
        // A size is both sides or none.
        {"WindowWidth=300", [](const Settings& s) { EXPECT_EQ(s.windowWidth, 0); }},
        {"WindowWidth=300\nWindowHeight=100", [](const Settings& s) {
             // A width of 300 is accepted with a height of 400, but a height of 100 is refused and
             // takes the width down with it.
             EXPECT_EQ(s.windowWidth, 0);
             EXPECT_EQ(s.windowHeight, 0);
         }},
        {"WindowWidth=5000\nWindowHeight=400", [](const Settings& s) { EXPECT_EQ(s.windowHeight, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SettingsFile result = SettingsFile::Missing;
        // The comment line in front must be skipped and the carriage return at the end dropped. If
        // it were kept, 22050 would end in a stray character, as 12ms does.
        const Settings s = read(folder, std::string("# a comment\n") + c.line + "\r\n", &result);
        // A refused value or an unknown name does not spoil the file, unlike the contents in the
        // next test.
        EXPECT_EQ(result, SettingsFile::Read);
        c.check(s);
    }
}

TEST(Settings, AFileThatIsNotOneOfSettingsGivesEveryDefault)
{
    TempFolder folder;
    // In three of these a valid rate of 22050 comes first, yet it must not be taken: one bad line
    // rejects the whole file. The length 15 counts 13 characters, the zero byte and the newline;
    // without it the string would stop at the zero byte and be an ordinary setting.
    for (const std::string& content : {std::string("SmpFreq=22050\nthis is not a setting\n"),
                                      std::string("SmpFreq=22050\n=5\n"), std::string("SmpFreq=22050\0\n", 15),
                                      std::string("\x89PNG\r\n\x1a\n")}) {
        SettingsFile result = SettingsFile::Read;
        const Settings s = read(folder, content, &result);
        EXPECT_EQ(result, SettingsFile::Unusable);
        EXPECT_EQ(s.rate, 44100);
        // This is the path read() put there, not a built-in default: an unusable file leaves
        // lastSong as the caller had it.
        EXPECT_STREQ(s.lastSong.str(), "/songs/zzzDemo.vlu");
    }
}

TEST(Settings, WhatIsWrittenReadsBackTheSame)
{
    TempFolder folder;
    Settings s;
    s.installDir.assign("/usr/share/velotune");
    // The sound values, liveact and the skin differ from the defaults in the first test, so a line
    // that is written but not read back shows up in the comparison at the end.
    s.rate = 22050;
    s.channels = 2;
    s.interpolation = 1;
    s.liveact = true;
    s.bufferMs = 600;
    s.releaseWaveOut = false;
    // A path of 205 characters, to see that a long one survives whole.
    s.lastSong.assign(("/" + std::string(200, 's') + ".vlu").c_str());
    s.lastSample.assign("/samples/Kick1.wav");
    s.samplesDir.assign("/samples");
    s.skin.assign("Dark");
    s.windowScale = 3;
    s.windowWidth = 300;
    s.windowHeight = 420;
    std::string reason;
    // The folder is made as it is needed.
    const std::string file = folder.path("config/velotune/settings");
    ASSERT_TRUE(writeSettings(file.c_str(), s, reason)) << reason;
    EXPECT_NE(folder.read("config/velotune/settings").find("Stereo=1\n"), std::string::npos);
    EXPECT_NE(folder.read("config/velotune/settings").find("WindowScale=3\nWindowWidth=300\nWindowHeight=420\n"),
              std::string::npos);
    Settings back;
    std::string problem;
    ASSERT_EQ(readSettings(file.c_str(), back, problem), SettingsFile::Read) << problem;
    // Compared as text, which covers what settingsText writes; a value it left out would pass
    // unnoticed here.
    EXPECT_EQ(settingsText(back), settingsText(s));
}

TEST(Settings, APathThatIsNotTextIsLeftOutRatherThanBreakingTheFile)
{
    Settings s;
    // Written as it is, the path would put lines.vlu on a line of its own without an equals sign,
    // and readSettings would then call the whole file Unusable.
    s.lastSong.assign("/songs/two\nlines.vlu");
    const std::string text = settingsText(s);
    EXPECT_EQ(text.find("LastSong="), std::string::npos);
    EXPECT_EQ(text.find("two"), std::string::npos);
}

TEST(Settings, AFolderThatCannotBeMadeIsReported)
{
    TempFolder folder;
    // Where the folder should be, there is a file.
    folder.write("config", "not a folder");
    Settings s;
    std::string reason;
    EXPECT_FALSE(writeSettings(folder.path("config/velotune/settings").c_str(), s, reason));
    EXPECT_NE(reason.find(folder.path("config")), std::string::npos) << reason;
    // The file in the way is neither removed nor overwritten to make room for the folder.
    EXPECT_EQ(folder.read("config"), "not a folder");
}
