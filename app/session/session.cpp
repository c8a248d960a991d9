/*
 * Drives the composer without a screen from a text script. load() reads the script, checks each
 * action line and keeps it; start() turns the kept lines into closures queued on the headless
 * host, in script order, and runs none of the queued ones itself. load() has to come first, since
 * start() parses the operands again without looking at the results. Message boxes and file dialogs
 * pass through RecordingServices, which writes the question and its outcome to the transcript
 * beside the echoed actions.
 */
#include "app/session/session.h"

#include "app/composer/single_instance.h"
#include "app/session/transcript.h"
#include "platform/audio/headless_wave_out.h"
#include "platform/headless/headless_services.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <ctime>
#include <unistd.h>
#include <utility>

namespace {

// Handed to endProcess() by the last queue entry, so a script that never ended the composer can be
// told from a normal exit.
constexpr int exitScriptRanOut = 124;
constexpr int requestWaitMs = 60000;
constexpr int signalWaitSeconds = 60;
// Bounds waitForMidi() as well as waitForFile().
constexpr int fileWaitMs = 60000;

struct KeyName {
    const char* name;
    std::uint32_t key;
};
// Names are lower case because readKeys() lowers its text before comparing. Single letters and
// digits are missing here since readKeys() takes them directly. "alt" is a key only as the last
// part of a combination; before that it is a modifier.
constexpr KeyName keyNames[] = {
    {"escape", platform::key::Escape}, {"return", platform::key::Return}, {"space", platform::key::Space},
    {"tab", platform::key::Tab},       {"back", platform::key::Back},     {"delete", platform::key::Delete},
    {"left", platform::key::Left},     {"right", platform::key::Right},   {"up", platform::key::Up},
    {"down", platform::key::Down},     {"home", platform::key::Home},     {"end", platform::key::End},
    {"f10", platform::key::F10},       {"alt", platform::key::Alt},
};

std::string lower(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char above 127 may be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "ctrl+shift+s": the key and the modifier flags; false for a name that is none.
bool readKeys(const std::string& text, std::uint32_t& key, std::intptr_t& modifiers)
{
    // Splits at each '+', with no trimming of spaces. "ctrl+shift+s" gives three names: the first
    // two set Control and Shift, and the last gives key 83, the code of 'S'.
    std::stringstream parts(lower(text));
    std::string part;
    std::vector<std::string> names;
    while (std::getline(parts, part, '+'))
        names.push_back(part);
    if (names.empty())
        return false;
    modifiers = 0;
    // The last name is the key, so the loop stops one short of it. An unknown or empty name here,
    // as in "ctrl++s", rejects the whole combination.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (names[i] == "ctrl")
            modifiers |= platform::keyflag::Control;
        else if (names[i] == "shift")
            modifiers |= platform::keyflag::Shift;
        else if (names[i] == "alt")
            modifiers |= platform::keyflag::Alt;
        else
            return false;
    }
    const std::string& last = names.back();
    // A letter is passed as the code of its capital, whether or not shift is among the modifiers;
    // a digit passes through toupper unchanged.
    if (last.size() == 1 && std::isalnum(static_cast<unsigned char>(last[0]))) {
        key = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(last[0])));
        return true;
    }
    for (const KeyName& named : keyNames)
        if (last == named.name) {
            key = named.key;
            return true;
        }
    return false;
}

// Ignores case. On an unknown word it returns false and leaves answer as it was.
bool readAnswer(const std::string& text, platform::Answer& answer)
{
    const std::string word = lower(text);
    if (word == "yes")
        answer = platform::Answer::Yes;
    else if (word == "no")
        answer = platform::Answer::No;
    else if (word == "cancel")
        answer = platform::Answer::Cancel;
    else if (word == "ok")
        answer = platform::Answer::Ok;
    else
        return false;
    return true;
}

// The verb and the rest of a line.
void split(const std::string& line, std::string& verb, std::string& rest)
{
    // Only the first space divides, so paths and typed text keep theirs: "type a b" gives "type"
    // and "a b". Without a space the whole line is the verb and the rest is empty.
    const std::size_t space = line.find(' ');
    verb = line.substr(0, space);
    rest = space == std::string::npos ? std::string() : line.substr(space + 1);
}

// True only for exactly count integers with nothing but white space after them. Numbers read
// before a failure stay in values, and start() relies on this for verbs that have a single number.
bool readInts(const std::string& text, int count, int* values)
{
    std::istringstream in(text);
    for (int i = 0; i < count; ++i)
        if (!(in >> values[i]))
            return false;
    std::string extra;
    return !(in >> extra);
}

// "X Y PATH": a point and the rest of the line.
bool readDrop(const std::string& text, int* point, std::string& path)
{
    std::istringstream in(text);
    // Takes exactly one space after the second number; whatever follows, further spaces included,
    // belongs to the path. "10 20 /a b.txt" gives 10, 20 and "/a b.txt".
    if (!(in >> point[0] >> point[1]) || in.get() != ' ')
        return false;
    std::getline(in, path);
    return !path.empty();
}

// Shared by the blocking in start() and the wait in waitForSignal(), so that both work on the same
// signals.
sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Waits for SIGTERM or SIGINT (held back since the start); 0 when none came in time.
int waitForSignal()
{
    // sigtimedwait needs these signals blocked already; otherwise one that arrives takes its
    // normal effect instead of staying pending for this call. start() sees to that.
    const sigset_t set = endingSignals();
    timespec limit{signalWaitSeconds, 0};
    for (;;) {
        const int got = sigtimedwait(&set, nullptr, &limit);
        // An interruption by some other signal starts the wait again with the full limit. A
        // timeout fails with EAGAIN, which ends the loop with 0.
        if (got > 0 || errno != EINTR)
            return got > 0 ? got : 0;
    }
}

// Waits until path exists (the test's go-ahead), looking every 10 ms; false when it did not
// come in time.
bool waitForFile(const std::string& path)
{
    // Counts the pauses, not the clock: 60000 / 10 makes 6000 looks, so the real wait is somewhat
    // longer when each look takes time.
    for (int waited = 0; waited < fileWaitMs; waited += 10) {
        if (access(path.c_str(), F_OK) == 0)
            return true;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // One more look, for a file that appeared during the last pause.
    return access(path.c_str(), F_OK) == 0;
}

// Checks one line; true when it is an action the session knows.
bool valid(const std::string& line)
{
    // The parsed operands are thrown away; only whether they parse counts. A new verb needs an
    // entry here and a branch in start(): one accepted here alone would queue an empty
    // std::function, and calling that throws.
    std::string verb;
    std::string rest;
    split(line, verb, rest);
    int values[2] = {};
    std::uint32_t key = 0;
    std::intptr_t modifiers = 0;
    platform::Answer answer = platform::Answer::Ok;
    if (verb == "tap" || verb == "right-tap" || verb == "press" || verb == "shift-press" || verb == "drag" ||
        verb == "release" ||
        verb == "resize")
        return readInts(rest, 2, values);
    if (verb == "wheel" || verb == "hwheel") {
        int wheel[3] = {};
        return readInts(rest, 3, wheel);
    }
    if (verb == "key" || verb == "hold" || verb == "repeat" || verb == "lift")
        return readKeys(rest, key, modifiers);
    // start() converts the count to an unsigned 64-bit value, so -1 would turn into a number that
    // is never reached.
    if (verb == "wait-midi")
        return readInts(rest, 1, values) && values[0] >= 0;
    if (verb == "answer")
        return readAnswer(rest, answer);
    if (verb == "command" || verb == "play" || verb == "advance")
        return readInts(rest, 1, values) && values[0] >= 0;
    if (verb == "png" || verb == "mark" || verb == "wait-file")
        return !rest.empty();
    if (verb == "drop") {
        std::string path;
        return readDrop(rest, values, path);
    }
    // For these verbs the rest of the line is not checked: "close now" passes and acts like
    // "close".
    return verb == "type" || verb == "file" || verb == "close" || verb == "wait-request" || verb == "no-sound" ||
           verb == "wait-signal";
}

} // namespace

// Stops at the first bad line and reports it as path:number. Lines accepted before it stay in the
// list. The transcript is switched on even if the script then cannot be read.
bool Session::load(const char* path, std::string& problem)
{
    transcript().on = true;
    std::ifstream in(path);
    if (!in) {
        problem = std::string(path) + ": the session script cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in the message is the one an editor
        // shows.
        ++number;
        // Drops the carriage return of a CR LF line end before the test for an empty line, so that
        // a blank line in such a file is skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (!valid(line)) {
            problem = std::string(path) + ":" + std::to_string(number) + ": not a session action: " + line;
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

namespace {

const char* answerName(platform::Answer answer)
{
    switch (answer) {
    case platform::Answer::Yes: return "yes";
    case platform::Answer::No: return "no";
    case platform::Answer::Cancel: return "cancel";
    case platform::Answer::Ok: return "ok";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

} // namespace

// The base class picks the answer first, so the transcript line can hold question and answer
// together. A null text or caption is logged as empty, since printf-style %s must not be given
// null.
platform::Answer Session::RecordingServices::messageBox(const char* text, const char* caption,
                                                        platform::Buttons buttons)
{
    const platform::Answer answer = HeadlessServices::messageBox(text, caption, buttons);
    transcript().say("box %s: %s -> %s", caption ? caption : "", text ? text : "", answerName(answer));
    return answer;
}

bool Session::RecordingServices::fileDialog(platform::FileRequest& request)
{
    // Copied before the call because the dialog's result comes back in the same request.path.
    const std::string proposed = request.path;
    const bool chosen = HeadlessServices::fileDialog(request);
    transcript().say("file dialog %s -> %s", proposed.c_str(), chosen ? request.path.c_str() : "(cancelled)");
    return chosen;
}

// Polls like waitForFile(). With no midiReceived function set, it waits the full time and returns
// false, even for a count of 0.
bool Session::waitForMidi(std::uint64_t count) const
{
    const auto arrived = [&] { return midiReceived && midiReceived() >= count; };
    for (int waited = 0; waited < fileWaitMs; waited += 10) {
        if (arrived())
            return true;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return arrived();
}

// The queued closures hold references to the instance and to this session's window, host and sound
// output, so all of them must outlive the queue.
void Session::start(SingleInstance& instance)
{
    platform::HeadlessServices& host = recorder;
    platform::HeadlessWaveOut& output = sound;
    platform::HeadlessWindow& window = host.screen;
    // Answers for boxes and file dialogs are handed over just before the next action runs (or
    // at once, before the program starts, when no action comes before them), so that they
    // answer what that action asks.
    std::vector<std::function<void()>> answers;
    bool started = false;
    // Held back from the start, so that a signal sent before the script waits for it is not
    // the end of the program; the threads started later inherit the mask.
    if (std::find(lines.begin(), lines.end(), "wait-signal") != lines.end()) {
        const sigset_t set = endingSignals();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }
    for (const std::string& line : lines) {
        std::string verb;
        std::string rest;
        split(line, verb, rest);
        int v[2] = {};
        // The result is ignored on purpose: "play 3" fails for want of a second number but leaves
        // 3 in v[0]. The closures below copy the array, as v is gone by the time they run.
        readInts(rest, 2, v);
        std::function<void()> act;
        if (verb == "tap")
            act = [&window, v] { window.tap(v[0], v[1]); };
        else if (verb == "right-tap")
            act = [&window, v] {
                window.stylusDown(1, v[0], v[1]);
                window.stylusUp(1, v[0], v[1]);
            };
        else if (verb == "press")
            act = [&window, v] { window.stylusDown(0, v[0], v[1]); };
        else if (verb == "shift-press")
            act = [&window, v] { window.stylusDown(0, v[0], v[1], platform::keyflag::Shift); };
        else if (verb == "wheel" || verb == "hwheel") {
            int w[3] = {};
            readInts(rest, 3, w);
            const bool sideways = verb == "hwheel";
            act = [&window, w, sideways] { window.wheel(w[0], w[1], w[2], sideways); };
        }
        else if (verb == "drag")
            act = [&window, v] { window.stylusMove(v[0], v[1]); };
        else if (verb == "release")
            act = [&window, v] { window.stylusUp(0, v[0], v[1]); };
        else if (verb == "resize")
            act = [&window, v] { window.resize(v[0], v[1]); };
        else if (verb == "key") {
            std::uint32_t key = 0;
            std::intptr_t modifiers = 0;
            readKeys(rest, key, modifiers);
            act = [&window, key, modifiers] { window.pressKey(key, modifiers); };
        } else if (verb == "hold" || verb == "repeat" || verb == "lift") {
            std::uint32_t key = 0;
            std::intptr_t modifiers = 0;
            readKeys(rest, key, modifiers);
            if (verb == "lift")
                act = [&window, key, modifiers] { window.keyUp(key, modifiers); };
            else
                act = [&window, key, modifiers, repeat = verb == "repeat"] { window.keyDown(key, repeat, modifiers); };
        } else if (verb == "type") {
            act = [&window, rest] { window.type(rest.c_str()); };
        } else if (verb == "answer" || verb == "file" || verb == "no-sound") {
            // With "answer yes" followed by "command 5" later in a script, the answer waits in the
            // list until the command's entry runs. The transcript then shows "> answer yes" before
            // "> command 5".
            std::function<void()> give;
            platform::Answer answer = platform::Answer::Ok;
            if (verb == "no-sound")
                give = [&output] { output.refuseOpen = true; };
            else if (verb == "answer" && readAnswer(rest, answer))
                give = [&host, answer] { host.answers.push_back(answer); };
            else
                give = [&host, rest] { host.fileAnswers.push_back({rest, 1}); };
            const std::function<void()> echo = [line] { transcript().say("> %s", line.c_str()); };
            if (started) {
                answers.push_back([echo, give] {
                    echo();
                    give();
                });
            } else {
                echo();
                give();
            }
            // Skips the line that sets started, so several answers at the head of a script are all
            // handed over at once.
            continue;
        } else if (verb == "command") {
            const auto id = static_cast<std::uintptr_t>(v[0]);
            act = [&host, id] { host.postMessage({platform::msg::Command, id, 0}); };
        } else if (verb == "advance") {
            const auto ms = static_cast<std::uint32_t>(v[0]);
            act = [&host, ms] { host.advance(ms); };
        } else if (verb == "png") {
            act = [&window, rest] {
                if (!window.surface().writePng(rest.c_str()))
                    std::fprintf(stderr, "session: %s could not be written\n", rest.c_str());
            };
        } else if (verb == "mark") {
            // Creates the file empty, or empties an existing one. A wait-file in another session
            // can wait for it.
            act = [rest] {
                if (std::FILE* mark = std::fopen(rest.c_str(), "w"))
                    std::fclose(mark);
            };
        } else if (verb == "close") {
            act = [&window] { window.close(); };
        } else if (verb == "drop") {
            int point[2] = {};
            std::string path;
            readDrop(rest, point, path);
            act = [&window, point, path] { window.drop(path, point[0], point[1]); };
        } else if (verb == "wait-signal") {
            // Blocks the thread that runs the action. A signal closes the window as the close
            // action does; after a timeout the window stays open and the script goes on.
            act = [&window] {
                std::fprintf(stderr, "session: waiting for a signal\n");
                const int got = waitForSignal();
                if (got == 0) {
                    transcript().say("no signal came");
                    return;
                }
                transcript().say("signal %s", got == SIGTERM ? "SIGTERM" : "SIGINT");
                window.close();
            };
        } else if (verb == "wait-file") {
            // A timeout is only noted in the transcript; the next action still runs.
            act = [rest] {
                if (!waitForFile(rest))
                    transcript().say("no file came");
            };
        } else if (verb == "wait-midi") {
            act = [this, count = static_cast<std::uint64_t>(v[0])] {
                if (!waitForMidi(count))
                    transcript().say("no MIDI came");
            };
        } else if (verb == "wait-request") {
            act = [&instance] {
                if (!instance.waitForRequest(requestWaitMs))
                    transcript().say("no request came");
            };
        }
        started = true;
        if (verb == "play") {
            // "play 3" becomes three entries of one buffer each, every one logged as "> play 1".
            // The first takes the waiting answers and leaves the list empty for the others; "play
            // 0" queues nothing and leaves them for the next action.
            for (int i = 0; i < v[0]; ++i) {
                host.user.push_back([&output, before = std::exchange(answers, {})] {
                    for (const auto& give : before)
                        give();
                    transcript().say("> play 1");
                    // The output keeps all values played so far, so the size before the call marks
                    // where this buffer's values begin.
                    const std::size_t before = output.played.size();
                    if (!output.playBuffer()) {
                        transcript().say("nothing to play");
                        return;
                    }
                    // The largest magnitude in this buffer: 100, -300, 200 gives 300. Silence, or
                    // a buffer that added nothing, gives 0.
                    int peak = 0;
                    for (std::size_t i = before; i < output.played.size(); ++i)
                        peak = std::max(peak, std::abs(static_cast<int>(output.played[i])));
                    transcript().say("played %zu values, peak %d", output.played.size() - before, peak);
                });
            }
            continue;
        }
        // The order inside is fixed: the answers first, then the echo, then the action, which may
        // open the very box they are meant for.
        host.user.push_back([act, line, before = std::exchange(answers, {})] {
            for (const auto& give : before)
                give();
            transcript().say("> %s", line.c_str());
            act();
        });
    }
    // Queued behind every action, so it runs only if none of them has ended the composer.
    host.user.push_back([&host] {
        std::fprintf(stderr, "session: the script ran out while the composer still runs\n");
        host.endProcess(exitScriptRanOut);
    });
}
