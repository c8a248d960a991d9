#pragma once
// The editors' host in the tests: it keeps the view as the view selector would and counts
// what the editors ask of the application.
#include "gui/editors/editor_host.h"

#include <string>
#include <vector>

class RecordingEditorHost : public EditorHost {
public:
    void markModified() override { ++modifiedMarks; }
    EditorView view() const override { return shown; }
    void setView(EditorView v) override { shown = v; }
    void invalidateApplication() override { ++applicationInvalidations; }
    bool liveact() const override { return live; }
    void startPlayback() override { ++playbackStarts; }
    void stopOutput() override { ++outputStops; }
    void startOutput() override { ++outputStarts; }
    void previewSound(const char* path) override { previews.emplace_back(path); }
    void stopPreview() override { ++previewStops; }

    EditorView shown = EditorView::Song;
    bool live = false;
    int modifiedMarks = 0;
    int applicationInvalidations = 0;
    int playbackStarts = 0;
    int outputStops = 0;
    int outputStarts = 0;
    // The files previewed, in order, and how often the preview was stopped.
    std::vector<std::string> previews;
    int previewStops = 0;
};
