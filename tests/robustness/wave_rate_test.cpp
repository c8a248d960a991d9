// A WAV file's rate decides how many frames its data become: below 1000 frames per second a
// file of kilobytes would become gigabytes, so such rates are refused with a message.
#include "sound/sound_test.h"
#include "sound/wave_sample.h"

#include <string>

TEST_F(SoundTest, SampleRatesBelow1000AreRefused)
{
    AudioFormat format{44100, 32, 1};
    WaveSample sample;
    sample.setFormat(&format);
    const std::string data(2000, '\x80');
    struct Case {
        std::uint32_t rate;
        const char* report; // null: loads
        std::int32_t frames;
    } cases[] = {
        {0, "Sample rate 0: Can't read WAV file.", 0},
        {1, "Sample rate too low: Can't read WAV file.", 0},
        {999, "Sample rate too low: Can't read WAV file.", 0},
        {1000, nullptr, 88200},
        {8000, nullptr, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        host.boxes.clear();
        sample.load(writeFile("rate.wav", wavFile(1, c.rate, 8, data)).c_str());
        EXPECT_EQ(sample.frameCount(), c.frames);
        if (c.report) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_NE(host.boxes[0].text.find(c.report), std::string::npos) << host.boxes[0].text;
        } else {
            EXPECT_TRUE(host.boxes.empty());
        }
    }
}
