#pragma once
// The exit statuses of the command-line tools; README.md lists them for users.
namespace cli {

enum ExitStatus : int {
    Success = 0,
    // A file could not be read, written or understood, or standard output could not take what
    // was printed; the message names it and the system's reason.
    Failure = 1,
    // The command line itself was wrong; nothing was read or written.
    UsageError = 2,
    // render: the WAV was written, but at least one sample of the song was not found or could
    // not be played (not a readable sound file, not loaded for lack of memory); its track stayed
    // silent.
    SamplesMissing = 3,
    // render, play, info: the song file is damaged; what could be read of it was rendered,
    // played or shown, and the warning says where the damage starts.
    SongDamaged = 4,
};
// A fatal report ends the process with 255; a signal that stops render or build ends it as
// the signal does (128 + the signal's number for the shell).

} // namespace cli
