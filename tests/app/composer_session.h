#pragma once
// The fixture of the composer's end-to-end tests: the real velotune binary in a scripted session
// on the headless backend (app/session/session.h), its home, configuration, documents and
// runtime folders in a temporary folder, nothing of the machine's own used or changed.
// run() gives the program's exit status, its transcript (standard output) and stderr.
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class ComposerSession : public ::testing::Test {
protected:
    ComposerSession();

    // The composer with the script (one action a line) and the arguments after "velotune".
    ProgramResult run(const std::string& script, const std::vector<std::string>& args = {},
                      const RunOptions& extra = {}) const;
    // The environment of a run: the folders below and the script; no display, no XDG
    // variables of the machine.
    std::vector<std::string> environment(const std::string& script) const;
    // velotune info --json of a song.
    nlohmann::json info(const std::string& song) const;

    std::string home() const { return folder.path("home"); }
    std::string songs() const { return folder.path("home/Documents/Velotune"); }
    std::string templates() const { return folder.path("home/Documents/Templates"); }
    std::string settingsFile() const { return folder.path("home/.config/velotune/settings"); }
    std::string stateFolder() const { return folder.path("home/.local/state/velotune"); }
    std::string runtime() const { return folder.path("run"); }
    std::string demoSong() const { return songs() + "/zzzDemo.vlu"; }
    // A settings file as a start before this one left it, and the demo song copied into the
    // songs folder (no first start).
    void startedBefore(const std::string& lastSong) const;
    // A folder holding a fake xdg-open that writes its argument count and arguments, one a
    // line, into openerRecord(); the PATH setting that finds it first.
    std::string fakeOpenerPath() const;
    std::string openerRecord() const { return folder.path("opener-record"); }

    TempFolder folder;
};

// The lines of a transcript, each found after the one before; what is missing is named. A line
// given with "..." at its end matches every line that begins with the rest.
::testing::AssertionResult inOrder(const std::string& transcript, const std::vector<std::string>& lines);
bool hasLine(const std::string& transcript, const std::string& line);
std::string fileContent(const std::string& path);
// The notes of a track (0-based) in pattern 0 of a song (as `info --json` shows it), by step.
std::map<int, nlohmann::json> notesOf(const nlohmann::json& song, int track);

// What the user does to change the song (without the editors): opens the tempo pop-up, steps
// the tempo up by 1 BPM and closes the pop-up with a tap outside it.
inline const char* const raiseTempo = "tap 225 27\ntap 220 41\ntap 100 200\n";
