// The Edit menu's work on the grid in view: the selection, the clipboard (the desktop's,
// holding the clip's text: clip_text.h), Duplicate Pattern and transposing.
#include "app/composer/application.h"
#include "app/composer/clip_text.h"
#include "app/session/transcript.h"
#include "platform/services.h"

// Null when no grid may be edited: a modal child is open, or the instrument view is shown. The
// commands below that go through it then do nothing.
GridEditor* Application::gridInView()
{
    if (modalChild())
        return nullptr;
    switch (screen.view()) {
    case EditorView::Song: return &playlistEditor;
    case EditorView::Pattern: return &playlistEditor.patternEditor();
    case EditorView::Instrument: return nullptr;
    }
    return nullptr;
}

void Application::selectAll()
{
    if (GridEditor* grid = gridInView())
        grid->selectAll();
}

// True only when the clipboard took the text. cutSelection relies on this: on false, whether
// nothing was selected or the clipboard refused, the cells must stay.
bool Application::copySelection()
{
    GridEditor* grid = gridInView();
    if (!grid || grid->selection().empty())
        return false;
    const GridClip clip = grid->copyCells(grid->selection());
    if (!platform::services().clipboard().setText(clipText(clip))) {
        platform::services().messageBox("The clipboard did not take the cells.", "Copy", platform::Buttons::Ok);
        return false;
    }
    transcript().say("copied %d x %d cells", clip.columns, clip.rows);
    return true;
}

void Application::cutSelection()
{
    if (copySelection())
        deleteSelection();
}

// Clears the selected cells without touching the clipboard, so a deletion leaves an earlier copy
// ready to paste.
void Application::deleteSelection()
{
    if (GridEditor* grid = gridInView(); grid && !grid->selection().empty())
        grid->clearCells(grid->selection());
}

// Everything is checked before the grid is touched: a clipboard without text, text that is no
// clip, or cells of the other grid's kind end in a message and change nothing.
void Application::paste()
{
    GridEditor* grid = gridInView();
    if (!grid)
        return;
    const std::optional<std::string> text = platform::services().clipboard().text();
    GridClip clip;
    std::string problem;
    if (!text) {
        // An empty problem is the only go-ahead for the paste, so clipFromText has to leave its
        // reason there when it returns false.
        problem = "the clipboard is empty";
    } else if (clipFromText(*text, clip, problem)) {
        // gridInView gives either the playlist editor or its pattern editor, so comparing the
        // address is enough to tell which kind of cells fits.
        const bool notesView = grid != &playlistEditor;
        if (notesView != (clip.kind == GridClip::Kind::Notes))
            problem = notesView ? "it holds playlist cells, which paste into the song view"
                                : "it holds notes, which paste into a pattern";
    }
    if (!problem.empty()) {
        transcript().say("nothing to paste: %s", problem.c_str());
        platform::services().messageBox(("Nothing to paste: " + problem + ".").c_str(), "Paste", platform::Buttons::Ok);
        return;
    }
    // The cursor is where the paste is aimed; the transcript takes the place from the selection as
    // it stands afterwards.
    grid->pasteCells(clip, grid->cursor());
    transcript().say("pasted %d x %d cells at %d, %d", clip.columns, clip.rows, grid->selection().firstColumn,
                     grid->selection().firstRow);
}

void Application::duplicatePattern()
{
    // Works in the song view as well as the pattern view, so it tests the view itself instead of
    // asking for a grid.
    if (modalChild() || screen.view() == EditorView::Instrument)
        return;
    const std::int32_t copy = playlistEditor.duplicatePattern();
    // A negative index means no pattern was free. Pattern 0 is a valid result and is logged as
    // pattern 1.
    if (copy < 0) {
        platform::services().messageBox("Every pattern has notes or a name: there is none free for the copy.",
                                        "Duplicate Pattern", platform::Buttons::Ok);
        return;
    }
    transcript().say("duplicated into pattern %d", copy + 1);
}

// Only notes can be transposed, so the command is silently ignored in the other views and under a
// modal child.
void Application::transpose(std::int32_t semitones)
{
    if (!modalChild() && screen.view() == EditorView::Pattern)
        playlistEditor.patternEditor().transpose(semitones);
}
