#pragma once
// What the main screen shows: the playlist, one pattern, or one track's instrument, in the
// order the user goes deeper (the view selector's segments). A song file keeps the view it was
// saved in as these numbers.
enum class EditorView { Song = 0, Pattern = 1, Instrument = 2 };
