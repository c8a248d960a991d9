#pragma once
// The exit statuses of the command-line tools; README.md lists them for users.
namespace cli {

enum ExitStatus : int {
    Success = 0,
    // A file could not be read, written or understood; the message names it.
    Failure = 1,
    // The command line itself was wrong; nothing was read or written.
    UsageError = 2,
    // render: the WAV was written, but at least one sample of the song was not found and its
    // track stayed silent.
    SamplesMissing = 3,
};
// A fatal report (for example a corrupted song file) ends the process with 255.

} // namespace cli
