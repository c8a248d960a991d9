#pragma once
// The desktop input's two ports, each with its own ring (one producer each). Both write one
// count into wakeFd (an eventfd) after a message, or when their server went away, so that the
// input's waker thread posts to the GUI thread; nothing on their threads takes a lock.
#include "platform/midi/message_ring.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace platform::midi {

// Adds one to an eventfd; lock-free, fit for a real-time thread.
void signal(int wakeFd);
// A channel message of 1 to 3 bytes into the ring (system messages are left out).
void take(MidiMessageRing& ring, const unsigned char* bytes, std::size_t size);

// A JACK MIDI input port, "CLIENT:midi_in", the client not starting a server.
class JackMidiPort {
public:
    explicit JackMidiPort(int wakeFd) : wake(wakeFd) {}
    ~JackMidiPort() { close(); }
    bool open(const char* clientName, std::string& why);
    void close();
    bool isOpen() const { return client != nullptr; }
    // The server shut down (its client is dead: close it).
    bool serverGone() const { return gone.load(std::memory_order_acquire); }
    // The port's full name ("velotune:midi_in").
    std::string portName() const;

    MidiMessageRing ring;

private:
    static int process(std::uint32_t frames, void* self);
    static void shutdown(void* self);

    int wake;
    void* client = nullptr;
    void* port = nullptr;
    std::atomic<bool> gone{false};
};

// An ALSA sequencer client and port named NAME, through RtMidi.
class AlsaMidiPort {
public:
    explicit AlsaMidiPort(int wakeFd);
    ~AlsaMidiPort();
    bool open(const char* name, std::string& why);
    void close();
    bool isOpen() const;

    MidiMessageRing ring;

private:
    struct Device;
    static void received(double, std::vector<unsigned char>* bytes, void* self);

    int wake;
    std::unique_ptr<Device> device;
};

} // namespace platform::midi
