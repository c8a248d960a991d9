#pragma once
// The dense song as an Impulse Tracker module, for the peer renderer: one 16-bit sample per
// track (no instruments), one channel per track, one pattern row per step (speed 6 at tempo
// 150: 0.1 s per row), one order per playlist position. A note is C-5 plus its semitone offset
// on the track's sample, whose C-5 rate is the track's base rate; linear slides.
#include "bench/dense_song.h"

#include <string>

std::string impulseTrackerModule(const DenseSong& song);
