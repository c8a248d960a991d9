// The sound file loader: the input is read for its header as info and a drop read it, then
// loaded as a sample in each output format the program offers (the way a format change reloads
// every sample), whichever reader it takes (the WAV reader or libsndfile), and the end of what
// was loaded is played at a few speeds. The seeds (make_sound_corpus) hold a short sound in
// every format libsndfile writes.
#include "fuzz/fuzz_host.h"
#include "fuzz/targets.h"
#include "platform/file.h"
#include "sound/sound_file_info.h"

#include <string>

int fuzzSoundFile(const std::uint8_t* data, std::size_t size)
{
    fuzzHost();
    static const std::string path = fuzzFolder() + "sample.snd";
    writeFuzzFile(path, data, size);

    {
        platform::File file;
        SoundFileInfo info;
        std::string reason;
        if (file.openRead(path.c_str()))
            readSoundFileInfo(file, path.c_str(), info, reason);
    }
    loadInEveryFormat(path);
    return 0;
}
