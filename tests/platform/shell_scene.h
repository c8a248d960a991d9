#pragma once
// The shell's test scene: a window with the menu bar (File, Tools, Help), an edit control, and
// commands that open a message box, a dialog holding every kind of control and the file
// dialogs. The headless golden test and the window test under Xvfb walk it through the same
// states and compare the screens with the same golden images:
//   edit    the start: the edit control holds "Größe ♪", all of it selected
//   menu    File tapped: its menu open above the strip
//   box     Tools > Message box: the Yes/No/Cancel question
//   dialog  Tools > Dialog: the dialog with every control kind
//   file    File > Save as...: the save dialog in the songs folder
// Everything the window hears is reported, one line each (scene::Report).
#include "platform/headless/headless_services.h"
#include "platform/shell/dialog.h"
#include "platform/window.h"

#include <functional>
#include <string>

namespace scene {

constexpr std::uint32_t NewEmpty = 1010;
constexpr std::uint32_t NewTemplate = 1011;
constexpr std::uint32_t Open = 1001;
constexpr std::uint32_t SaveAs = 1002;
constexpr std::uint32_t Exit = 1003;
constexpr std::uint32_t Liveact = 1020;
constexpr std::uint32_t ShowDialog = 1021;
constexpr std::uint32_t ShowBox = 1022;
constexpr std::uint32_t About = 1030;

// Where the edit control sits.
constexpr platform::Rect editRect{20, 40, 120, 20};

using Report = std::function<void(const std::string&)>;

// The dialog with every kind of control: the handheld's Settings dialog (rate list 1004,
// Stereo 1007, latency label 1008 and track bar 1001, Share audio device 1010, Smooth
// resampling 1013), and an icon 1020, an edit field 1021, a push button 1022 and a list 1023
// below it.
const platform::DialogTemplate& sampleForm();

// Makes the folder the file dialogs show, below base: base + songsPath(), holding two folders,
// three songs, a template, a text file and a hidden song. False when it cannot.
bool makeSongsFolder(const std::string& base);
// A folder name long enough that the dialog shows only its end, whatever base is.
std::string songsPath();

// Opens the scene's window; report hears every message. songsFolder: where the file dialogs
// start.
bool open(platform::Window& window, const std::string& songsFolder, Report report);
// Starts the 10 ms timer whose ticks are reported every 50th.
void startTicking();

// Walks the headless window through the states, calling shot with each state's name while it
// is on the screen.
void walk(platform::HeadlessServices& host, const std::function<void(const char* state)>& shot);
// The states, in the order walk shows them.
constexpr const char* states[] = {"edit", "menu", "box", "dialog", "file"};

} // namespace scene
