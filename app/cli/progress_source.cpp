/*
 * Forwards rendering to the song and counts the frames asked for, which drive the progress bar; a
 * seek restarts the count at the new position.
 */
#include "app/cli/progress_source.h"

namespace cli {

int ProgressSource::render(float* out, int frames, int channels)
{
    const int result = song.render(out, frames, channels);
    rendered += static_cast<std::uint64_t>(frames);
    const int total = song.getLength();
    progress.update(rendered, total > 0 ? static_cast<std::uint64_t>(total) : 0);
    return result;
}

int ProgressSource::setPosition(int frame)
{
    rendered = static_cast<std::uint64_t>(frame > 0 ? frame : 0);
    return song.setPosition(frame);
}

} // namespace cli
