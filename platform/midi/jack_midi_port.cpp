#include "platform/midi/midi_ports.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdint>
#include <unistd.h>

namespace platform::midi {

namespace {
// libjack says why a client cannot be made (no server: every second while one is looked
// for) on stderr; the input says it once itself.
void quiet(const char*) {}
} // namespace

void signal(int wakeFd)
{
    const std::uint64_t one = 1;
    // A full counter (2^64 - 2 wakes not taken) cannot happen; a failed write loses a wake only.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
}

void take(MidiMessageRing& ring, const unsigned char* bytes, std::size_t size)
{
    if (size == 0 || bytes[0] < 0x80 || bytes[0] >= 0xF0)
        return;
    MidiMessage message;
    message.status = bytes[0];
    message.data1 = size > 1 ? bytes[1] : 0;
    message.data2 = size > 2 ? bytes[2] : 0;
    ring.push(message);
}

bool JackMidiPort::open(const char* clientName, std::string& why)
{
    close();
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    gone.store(false, std::memory_order_release);
    jack_status_t status{};
    jack_client_t* c = jack_client_open(clientName, JackNoStartServer, &status);
    if (!c) {
        why = (status & JackServerFailed) ? "no JACK server runs" : "the JACK server refused the client";
        return false;
    }
    client = c;
    port = jack_port_register(c, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput | JackPortIsTerminal, 0);
    if (!port || jack_set_process_callback(c, &JackMidiPort::process, this) != 0) {
        why = "the JACK MIDI port cannot be made";
        close();
        return false;
    }
    jack_on_shutdown(c, &JackMidiPort::shutdown, this);
    if (jack_activate(c) != 0) {
        why = "the JACK client cannot be activated";
        close();
        return false;
    }
    return true;
}

void JackMidiPort::close()
{
    if (!client)
        return;
    // After a shutdown the client is gone on the server's side; closing it frees ours.
    jack_client_close(static_cast<jack_client_t*>(client));
    client = nullptr;
    port = nullptr;
}

std::string JackMidiPort::portName() const
{
    return port ? jack_port_name(static_cast<jack_port_t*>(port)) : std::string();
}

int JackMidiPort::process(std::uint32_t frames, void* self)
{
    // JACK's real-time thread: the ring and one write, nothing that waits.
    auto& input = *static_cast<JackMidiPort*>(self);
    void* buffer = jack_port_get_buffer(static_cast<jack_port_t*>(input.port), frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) == 0)
            take(input.ring, event.buffer, event.size);
    }
    if (count > 0)
        signal(input.wake);
    return 0;
}

void JackMidiPort::shutdown(void* self)
{
    auto& input = *static_cast<JackMidiPort*>(self);
    input.gone.store(true, std::memory_order_release);
    signal(input.wake);
}

} // namespace platform::midi
