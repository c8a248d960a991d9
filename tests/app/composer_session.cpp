/*
 * Runs the program in a home and runtime folder of the test's own and reads back what it did. run
 * passes it a script file through the environment, info has it describe a song as JSON, and
 * startedBefore prepares the folders as an earlier start would leave them. The free functions then
 * search the transcript, files and notes that result.
 */
#include "tests/app/composer_session.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

ComposerSession::ComposerSession()
{
    fs::create_directories(home());
    fs::create_directories(runtime());
    // The XDG base directory rules demand a runtime folder only its owner can access.
    chmod(runtime().c_str(), 0700);
}

std::vector<std::string> ComposerSession::environment(const std::string& script) const
{
    return {"HOME=" + home(), "XDG_RUNTIME_DIR=" + runtime(), "VELOTUNE_SESSION=" + script,
            "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_STATE_HOME", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
            "VELOTUNE_TRANSCRIPT"};
}

ProgramResult ComposerSession::run(const std::string& script, const std::vector<std::string>& args,
                                   const RunOptions& extra) const
{
    // Shared by all sessions of the process, so each run's script gets its own file name.
    static int sessions = 0;
    const std::string file = folder.write("session-" + std::to_string(++sessions) + ".txt", script);
    RunOptions options = extra;
    std::vector<std::string> env = environment(file);
    // Joined here because the assignment below replaces the environment copied from extra.
    env.insert(env.end(), extra.environment.begin(), extra.environment.end());
    options.environment = env;
    return runVelotune(args, options);
}

nlohmann::json ComposerSession::info(const std::string& song) const
{
    RunOptions options;
    options.environment = {"HOME=" + home()};
    const ProgramResult result = runVelotune({"info", song, "--json"}, options);
    EXPECT_EQ(result.status, 0) << result.err;
    // Output of a failed run is not parsed, which could throw; the caller gets a null value.
    return result.status == 0 ? nlohmann::json::parse(result.out) : nlohmann::json();
}

void ComposerSession::startedBefore(const std::string& lastSong) const
{
    fs::create_directories(songs());
    for (const auto& entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/data/demo"))
        fs::copy_file(entry.path(), songs() + "/" + entry.path().filename().string(),
                      fs::copy_options::overwrite_existing);
    // An ofstream creates the file but not its folder.
    fs::create_directories(fs::path(settingsFile()).parent_path());
    std::ofstream(settingsFile()) << "LastSong=" << lastSong << "\n";
}

::testing::AssertionResult inOrder(const std::string& transcript, const std::vector<std::string>& lines)
{
    std::istringstream in(transcript);
    std::string line;
    std::size_t next = 0;
    // Each transcript line matches at most one wanted line, so a line wanted twice must occur
    // twice. Others may lie between, and an empty list succeeds.
    while (next < lines.size() && std::getline(in, line)) {
        const std::string& want = lines[next];
        // A wanted "Saved..." matches "Saved song"; without the dots the whole line must be equal.
        const bool prefix = want.ends_with("...");
        if (prefix ? line.starts_with(want.substr(0, want.size() - 3)) : line == want)
            ++next;
    }
    if (next == lines.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no line \"" << lines[next] << "\" after \""
                                         << (next ? lines[next - 1] : std::string("the start")) << "\" in:\n"
                                         << transcript;
}

bool hasLine(const std::string& transcript, const std::string& line) { return bool(inOrder(transcript, {line})); }

// A file that can't be opened gives an empty string, the same as an empty file.
std::string fileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ComposerSession::fakeOpenerPath() const
{
    // Records the argument count, then one argument per line; a later call overwrites the record.
    const std::string script =
        folder.write("opener/xdg-open", "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > \"" + openerRecord() + "\"\n");
    chmod(script.c_str(), 0755);
    // The fake's folder comes first, so it is found before an installed xdg-open.
    return "PATH=" + folder.path("opener") + ":/usr/bin:/bin";
}

// Looks at the first pattern only, which the song must have. Keyed by step: of two notes on one
// step the later stays.
std::map<int, nlohmann::json> notesOf(const nlohmann::json& song, int track)
{
    std::map<int, nlohmann::json> notes;
    for (const nlohmann::json& note : song["patterns"][0]["notes"])
        if (note["track"] == track)
            notes[note["step"].get<int>()] = note;
    return notes;
}
