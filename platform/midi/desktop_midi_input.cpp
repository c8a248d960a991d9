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

class DesktopMidiInput final : public MidiInput {
public:
    DesktopMidiInput(MidiInputHooks hooks, const char* jackClient, const char* alsaName)
        : hooks(std::move(hooks)), jackName(jackClient), alsaName(alsaName)
    {
    }
    ~DesktopMidiInput() override
    {
        setOn(false);
        stopWaker();
        ::close(wakeFd);
        ::close(stopFd);
        ::close(lookFd);
    }

    void setOn(bool on) override
    {
        if (on == switchedOn)
            return;
        switchedOn = on;
        if (!on) {
            looking.store(false, std::memory_order_release);
            jack.close();
            alsa.close();
            return;
        }
        startWaker();
        joinJack(false);
        std::string why;
        if (alsa.open(alsaName.c_str(), why))
            hooks.say("MIDI input on ALSA sequencer port " + alsaName, false);
        else
            hooks.say("no ALSA sequencer port: " + why, false);
    }

    bool isOn() const override { return switchedOn; }

    bool next(MidiMessage& message) override { return jack.ring.pop(message) || alsa.ring.pop(message); }

    void check() override
    {
        if (!switchedOn)
            return;
        if (jack.isOpen() && jack.serverGone()) {
            jack.close();
            hooks.say("MIDI input: the JACK server went away; the composer goes on without it", true);
            wasJoined = true;
        }
        if (!jack.isOpen())
            joinJack(wasJoined);
    }

    std::uint64_t received() const override { return announced.load(std::memory_order_acquire); }

private:
    void joinJack(bool again)
    {
        std::string why;
        if (jack.open(jackName.c_str(), why)) {
            looking.store(false, std::memory_order_release);
            hooks.say("MIDI input on JACK port " + jack.portName() + (again ? " again" : ""), again);
            return;
        }
        // Said once: a server that is missing stays quiet until it comes.
        if (!looking.exchange(true, std::memory_order_acq_rel) && !again)
            hooks.say("no JACK MIDI port: " + why, false);
        // The waker's poll takes the new timeout at its next round.
        midi::signal(lookFd);
    }

    void startWaker()
    {
        if (waker.joinable())
            return;
        waker = std::thread([this] { wakerLoop(); });
    }
    void stopWaker()
    {
        if (!waker.joinable())
            return;
        midi::signal(stopFd);
        waker.join();
    }
    // The input's own thread: turns the ports' counts (and, while a server is missing, the
    // second's timeout) into wakes of the GUI thread, so that no port's thread posts itself.
    void wakerLoop()
    {
        for (;;) {
            pollfd fds[3] = {{stopFd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {lookFd, POLLIN, 0}};
            const int timeout = looking.load(std::memory_order_acquire) ? lookEveryMs : -1;
            const int ready = ::poll(fds, 3, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || (fds[0].revents & POLLIN))
                return;
            std::uint64_t count = 0;
            if (fds[2].revents & POLLIN)
                [[maybe_unused]] const ssize_t r = ::read(lookFd, &count, sizeof count);
            if (fds[1].revents & POLLIN) {
                [[maybe_unused]] const ssize_t r = ::read(wakeFd, &count, sizeof count);
                const std::uint64_t seen = jack.ring.pushed() + alsa.ring.pushed();
                hooks.wake();
                announced.store(seen, std::memory_order_release);
            } else if (ready == 0) {
                hooks.wake();
            }
        }
    }

    MidiInputHooks hooks;
    std::string jackName;
    std::string alsaName;
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Tells the waker that looking started (its poll's timeout changes).
    int lookFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    midi::JackMidiPort jack{wakeFd};
    midi::AlsaMidiPort alsa{wakeFd};
    std::atomic<bool> looking{false};
    // Messages the GUI thread has been woken for.
    std::atomic<std::uint64_t> announced{0};
    bool switchedOn = false;
    // A JACK server was joined once: its coming back is said.
    bool wasJoined = false;
    std::thread waker;
};

} // namespace

std::unique_ptr<MidiInput> makeDesktopMidiInput(MidiInputHooks hooks, const char* jackClient, const char* alsaName)
{
    return std::make_unique<DesktopMidiInput>(std::move(hooks), jackClient, alsaName);
}

} // namespace platform
