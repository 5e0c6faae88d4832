// What both editor-view figure programs measure with: the median of samples, the time `wc -l`
// takes on a file (the yardstick for opening it), and a field of a process's /proc status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace measuring {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// -1 for no samples.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// One run of `wc -l path`, in ms; -1 when wc cannot be started.
inline double WcOnceMs(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"wc", "-l", path.c_str(), nullptr};
    const auto start = Clock::now();
    pid_t pid;
    const bool started =
        posix_spawnp(&pid, "wc", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return MsSince(start);
}

// The median of five runs of `wc -l path`, in ms; -1 when wc cannot be started.
inline double WcMs(const std::string& path) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const double ms = WcOnceMs(path);
        if (ms < 0)
            return -1;
        runs.push_back(ms);
    }
    return Median(runs);
}

// A field such as "VmHWM:" of /proc/<process>/status ("self" or a pid) in kB; -1 when unknown.
inline long StatusKb(const std::string& process, const std::string& field) {
    std::ifstream in("/proc/" + process + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + field.size());
    }
    return -1;
}

}  // namespace measuring
