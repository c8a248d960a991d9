/*
 * Lets libsndfile work on a platform::File: open passes static callbacks and this object as their
 * self pointer, and each callback casts it back to reach the target and the shared position. The
 * object has to outlive the handle, which its destructor closes.
 */
#include "sound/sound_file_io.h"

#include <cstdio>

SNDFILE* SoundFileIo::open(int mode, SF_INFO& info)
{
    close();
    static SF_VIRTUAL_IO io = {&SoundFileIo::length, &SoundFileIo::seek, &SoundFileIo::read,
                               &SoundFileIo::write, &SoundFileIo::tell};
    // Set before sf_open_virtual, which already calls the callbacks while it opens the file.
    writing = mode != SFM_READ;
    position = 0;
    written = 0;
    if (!target.seek(0))
        return nullptr;
    sound = sf_open_virtual(&io, mode, &info, this);
    return sound;
}

bool SoundFileIo::close()
{
    if (!sound)
        return true;
    // Read before sf_close, which frees the handle and the error with it.
    const int error = sf_error(sound);
    const bool closed = sf_close(sound) == 0;
    sound = nullptr;
    return error == SF_ERR_NO_ERROR && closed;
}

// With no handle, sf_strerror gives the reason of the last failed open.
const char* SoundFileIo::lastError() const { return sf_strerror(sound); }

sf_count_t SoundFileIo::length(void* self)
{
    auto& io = *static_cast<SoundFileIo*>(self);
    return static_cast<sf_count_t>(io.writing ? io.written : io.target.size());
}

sf_count_t SoundFileIo::seek(sf_count_t offset, int whence, void* self)
{
    auto& io = *static_cast<SoundFileIo*>(self);
    const auto size = static_cast<sf_count_t>(io.writing ? io.written : io.target.size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to = static_cast<sf_count_t>(io.position) + offset;
    else if (whence == SEEK_END)
        to = size + offset;
    // A negative target is refused before the cast, which would make it huge. From the end of 100
    // bytes, -8 leads to 92.
    if (to < 0 || !io.target.seek(static_cast<std::uint64_t>(to)))
        return -1;
    io.position = static_cast<std::uint64_t>(to);
    return to;
}

sf_count_t SoundFileIo::read(void* buffer, sf_count_t count, void* self)
{
    auto& io = *static_cast<SoundFileIo*>(self);
    if (count <= 0)
        return 0;
    const std::size_t got = io.target.read(buffer, static_cast<std::size_t>(count));
    io.position += got;
    return static_cast<sf_count_t>(got);
}

sf_count_t SoundFileIo::write(const void* buffer, sf_count_t count, void* self)
{
    auto& io = *static_cast<SoundFileIo*>(self);
    if (count <= 0)
        return 0;
    if (!io.target.write(buffer, static_cast<std::size_t>(count)))
        return 0;
    io.position += static_cast<std::uint64_t>(count);
    // Rewriting earlier bytes does not shrink the file: after 1000 bytes, 44 rewritten at the
    // start leave written at 1000.
    if (io.position > io.written)
        io.written = io.position;
    return count;
}

sf_count_t SoundFileIo::tell(void* self) { return static_cast<sf_count_t>(static_cast<SoundFileIo*>(self)->position); }
