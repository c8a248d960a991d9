#pragma once
// Stands between the WAV export and the song it renders: every call goes to the song
// unchanged, and each rendered chunk moves a progress bar, so the file is exactly the export's.
#include "app/cli/progress_bar.h"
#include "sound/sound_source.h"

#include <cstdint>

namespace cli {

class ProgressSource final : public SoundSource {
public:
    ProgressSource(SoundSource& rendered, ProgressBar& bar) : song(rendered), progress(bar) {}
    ~ProgressSource() = default;

    bool setFormat(AudioFormat* format) override { return song.setFormat(format); }
    AudioFormat* getFormat() override { return song.getFormat(); }
    int mix(float* out, int frames, int channels) override { return song.mix(out, frames, channels); }
    int render(float* out, int frames, int channels) override;
    void prepare(int ms) override { song.prepare(ms); }
    int getLength() override { return song.getLength(); }
    int setPosition(int frame) override;
    int getPosition() override { return song.getPosition(); }
    bool setState(std::uint32_t state) override { return song.setState(state); }
    std::uint32_t getState() override { return song.getState(); }
    float getVolume() override { return song.getVolume(); }
    void setVolume(float volume) override { song.setVolume(volume); }
    float getSpeed() override { return song.getSpeed(); }
    void setSpeed(float speed) override { song.setSpeed(speed); }

private:
    SoundSource& song;
    ProgressBar& progress;
    std::uint64_t rendered = 0;
};

} // namespace cli
