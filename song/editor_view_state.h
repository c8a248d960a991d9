#pragma once
// Where the user stands in the two grid editors, as a song file keeps it: each editor's
// selected row and its first visible column and row. The song file's reader and writer are
// given it beside their SongFileHost; the composer answers from its editors, the headless host
// of the command-line tools keeps the values as read.
//
// The two grid editors whose state a song file records.
enum class GridEditorId { Playlist = 0, Pattern = 1 };

class EditorViewState {
public:
    virtual int selectedRow(GridEditorId editor) = 0;
    virtual void setSelectedRow(GridEditorId editor, int row) = 0;
    // The first visible column and row.
    virtual void getScroll(GridEditorId editor, int& column, int& row) = 0;
    virtual void scrollTo(GridEditorId editor, int column, int row) = 0;

protected:
    ~EditorViewState() = default;
};
