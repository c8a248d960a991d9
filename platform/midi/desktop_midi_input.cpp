#include "platform/midi/midi_input.h"
#include "platform/midi/midi_ports.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// A missing JACK server is looked for this often (a failed connect costs next to nothing).
constexpr int lookEveryMs = 1000;

// The ports, and the input's own thread (the waker): it turns the ports' counts into wakes of
// the GUI thread, so that no port's thread posts itself, and it looks after the JACK server:
// closes the client of one that went away and joins one that came, every second while none is
// joined. What it has to say waits for the GUI thread (check).
class DesktopMidiInput final : public MidiInput {
public:
    DesktopMidiInput(MidiInputHooks hooks, const char* jackClient, const char* alsaName)
        : hooks(std::move(hooks)), jackName(jackClient), alsaName(alsaName)
    {
    }
    ~DesktopMidiInput() override
    {
        setOn(false);
        ::close(wakeFd);
        ::close(stopFd);
    }

    void setOn(bool on) override
    {
        if (on == switchedOn)
            return;
        switchedOn = on;
        if (!on) {
            // The waker first: then nothing but this thread touches the ports.
            midi::signal(stopFd);
            waker.join();
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = ::read(stopFd, &count, sizeof count);
            jack.close();
            alsa.close();
            return;
        }
        std::string why;
        looking = false;
        if (jack.open(jackName.c_str(), why)) {
            hooks.say("MIDI input on JACK port " + jack.portName(), false);
            joinedBefore = true;
        } else {
            hooks.say("no JACK MIDI port: " + why, false);
            looking = true;
        }
        if (alsa.open(alsaName.c_str(), why))
            hooks.say("MIDI input on ALSA sequencer port " + alsaName, false);
        else
            hooks.say("no ALSA sequencer port: " + why, false);
        waker = std::thread([this] { wakerLoop(); });
    }

    bool isOn() const override { return switchedOn; }

    bool next(MidiMessage& message) override { return jack.ring.pop(message) || alsa.ring.pop(message); }

    void check() override
    {
        if (wentAway.exchange(false, std::memory_order_acq_rel))
            hooks.say("MIDI input: the JACK server went away; the composer goes on without it", true);
        // A server joined for the first time only now is no news for the user.
        switch (joined.exchange(Joined::No, std::memory_order_acq_rel)) {
        case Joined::First: hooks.say("MIDI input on JACK port " + jackName + ":midi_in", false); break;
        case Joined::Again: hooks.say("MIDI input on JACK port " + jackName + ":midi_in again", true); break;
        case Joined::No: break;
        }
    }

    std::uint64_t received() const override { return announced.load(std::memory_order_acquire); }

private:
    // The waker's thread.
    void wakerLoop()
    {
        std::uint64_t serverEvents = 0;
        for (;;) {
            pollfd fds[2] = {{stopFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            const int ready = ::poll(fds, 2, looking ? lookEveryMs : -1);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || (fds[0].revents & POLLIN))
                return;
            std::uint64_t count = 0;
            if (fds[1].revents & POLLIN)
                [[maybe_unused]] const ssize_t r = ::read(wakeFd, &count, sizeof count);
            if (jack.isOpen() && jack.serverGone()) {
                jack.close();
                looking = true;
                wentAway.store(true, std::memory_order_release);
                ++serverEvents;
            } else if (looking && ready == 0) {
                std::string why;
                if (jack.open(jackName.c_str(), why)) {
                    looking = false;
                    joined.store(joinedBefore ? Joined::Again : Joined::First, std::memory_order_release);
                    joinedBefore = true;
                    ++serverEvents;
                }
            }
            const std::uint64_t seen = jack.ring.pushed() + alsa.ring.pushed() + serverEvents;
            if (seen != announced.load(std::memory_order_relaxed)) {
                hooks.wake();
                announced.store(seen, std::memory_order_release);
            }
        }
    }

    MidiInputHooks hooks;
    std::string jackName;
    std::string alsaName;
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    midi::JackMidiPort jack{wakeFd};
    midi::AlsaMidiPort alsa{wakeFd};
    // The waker's own (set before it starts).
    bool looking = false;
    bool joinedBefore = false;
    std::atomic<bool> wentAway{false};
    enum class Joined { No, First, Again };
    std::atomic<Joined> joined{Joined::No};
    // Messages and server changes the GUI thread has been woken for.
    std::atomic<std::uint64_t> announced{0};
    bool switchedOn = false;
    std::thread waker;
};

} // namespace

std::unique_ptr<MidiInput> makeDesktopMidiInput(MidiInputHooks hooks, const char* jackClient, const char* alsaName)
{
    return std::make_unique<DesktopMidiInput>(std::move(hooks), jackClient, alsaName);
}

} // namespace platform
