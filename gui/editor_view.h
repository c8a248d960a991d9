#pragma once
// What the main screen shows: the playlist, one pattern, or one track's instrument, in the
// order the user goes deeper (the view selector's segments).
enum class EditorView { Song = 0, Pattern = 1, Instrument = 2 };
