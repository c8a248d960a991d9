// MIDI in end to end: a private JACK server (jackd with its dummy driver, no real-time
// scheduling, a name of its own in JACK_DEFAULT_SERVER), the small sender (midi_sender.cpp)
// playing a phrase into velotune:midi_in while a scripted composer session records it, the
// song saved and read back with velotune info --json. Where jackd cannot start, the tests
// skip with its reason; the ALSA sequencer's port is tested where /dev/snd/seq exists.
#include "tests/app/composer_session.h"

#include <jack/jack.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {


std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& log)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        envText.emplace_back(*e);
    envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> env;
    for (const std::string& e : envText)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &files, nullptr, args.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Its exit status (128 + signal), waiting for it.
int finish(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A JACK server of the test's own: jackd, dummy driver, no real-time scheduling.
class JackServer {
public:
    JackServer(std::string serverName, std::string logPath) : name(std::move(serverName)), log(std::move(logPath)) {}
    ~JackServer() { stop(); }

    // Starts it and waits until it takes clients (or has ended); false with the reason.
    bool start(std::string& why)
    {
        // The probes' failures while the server comes up are no news.
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        pid = spawn({"jackd", "--no-realtime", "--name", name, "-d", "dummy", "-r", "44100", "-p", "256"}, {}, log);
        if (pid < 0) {
            why = "jackd cannot be started (not installed?)";
            return false;
        }
        // Asked every 10 ms until it answers or ends; 60 s at most, as the sessions wait.
        for (int waited = 0; waited < 60000; waited += 10) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                why = "jackd ended at its start: " + fileText(log);
                return false;
            }
            jack_status_t answer{};
            if (jack_client_t* probe = jack_client_open("velotune_probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &answer, name.c_str())) {
                jack_client_close(probe);
                return true;
            }
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        why = "jackd did not take clients within 60 s: " + fileText(log);
        return false;
    }
    void stop()
    {
        if (pid < 0)
            return;
        kill(pid, SIGTERM);
        finish(pid);
        pid = -1;
    }

    std::string name;
    std::string log;
    pid_t pid = -1;
};

class MidiSession : public ComposerSession {
protected:
    void SetUp() override
    {
        std::string why;
        if (!server.start(why))
            GTEST_SKIP() << why;
    }
    // The sender, in the background: plays notes into velotune:midi_in once ready exists.
    pid_t sendWhen(const std::string& ready, const std::vector<std::string>& notes)
    {
        std::vector<std::string> argv = {MIDI_SENDER, "--when", ready, "velotune:midi_in"};
        argv.insert(argv.end(), notes.begin(), notes.end());
        return spawn(argv, {jackServer()}, folder.path("sender.log"));
    }
    std::string jackServer() const { return "JACK_DEFAULT_SERVER=" + server.name; }
    // The composer's run on the private server.
    RunOptions jackOptions() const
    {
        RunOptions options;
        options.environment = {jackServer()};
        return options;
    }

    JackServer server{"velotune-test-" + std::to_string(getpid()), folder.path("jackd.log")};
};

} // namespace

TEST_F(MidiSession, APhrasePlayedIntoTheJackPortIsRecordedStepByStepWithItsVelocities)
{
    startedBefore(demoSong());
    const std::string ready = folder.path("ready");
    // C5, D5, E5 and G5 on any channel (the second on channel 10): four steps of the cursor's
    // row from its first step on, each with its velocity as the volume.
    const pid_t sender = sendWhen(ready, {"60:127", "62:64:10", "64:32", "67:100"});
    ASSERT_GT(sender, 0);
    const ProgramResult r = run("tap 24 54\nkey space\nkey ctrl+r\nmark " + ready + "\nwait-midi 8\nfile " + songs() +
                                    "/phrase.vlu\nkey ctrl+shift+s\nkey Escape\n",
                                {}, jackOptions());
    EXPECT_EQ(finish(sender), 0) << fileText(folder.path("sender.log"));
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"MIDI input on JACK port velotune:midi_in", "> key ctrl+r", "record on", "> wait-midi 8",
                                "note written at step 1", "note C5 on track 1 at 100%", "note released",
                                "note written at step 2", "note D5 on track 1 at 50%", "note written at step 3",
                                "note E5 on track 1 at 25%", "note written at step 4", "note G5 on track 1 at 79%",
                                "note released"}))
        << r.out;

    const auto notes = notesOf(info(songs() + "/phrase.vlu"), 0);
    const struct {
        int step;
        int semitones;
        int velocity;
    } expected[] = {{0, 0, 127}, {1, 2, 64}, {2, 4, 32}, {3, 7, 100}};
    for (const auto& e : expected) {
        ASSERT_TRUE(notes.count(e.step)) << e.step << r.out;
        const nlohmann::json& note = notes.at(e.step);
        EXPECT_FLOAT_EQ(note["pitch"].get<float>(), static_cast<float>(std::pow(2.0, e.semitones / 12.0))) << e.step;
        EXPECT_EQ(note["volume"].get<float>(), static_cast<float>(e.velocity) / 127.0f) << e.step;
    }
}

TEST_F(MidiSession, AJackServerThatStopsIsSaidOnceAndOneThatRunsAgainIsJoinedAgain)
{
    startedBefore(demoSong());
    const std::string ready1 = folder.path("ready1");
    const std::string stopNow = folder.path("stop-server");
    const std::string ready2 = folder.path("ready2");
    const pid_t first = sendWhen(ready1, {"60:100"});
    ASSERT_GT(first, 0);
    // The test's side: once the first note is in, the server stops and starts again, and the
    // second sender plays once the composer is back on it.
    pid_t second = -1;
    std::string restartProblem;
    std::thread serverSide([&] {
        for (int waited = 0; waited < 60000 && access(stopNow.c_str(), F_OK) != 0; waited += 10) {
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        server.stop();
        if (!server.start(restartProblem))
            return;
        second = sendWhen(ready2, {"62:50"});
    });
    // Messages and server changes: the first note's two, the server gone, joined again, the
    // second note's two.
    const ProgramResult r = run("tap 24 54\nkey space\nkey ctrl+r\nmark " + ready1 + "\nwait-midi 2\nmark " + stopNow +
                                    "\nwait-midi 4\nmark " + ready2 + "\nwait-midi 6\nfile " + songs() +
                                    "/again.vlu\nkey ctrl+shift+s\nkey Escape\n",
                                {}, jackOptions());
    serverSide.join();
    ASSERT_TRUE(restartProblem.empty()) << restartProblem;
    EXPECT_EQ(finish(first), 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(finish(second), 0) << fileText(folder.path("sender.log"));
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string gone = "MIDI input: the JACK server went away; the composer goes on without it";
    EXPECT_TRUE(inOrder(r.out, {"MIDI input on JACK port velotune:midi_in", "> wait-midi 2", "note written at step 1",
                                "> wait-midi 4", gone, "MIDI input on JACK port velotune:midi_in again",
                                "> wait-midi 6", "note written at step 2", "note D5 on track 1 at 39%"}))
        << r.out;
    // Said once on stderr, as the user hears of it.
    EXPECT_EQ(r.err, "velotune: " + gone + "\nvelotune: MIDI input on JACK port velotune:midi_in again\n");
    const auto notes = notesOf(info(songs() + "/again.vlu"), 0);
    ASSERT_TRUE(notes.count(0) && notes.count(1)) << r.out;
    EXPECT_EQ(notes.at(0)["volume"].get<float>(), 100.0f / 127.0f);
    EXPECT_EQ(notes.at(1)["volume"].get<float>(), 50.0f / 127.0f);
}

// The ALSA sequencer's port "Velotune": where the sequencer is there, a phrase sent to it is
// recorded as through JACK. No JACK server is needed (the composer runs without one).
TEST_F(ComposerSession, APhrasePlayedIntoTheAlsaSequencerPortIsRecorded)
{
    if (access("/dev/snd/seq", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no ALSA sequencer here: /dev/snd/seq is not there (load the snd-seq module)";
    startedBefore(demoSong());
    const std::string ready = folder.path("ready");
    const pid_t sender = spawn({MIDI_SENDER, "--when", ready, "--alsa", "Velotune", "60:127", "64:64"}, {},
                               folder.path("sender.log"));
    ASSERT_GT(sender, 0);
    const ProgramResult r = run("tap 24 54\nkey space\nkey ctrl+r\nmark " + ready + "\nwait-midi 4\nfile " + songs() +
                                "/alsa.vlu\nkey ctrl+shift+s\nkey Escape\n");
    EXPECT_EQ(finish(sender), 0) << fileText(folder.path("sender.log"));
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"MIDI input on ALSA sequencer port Velotune", "> wait-midi 4", "note written at step 1",
                                "note written at step 2", "note E5 on track 1 at 50%"}))
        << r.out;
    const auto notes = notesOf(info(songs() + "/alsa.vlu"), 0);
    ASSERT_TRUE(notes.count(0) && notes.count(1)) << r.out;
    EXPECT_EQ(notes.at(0)["volume"].get<float>(), 1.0f);
    EXPECT_EQ(notes.at(1)["volume"].get<float>(), 64.0f / 127.0f);
}
