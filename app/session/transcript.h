#pragma once
// What the composer did, one line each on standard output, for tests and benchmarks that drive
// the real program (a scripted session, a window under a virtual display): titles, boxes and
// their answers, songs loaded and saved, playback, requests from a second start, paints.
// Off unless VELOTUNE_TRANSCRIPT=1 (a scripted session turns it on); a user never sees it.
class Transcript {
public:
    bool on = false;
    // printf-style; the line is written and flushed at once.
    void say(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};

Transcript& transcript();
