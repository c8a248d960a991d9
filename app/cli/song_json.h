#pragma once
// The JSON form of a song: everything a song file holds, readable as text, and complete
// enough to build the same song file again (velotune info --json, velotune build).
//
//   {"tempo": 120.0, "masterVolume": 0.7, "stepsPerPattern": 16, "beatsPerPattern": 4,
//    "loop": {"begin": 0, "end": 3}, "view": 0,
//    "playlistEditor": {"selectedRow": 0, "firstColumn": 0, "firstRow": 0}, "patternEditor": {...},
//    "tracks": [{"track": 0, "name": "Kick", "sample": "Kick1.wav", "volume": 0.7,
//                "mute": true, "pan": -0.5}, ...],
//    "patterns": [{"pattern": 0, "name": "Beat",
//                  "notes": [{"track": 0, "step": 0, "pitch": 1.0, "volume": 1.0, "length": 512}]}],
//    "playlist": [{"position": 0, "patterns": [0, 2]}]}
//
// Real numbers are the song's 32-bit floats. A sample path is as the song file stores it:
// relative to the song file's folder (or to the samples folder), or absolute; "" for none.
// Pitch is a playback-rate ratio (1.0 the sample's own pitch), note length in 1/256 step
// (0 the whole sample). Tracks and patterns with nothing in them, and playlist positions
// without patterns, are left out. When reading, whatever is left out has the value of an empty
// new song (tempo 150, master volume 0.7, 16 steps, 4 beats, track volume 0.7; a note of pitch
// 1.0, volume 1.0, length 0; no loop end; a track not muted, not soloed, pan 0.0 in the
// centre, which the JSON of a song leaves out too); what info --json adds for reading only is ignored
// ("durationSeconds": the length of the song's render in the output format, to the
// millisecond; a track's "resolved": where its sample was found; its "sampleFormat": rate,
// channels, bits and frames from the sample's header), and any other key is an error. Values must lie where the
// composer's controls can set them (tempo 1 ... 309 BPM, volumes 0 ... 1, pan -1 ... 1, note volume
// 0 ... 1.2, pitch 1/16 ... 15.1, note length up to 64 steps), as a song file keeps them.
#include "app/cli/json_text.h"

#include <string>

namespace cli {

class ToolSong;

Json songToJson(ToolSong& song);

// Replaces the song with the one json describes, its samples looked for as a song file's
// are. False, with the place in the JSON and the problem named, when json is not a song; the
// song is then the empty one.
bool songFromJson(const Json& json, ToolSong& song, std::string& problem);

// False, with the line and column of the problem, when text is not JSON.
bool parseJson(const std::string& text, Json& json, std::string& problem);

} // namespace cli
