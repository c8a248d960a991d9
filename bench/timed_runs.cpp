/*
 * Times a program run as a child process, and prepares on disk the files of the dense song.
 * runTimed forks, waits for that child and reports wall time, peak memory and whether it exited
 * with 0. denseSongFolder writes the sample files first, then builds the song from their paths and
 * saves it beside them.
 */
#include "bench/timed_runs.h"

#include "platform/headless/headless_services.h"
#include "platform/services.h"
#include "song/headless_song_host.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TimedRun runTimed(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execvp needs a null pointer after the last argument. The other pointers borrow argv's
    // strings, which outlive the call.
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit skips the parent's copied stdio buffers, which
        // exit would flush a second time; 127 leaves ok false.
        _exit(127);
    }
    TimedRun run;
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, so the peaks of earlier runs do not mix in.
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

fs::path denseSongFolder(const char* program, const DenseSong& dense)
{
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (std::string("velotune-") + program + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: no temporary folder in %s\n", program, base.c_str());
        return {};
    }
    const fs::path folder = pattern;
    fs::create_directories(folder / "samples");
    std::vector<std::string> samplePaths;
    for (int t = 0; t < DenseSong::tracks; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "track%02d.wav", t);
        const fs::path p = folder / "samples" / name;
        writeFile(p, waveFileBytes(dense.samples[std::size_t(t)], DenseSong::sampleRate));
        samplePaths.push_back(p.string());
    }
    platform::HeadlessServices services;
    platform::install(services);
    HeadlessSongHost host((folder / "samples").c_str());
    buildDenseSong(host.engine(), dense, samplePaths);
    if (host.save((folder / "dense.vlu").c_str()))
        return folder;
    std::fprintf(stderr, "%s: the song could not be written in %s\n", program, folder.c_str());
    fs::remove_all(folder);
    return {};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // values must not be empty. Sorted 1, 2, 3 gives 2; sorted 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
