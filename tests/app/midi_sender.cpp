// A small JACK MIDI sender for the composer's MIDI tests: joins the JACK server
// ($JACK_DEFAULT_SERVER), waits for the port named on the command line to be registered,
// connects its own output to it and plays a phrase into it, then ends once a later process
// cycle has run (the port's owner has read every message by then).
//
//   midi_sender [--when FILE] [--alsa] PORT NOTE:VELOCITY[:CHANNEL] ...
//
// With --alsa it sends through the ALSA sequencer instead (RtMidi), to the first port whose
// name holds PORT ("Velotune"), waited for as the JACK port is (looked for every 10 ms).
//
// With --when it plays once FILE exists (looked for every 10 ms: the composer's session makes
// it when it is ready to be played to).
// Each NOTE:VELOCITY is a note-on and its note-off on the channel (1 to 16, 1 when not given),
// in order, all in one cycle; a velocity of 0 sends a note-on of velocity 0 (a note-off by the
// MIDI standard) alone. Exit status 0 when
// sent, 2 for a wrong command line, 3 when the server or the port did not come (within 60 s).
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include <ctime>
#include <unistd.h>

namespace {

struct Sender {
    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    std::string target;
    std::vector<std::vector<unsigned char>> messages;
    // 0 waiting for go, 1 go, 2 written, 3 a cycle after the writing.
    std::atomic<int> stage{0};
    std::mutex mutex;
    std::condition_variable changed;

    void tell()
    {
        std::lock_guard<std::mutex> lock(mutex);
        changed.notify_all();
    }
    bool waitFor(const std::function<bool()>& done)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), done);
    }
};

int process(jack_nframes_t frames, void* self)
{
    auto& s = *static_cast<Sender*>(self);
    void* buffer = jack_port_get_buffer(s.out, frames);
    jack_midi_clear_buffer(buffer);
    const int stage = s.stage.load();
    // The first cycle that sees the connection writes: the messages reach the port.
    if (stage == 1 && jack_port_connected(s.out) > 0) {
        jack_nframes_t at = 0;
        for (const auto& m : s.messages)
            jack_midi_event_write(buffer, at++, m.data(), m.size());
        s.stage.store(2);
    } else if (stage == 2) {
        s.stage.store(3);
        // A notification from the process thread: the test's sender may wait on a lock here.
        s.tell();
    }
    return 0;
}

void registered(jack_port_id_t, int, void* self) { static_cast<Sender*>(self)->tell(); }

bool fileComes(const std::string& path)
{
    for (int waited = 0; waited < 60000; waited += 10) {
        if (access(path.c_str(), F_OK) == 0)
            return true;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return access(path.c_str(), F_OK) == 0;
}

int sendThroughAlsa(const std::string& target, const std::vector<std::vector<unsigned char>>& messages,
                    const std::string& when)
{
    try {
        RtMidiOut out(RtMidi::LINUX_ALSA, "midi_sender");
        int port = -1;
        for (int waited = 0; port < 0 && waited < 60000; waited += 10) {
            for (unsigned i = 0; i < out.getPortCount() && port < 0; ++i)
                if (out.getPortName(i).find(target) != std::string::npos)
                    port = static_cast<int>(i);
            if (port < 0) {
                const timespec pause{0, 10 * 1000 * 1000};
                nanosleep(&pause, nullptr);
            }
        }
        if (port < 0) {
            std::fprintf(stderr, "midi_sender: no ALSA port holds %s\n", target.c_str());
            return 3;
        }
        out.openPort(static_cast<unsigned>(port));
        if (!when.empty() && !fileComes(when)) {
            std::fprintf(stderr, "midi_sender: %s did not come\n", when.c_str());
            return 3;
        }
        for (const auto& m : messages)
            out.sendMessage(&m);
        out.closePort();
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "midi_sender: %s\n", error.getMessage().c_str());
        return 3;
    }
    std::printf("sent %zu messages to %s\n", messages.size(), target.c_str());
    return 0;
}

bool targetThere(Sender& s) { return jack_port_by_name(s.client, s.target.c_str()) != nullptr; }

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    std::string when;
    if (argc > 2 && std::strcmp(argv[1], "--when") == 0) {
        when = argv[2];
        first = 3;
    }
    bool alsa = false;
    if (argc > first && std::strcmp(argv[first], "--alsa") == 0) {
        alsa = true;
        ++first;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: midi_sender [--when FILE] PORT NOTE:VELOCITY ...\n");
        return 2;
    }
    Sender s;
    s.target = argv[first];
    for (int i = first + 1; i < argc; ++i) {
        unsigned note = 0;
        unsigned velocity = 0;
        unsigned channel = 1;
        const int read = std::sscanf(argv[i], "%u:%u:%u", &note, &velocity, &channel);
        if (read < 2 || note > 127 || velocity > 127 || channel < 1 || channel > 16) {
            std::fprintf(stderr, "midi_sender: %s is not NOTE:VELOCITY[:CHANNEL]\n", argv[i]);
            return 2;
        }
        const auto on = static_cast<unsigned char>(0x90 + channel - 1);
        const auto off = static_cast<unsigned char>(0x80 + channel - 1);
        s.messages.push_back({on, static_cast<unsigned char>(note), static_cast<unsigned char>(velocity)});
        if (velocity > 0)
            s.messages.push_back({off, static_cast<unsigned char>(note), 0});
    }
    if (alsa)
        return sendThroughAlsa(s.target, s.messages, when);
    jack_status_t status{};
    s.client = jack_client_open("midi_sender", JackNoStartServer, &status);
    if (!s.client) {
        std::fprintf(stderr, "midi_sender: no JACK server (status 0x%x)\n", static_cast<unsigned>(status));
        return 3;
    }
    s.out = jack_port_register(s.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(s.client, process, &s);
    jack_set_port_registration_callback(s.client, registered, &s);
    if (!s.out || jack_activate(s.client) != 0) {
        std::fprintf(stderr, "midi_sender: the sender's port cannot be made\n");
        return 3;
    }
    if (!s.waitFor([&] { return targetThere(s); })) {
        std::fprintf(stderr, "midi_sender: %s did not come\n", s.target.c_str());
        return 3;
    }
    if (jack_connect(s.client, jack_port_name(s.out), s.target.c_str()) != 0) {
        std::fprintf(stderr, "midi_sender: cannot connect to %s\n", s.target.c_str());
        return 3;
    }
    if (!when.empty() && !fileComes(when)) {
        std::fprintf(stderr, "midi_sender: %s did not come\n", when.c_str());
        return 3;
    }
    s.stage.store(1);
    if (!s.waitFor([&] { return s.stage.load() == 3; })) {
        std::fprintf(stderr, "midi_sender: the server ran no cycle\n");
        return 3;
    }
    jack_client_close(s.client);
    std::printf("sent %zu messages to %s\n", s.messages.size(), s.target.c_str());
    return 0;
}
