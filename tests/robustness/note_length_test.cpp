// A note whose length is negative (any NoteCell may hold one) is silent, also when it began
// blocks ago: its end was computed as start + length in int, which overflowed (found by the
// song_reader fuzz target before song files had their note lengths clamped).
#include "sound/instrument.h"
#include "sound/sound_test.h"

#include <climits>
#include <vector>

TEST_F(SoundTest, ANegativeNoteLengthIsSilentInEveryBlock)
{
    AudioFormat format{44100, 32, 1};
    Instrument instrument;
    instrument.setFormat(&format);
    instrument.sample().load(writeFile("one.wav", wavFile(1, 44100, 32, float32(std::vector<float>(9000, 0.5f)))).c_str());
    ASSERT_EQ(instrument.sample().frameCount(), 9000);
    instrument.setStepRate(16.0f * 150.0f / 4.0f);
    std::vector<float> out(2048, 0.0f);
    instrument.render(out.data(), 2048, 1); // sizes the tail

    for (std::int32_t length : {-256, INT_MIN}) {
        SCOPED_TRACE(length);
        instrument.reset();
        for (int block = 0; block < 3; ++block) {
            std::fill(out.begin(), out.end(), 0.0f);
            instrument.beginBlock(out.data(), 2048, 1);
            if (block == 0)
                instrument.noteOn(0, {1.0f, 1.0f, length});
            EXPECT_EQ(instrument.endBlock(), 0);
            EXPECT_EQ(out, std::vector<float>(2048, 0.0f));
        }
    }
}
