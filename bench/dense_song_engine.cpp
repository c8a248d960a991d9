// The dense song as a Velotune song, built through the engine as the composer would hold it.
#include "bench/dense_song.h"

#include "song/song_engine.h"

void buildDenseSong(SongEngine& engine, const DenseSong& dense, const std::vector<std::string>& samplePaths)
{
    // The reset comes first because the settings, notes and playlist below are written on top of
    // it; no volume is set here, so those in place after it stand.
    engine.resetSong();
    engine.setPatternLength(DenseSong::steps);
    engine.applyBeatsPerPattern(DenseSong::beats);
    engine.applyTempo(DenseSong::tempo);
    // samplePaths needs at least 40 entries, since the index is not checked.
    for (int t = 0; t < DenseSong::tracks; ++t)
        engine.instrument(static_cast<std::uint32_t>(t)).sample().load(samplePaths[std::size_t(t)].c_str());
    Song& song = engine.song();
    for (int p = 0; p < DenseSong::patterns; ++p) {
        NoteGrid& pattern = *song.getPattern(static_cast<std::uint32_t>(p));
        for (int t = 0; t < DenseSong::tracks; ++t)
            for (int s = 0; s < DenseSong::steps; ++s)
                pattern.setNote(static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(s),
                                NoteCell{1.0f, dense.pitch(p, t, s), 0});
    }
    // Positions past the last pattern wrap round: with 46 positions, 40 to 45 play patterns 0 to 5
    // again.
    for (int position = 0; position < dense.positions; ++position)
        song.getGrid().setCell(static_cast<std::uint32_t>(DenseSong::patternAt(position)),
                               static_cast<std::uint32_t>(position), 1.0f);
}
