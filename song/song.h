#pragma once
// The song: 40 patterns, a playlist saying which patterns play at each position, and a
// pattern player that plays them. At every playlist position the player's working pattern is
// filled, track by track as each track passes its last step, with the merged notes of the
// patterns set at that position. While the user edits one pattern (pattern mode) the player
// loops that pattern alone.
//
// As a Sequence the song offers the playlist to the playlist editor (columns are playlist
// positions, rows are patterns, row names are pattern names); the player, reached through
// getPlayer(), is the Sequence of the pattern editor.
#include "song/note_grid.h"
#include "song/pattern_player.h"
#include "song/playlist_grid.h"
#include "song/sequence.h"

#include <cstdint>
#include <memory>
#include <vector>

class Song : public Sequence {
public:
    Song();

    bool setFormat(AudioFormat* format) override { return player.setFormat(format); }
    AudioFormat* getFormat() override { return player.getFormat(); }
    int render(float* out, int frames, int channels) override { return player.render(out, frames, channels); }
    void prepare(int ms) override { player.prepare(ms); }
    // In song mode: pattern length × number of playlist positions.
    int getLength() override;
    // The same in full: a long song at a slow tempo lasts more frames than an int holds
    // (getLength then stops at the largest int).
    std::int64_t lengthFrames();
    // In song mode the position of the current playlist position's start; setPosition moves
    // to the playlist position and the place inside it that the frame count gives.
    int setPosition(int frame) override;
    int getPosition() override;
    // Starting in song mode reloads the working pattern for the current position first.
    bool setState(PlayState state) override;
    PlayState getState() override { return player.getState(); }
    float getVolume() override { return player.getVolume(); }
    void setVolume(float gain) override { player.setVolume(gain); }

    float getTempo() override { return player.getTempo(); }
    void setTempo(float bpm) override { player.setTempo(bpm); }
    Grid& getGrid() override { return playlist; }
    // Jumps to a playlist position.
    void setColumn(int position) override;
    int getColumn() override { return playlistPosition; }
    void setRowCount(std::uint32_t patterns) override { setPatternCount(patterns); }
    // row >= 0 edits that pattern in the player; -1 writes it back and returns to the playlist.
    void selectRow(int row, int mode) override;
    // The pattern being edited takes the working pattern's notes, as returning to the playlist
    // writes them back, but the editing and playback go on as they were.
    void storeEditedPattern();
    // Without a loop end set: the last used playlist column.
    int getLoopEnd() override;

    PatternPlayer& getPlayer() { return player; }
    PlaylistGrid& getPlaylist() { return playlist; }
    // Creates that many empty patterns sized like the working pattern; pattern names and the
    // playlist rows follow. Patterns that existed before are not kept.
    void setPatternCount(std::uint32_t count);
    std::uint32_t getPatternCount() const { return static_cast<std::uint32_t>(patterns.size()); }
    // Null outside the pattern count.
    NoteGrid* getPattern(std::uint32_t index) const;
    // Every pattern and the working pattern; the caller recomputes the step length.
    void setStepsPerPattern(std::uint32_t steps);
    int getSelectedPattern() const { return selectedPattern; }
    // For a render of part of the song: from now on the song plays positions first to last
    // in order, loop markers ignored, and after the last one nothing (the player walks on
    // through empty rows, so that the notes sounding ring out). first = -1 plays the playlist
    // as the composer does again.
    void setPlayedRange(int first, int last);

private:
    class Player : public PatternPlayer {
    public:
        explicit Player(Song& owner) : song(owner) {}
        void onWrap(int track) override { song.onWrap(track); }

    private:
        Song& song;
    };

    // Loads the next playlist position into the working pattern's row of track (track -1:
    // the walk of every track has passed the end).
    void onWrap(int track);
    std::int32_t nextPlaylistPosition();
    void reloadAllTracks();

    // Null where a pattern could not be had.
    std::vector<std::unique_ptr<NoteGrid>> patterns;
    std::int32_t playlistPosition = -1;
    std::int32_t selectedPattern = -1;
    std::int32_t rangeFirst = -1;
    std::int32_t rangeLast = -1;
    PlaylistGrid playlist;
    Player player{*this};
};
