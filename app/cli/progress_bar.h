#pragma once
// A one-line progress bar on stderr, drawn only when stderr is a terminal, so that logs and
// pipes get nothing but the messages, and never when the user asked for quiet.
#include <cstdint>

namespace cli {

class ProgressBar {
public:
    ProgressBar(const char* label, bool quiet);
    ~ProgressBar() { finish(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::uint64_t done, std::uint64_t total);
    // Ends the bar's line; later messages start on a line of their own (as they do when a
    // message or a signal comes while the bar is drawn).
    void finish();

private:
    const char* label;
    bool shown;
    int lastPercent = -1;
};

} // namespace cli
