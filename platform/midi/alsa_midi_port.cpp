#include "platform/midi/midi_ports.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace platform::midi {

namespace {
constexpr const char* sequencerDevice = "/dev/snd/seq";
} // namespace

struct AlsaMidiPort::Device {
    RtMidiIn in;
    explicit Device(const char* name) : in(RtMidi::LINUX_ALSA, name) {}
};

AlsaMidiPort::AlsaMidiPort(int wakeFd) : wake(wakeFd) {}

AlsaMidiPort::~AlsaMidiPort() { close(); }

bool AlsaMidiPort::open(const char* name, std::string& why)
{
    close();
    // Without the sequencer's device ALSA's library and RtMidi would both say so on stderr,
    // at every start of a machine without sound hardware.
    if (::access(sequencerDevice, R_OK | W_OK) != 0) {
        why = std::string(sequencerDevice) + " is not there";
        return false;
    }
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    if (std::find(apis.begin(), apis.end(), RtMidi::LINUX_ALSA) == apis.end()) {
        why = "RtMidi was built without the ALSA sequencer";
        return false;
    }
    // RtMidi reports through exceptions; none leaves this file.
    try {
        auto made = std::make_unique<Device>(name);
        made->in.ignoreTypes(true, true, true);
        made->in.setCallback(&AlsaMidiPort::received, this);
        made->in.openVirtualPort(name);
        device = std::move(made);
        return true;
    } catch (const RtMidiError& error) {
        why = "the ALSA sequencer cannot be used: " + error.getMessage();
        return false;
    }
}

void AlsaMidiPort::close()
{
    if (!device)
        return;
    try {
        device->in.closePort();
    } catch (const RtMidiError&) {
    }
    device.reset();
}

bool AlsaMidiPort::isOpen() const { return device != nullptr; }

void AlsaMidiPort::received(double, std::vector<unsigned char>* bytes, void* self)
{
    // RtMidi's own thread (it waits on the sequencer): the ring and one write.
    auto& input = *static_cast<AlsaMidiPort*>(self);
    if (!bytes || bytes->empty())
        return;
    take(input.ring, bytes->data(), bytes->size());
    signal(input.wake);
}

} // namespace platform::midi
