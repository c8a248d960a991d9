/*
 * Puts the playlist editor, and through it the pattern editor, into one window element and fills
 * an engine's song with fixed content. Layout runs from setRect, which derives the playlist's
 * rectangle from the skin's bar height and the host's live flag; draw then paints the strip left
 * above it. The song is written straight into the engine, while the scroll offset and cursors are
 * set on the editors, so a picture depends on both.
 */
#include "tests/gui/editors/editor_screen.h"

#include "gui/skin.h"
#include "platform/draw/device_context.h"
#include "song/song_engine.h"

#include <filesystem>

// patterns refers to an editor owned by playlist, and playlist is built from host and engine, so
// those members must stay declared in this order in the class.
EditorScreen::EditorScreen(SongEngine& songEngine) : engine(songEngine), patterns(playlist.patternEditor())
{
    font.create("Arial", -11, 400);
    playlist.init();
    playlist.setRowOrder(SongEngine::patternCount);
    patterns.setRowOrder(SongEngine::trackCount);
    addChild(playlist);
}

void EditorScreen::setRect(const platform::Rect& r)
{
    WindowElement::setRect(r);
    const std::int32_t bar = skin().viewSelectorImage.height();
    // With bars of 18 pixels and a 294 pixel area, the live flag leaves 294 - 36 - 36 = 222 for
    // the playlist.
    const std::int32_t faders = host.live ? 2 * bar : 0;
    playlist.setRect({r.x, r.y + 2 * bar, r.w, r.h - 2 * bar - faders});
}

bool EditorScreen::draw(platform::DeviceContext& dc, DrawKind kind)
{
    dc.selectFont(font);
    if (kind == DrawKind::Paint) {
        FrameBitmap& back = skin().background;
        back.drawAt(dc, area.x, area.y, area.w, playlist.getRect().y - area.y);
    }
    return WindowElement::draw(dc, kind);
}

namespace {
void note(NoteGrid& pattern, std::uint32_t track, std::uint32_t step, float volume, float pitch, std::int32_t length)
{
    pattern.setNote(track, step, {volume, pitch, length});
}
} // namespace

// Cells and notes are set and none are cleared, so the picture is as intended just for a song that
// starts empty.
void EditorScreen::showSample(const std::string& samplePath)
{
    Song& song = engine.song();
    song.setName(0, "Intro");
    song.setName(2, "Chorus with a long name");
    const std::uint32_t playlistCells[][2] = {{0, 0}, {0, 1}, {0, 2},  {0, 3},  {1, 2},  {1, 4},  {1, 6},
                                              {1, 8}, {2, 4}, {2, 5},  {2, 6},  {2, 7},  {3, 8},  {3, 9},
                                              {3, 10}, {3, 11}, {5, 12}, {4, 14}, {4, 15}, {7, 16}, {6, 13}};
    for (const auto& [pattern, position] : playlistCells)
        song.getGrid().setCell(pattern, position, 1.0f);
    song.setLoopBegin(4);
    song.setLoopEnd(11);
    song.setColumn(7);

    NoteGrid& pattern = *song.getPattern(1);
    for (std::uint32_t step = 0; step < 16; step += 4)
        note(pattern, 0, step, 1.0f, 1.0f, 0);
    // The ratio of six semitones, 2 to the power 6/12.
    const float fSharp = 1.4142135f;
    for (std::uint32_t step = 2; step < 16; step += 4)
        note(pattern, 1, step, 0.9f, fSharp, 8 * 256);
    for (std::uint32_t step = 1; step < 4; ++step)
        note(pattern, 2, step, 1.2f, 0.5f, 256);
    note(pattern, 3, 9, 0.5f, 2.0f, 0);
    note(pattern, 5, 15, 1.0f, 1.0f, 0);
    note(pattern, 12, 7, 1.0f, 1.0f, 0);
    engine.player().setName(0, "Kick");
    engine.instrument(1).sample().load(samplePath.c_str());

    // Row 1 becomes the top row, which puts pattern 1's label at y 54: 36 of bars, 12 of ruler and
    // half a 12 pixel row.
    playlist.scrollTo(2, 1);
    playlist.setCursor(6, 2);
    patterns.setCursor(6, 1);
}

std::string EditorScreen::placeSample(const std::string& dataFolder, const std::string& folder)
{
    const std::filesystem::path samples = std::filesystem::path(folder) / "Samples of the golden screens";
    std::filesystem::create_directories(samples);
    const std::filesystem::path sample = samples / "drum.loop.wav";
    // Without overwrite_existing, a second call with the same folder would throw.
    std::filesystem::copy_file(std::filesystem::path(dataFolder) / "demo" / "Kick1.wav", sample,
                               std::filesystem::copy_options::overwrite_existing);
    return sample.string();
}
