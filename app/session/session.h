#pragma once
// A scripted session: the composer on the headless backend, driven by a script instead of a
// user, for the end-to-end tests. VELOTUNE_SESSION=SCRIPT selects it (README.md of app/). The
// window is in memory, the clock is manual, the sound output plays a buffer when the script
// says so, and every box and file dialog is recorded on standard output with the transcript
// (transcript.h). Each line of the script is one thing the user does, run when the program
// waits for input:
//
//   tap X Y / press X Y / drag X Y / release X Y    the stylus (left button), logical pixels
//   right-tap X Y         the right button pressed and released at one point
//   shift-press X Y       a press with Shift held (a drag and release follow as above)
//   wheel N X Y / hwheel N X Y   the mouse wheel turned N notches at (X, Y): N > 0 away from
//                         the user, or sideways (hwheel, as with Shift held) N > 0 right
//   key KEYS              a key pressed and released: "Escape", "space", "ctrl+s",
//                         "ctrl+shift+s", "Left"; letters and digits by themselves
//   type TEXT             typed text (the rest of the line)
//   answer yes|no|cancel|ok   the answer to the next message box (else the box is drawn and
//                         waits for keys and taps)
//   file PATH             the next file dialog chooses PATH; "file" alone cancels it
//   no-sound              from now on the sound output cannot be opened (as without a card)
//                         (these three are given just before the next action, or at the start
//                         when they come first, so that they answer what that action or the
//                         start asks)
//   command ID            a menu item chosen on the menu bar (its command id)
//   play N                the sound output plays N buffers, one at a time ("played V values,
//                         peak P" for each)
//   advance MS            the clock moves on (timers, the refresh tick)
//   png FILE              the window's screen written to FILE
//   resize W H            the window's client area becomes W x H
//   close                 the window's close button
//   drop X Y PATH         a file (the rest of the line) dropped on the window at (X, Y), from
//                         another program
//   wait-request          waits (up to 60 s of real time) for a second start's request
//   mark FILE             creates an empty FILE: a test that waits for it knows that every
//                         action before has been done
//   wait-file FILE        waits (up to 60 s of real time) until FILE exists: the test's
//                         go-ahead, after it did something outside the program
//   wait-midi N           waits (up to 60 s of real time) until the MIDI input has received
//                         N messages and server changes (a JACK server gone, joined again)
//                         since the start; they are taken before the next action
//   hold KEY / repeat KEY / lift KEY   a key pressed, its auto-repeat, its release (the
//                         piano keys: letters and digits where a US keyboard has them)
//   wait-signal           says "session: waiting for a signal" on stderr and waits (up to 60 s
//                         of real time) for SIGTERM or SIGINT, which then closes the window as
//                         on the desktop; a script with this line holds the two signals back
//                         until it comes to it
//
// Lines starting with '#' and empty lines are skipped. Each action is echoed as "> LINE".
// A script that runs out while the composer still runs ends it with status 124.
//
// The composer meets the session at one place: start-up (composer.cpp) installs the session's
// platform instead of the desktop's and starts the script once the program is set up. What
// the composer did reaches the transcript (transcript.h), the one other thing it knows of.
#include "platform/audio/headless_wave_out.h"
#include "platform/headless/headless_services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SingleInstance;

class Session {
public:
    // Reads the script; false, with the line that is wrong, when it is not one. The transcript
    // is on from here.
    bool load(const char* path, std::string& problem);
    // The platform to install: the headless one, with every box and file dialog on record.
    platform::HeadlessServices& services() { return recorder; }
    platform::HeadlessWaveOut& output() { return sound; }
    // Hands the actions to the headless user.
    void start(SingleInstance& instance);

    // The MIDI messages the composer received so far (wait-midi); set before start.
    std::function<std::uint64_t()> midiReceived;

private:
    class RecordingServices final : public platform::HeadlessServices {
    public:
        platform::Answer messageBox(const char* text, const char* caption, platform::Buttons buttons) override;
        bool fileDialog(platform::FileRequest& request) override;
    };

    // Looks every 10 ms; false when the messages did not come in time.
    bool waitForMidi(std::uint64_t count) const;

    std::vector<std::string> lines;
    RecordingServices recorder;
    platform::HeadlessWaveOut sound;
};
