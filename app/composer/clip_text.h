#pragma once
// The clipboard's text of a grid editor's clip: JSON, its notes and playlist cells written as
// `velotune info --json` writes a pattern's notes and the playlist's positions, their track,
// step and position counted from the clip's top-left cell, so that a person can read it and
// another composer can paste it:
//
//   {"clip": "notes", "steps": 4, "tracks": 2,
//    "notes": [{"track": 0, "step": 0, "pitch": 1.0, "volume": 1.0, "length": 0}]}
//   {"clip": "playlist", "positions": 8, "patterns": 3,
//    "playlist": [{"position": 0, "patterns": [0, 2]}]}
//
// Cells the clip covers and its list leaves out are empty. Reading checks every value against
// what a song holds (a pattern's 64 steps and 40 tracks, the playlist's positions and 40
// patterns, the note values the note panel can set).
#include "gui/editors/grid_clip.h"

#include <string>

std::string clipText(const GridClip& clip);
// False, with the reason, when text is not a clip.
bool clipFromText(const std::string& text, GridClip& clip, std::string& problem);
