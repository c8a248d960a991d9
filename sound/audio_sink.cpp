/*
 * Defaults for a sink: startOutput reports false, stopOutput does nothing.
 */
#include "sound/audio_sink.h"

bool AudioSink::startOutput() { return false; }
void AudioSink::stopOutput() {}
