#pragma once
// Stands between the WAV export and the song it renders: every call goes to the song
// unchanged, and each rendered chunk moves a progress bar, so the file is exactly the export's.
#include "app/cli/forwarding_source.h"
#include "app/cli/progress_bar.h"

#include <cstdint>

namespace cli {

class ProgressSource final : public ForwardingSource {
public:
    ProgressSource(SoundSource& rendered, ProgressBar& bar) : ForwardingSource(rendered), progress(bar) {}
    ~ProgressSource() = default;

    int render(float* out, int frames, int channels) override;
    int setPosition(int frame) override;

private:
    ProgressBar& progress;
    std::uint64_t rendered = 0;
};

} // namespace cli
