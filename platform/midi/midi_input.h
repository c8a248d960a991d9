#pragma once
// MIDI input: the ports other programs and keyboards send notes to, and the messages they
// receive, handed to the GUI thread. The composer knows only this interface; the desktop's
// input (makeDesktopMidiInput) has a JACK MIDI port "velotune:midi_in" while a JACK server
// runs and an ALSA sequencer port "Velotune" where the ALSA sequencer exists; tests may give
// a fake.
//
// The ports' threads put each message into a lock-free ring (message_ring.h) and then call
// the wake function, which only posts to the GUI thread's queue (JACK's real-time thread never
// calls it: a thread of the input's own does). On the GUI thread the owner then takes the
// messages (next) and hears what became of the servers (check): a server that went away is
// said once, its port closed and the composer going on without it; one that is there again
// is joined again (looked for every second while none is joined) and said.
#include "platform/midi/message_ring.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class MidiInput {
public:
    virtual ~MidiInput() = default;
    // The ports opened (those whose server is there) or closed. The GUI thread.
    virtual void setOn(bool on) = 0;
    virtual bool isOn() const = 0;
    // The next message received, oldest first; false when none waits. The GUI thread.
    virtual bool next(MidiMessage& message) = 0;
    // After a wake: what became of the servers is said (a server gone, one joined again). The
    // GUI thread.
    virtual void check() = 0;
    // Messages received since the start, lost ones included, and server changes (gone, joined
    // again), as far as the GUI thread has been woken for them (any thread).
    virtual std::uint64_t received() const = 0;
};

// What the input tells its owner: wake (from a thread of the input's: post to the GUI thread)
// and say (on the GUI thread: the ports made, a server that went away or came back, a port
// that cannot be made; toUser for what the user must hear of, the rest is for the record).
struct MidiInputHooks {
    std::function<void()> wake;
    std::function<void(const std::string& text, bool toUser)> say;
};

// JACK's client is named jackClient ("velotune": port "velotune:midi_in"), ALSA's client and
// port alsaName ("Velotune").
std::unique_ptr<MidiInput> makeDesktopMidiInput(MidiInputHooks hooks, const char* jackClient = "velotune",
                                                const char* alsaName = "Velotune");

} // namespace platform
