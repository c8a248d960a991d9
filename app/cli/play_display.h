#pragma once
// What velotune play shows: a line on the terminal, redrawn as each buffer is played, with the
// position, the peak levels of the last buffer and its render load (render time against the
// buffer length); and a summary at the end. The line is drawn only when stderr is a terminal,
// so that logs and pipes get only the summary.
#include <cstdint>
#include <string>

namespace cli {

struct PlayMeters {
    double seconds = 0.0;      // played so far
    double totalSeconds = 0.0; // to be played
    float left = 0.0f;         // peaks, 1.0 = full scale
    float right = 0.0f;
    float load = 0.0f;         // 1.0 = rendering took as long as a buffer plays
    bool clipped = false;
};

class PlayDisplay {
public:
    PlayDisplay();
    ~PlayDisplay() { finish(); }
    PlayDisplay(const PlayDisplay&) = delete;
    PlayDisplay& operator=(const PlayDisplay&) = delete;

    void update(const PlayMeters& meters);
    // Ends the line; the summary and later messages start on a line of their own.
    void finish();
    // "Played 0:03.0 of 0:19.2; highest peaks L 0.91 R 0.91; render load up to 1.8 %".
    std::string summary() const;

    // "  0:03.2 / 0:19.2  L [#########---]  R [#########---]  load   1.3 %" (and "  CLIP").
    static std::string line(const PlayMeters& meters);

private:
    bool shown;
    PlayMeters last;
    float highestLeft = 0.0f;
    float highestRight = 0.0f;
    float highestLoad = 0.0f;
};

} // namespace cli
