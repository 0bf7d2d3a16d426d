// Times a full walk of the folder search's walker over a large tree with a mask that matches
// nothing, against `find TREE -iname '*.xyz'` and fd (fdfind) doing the same, in alternating
// rounds, and prints the medians as files per second. Then times how long a stop set by another
// thread in the middle of a walk takes to be honoured.
//
//   vvi_bench_findwalk TREE FILES ROUNDS [FD_PROGRAM]
//
// FILES is the number of files the tree holds (checked by an untimed walk that matches every
// file). Without FD_PROGRAM fd is not timed. Our walk runs in this process, as it does in the
// program; find and fd are started as processes with their output thrown away.

#include "BenchMedian.h"
#include "find/TDIWildFileFinder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;
using Step = TDIWildFileFinder::Step;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "vvi_bench_findwalk: %s\n", message.c_str());
    std::exit(1);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs a program with its output sent to /dev/null; returns its wall time in ms.
double timeProgram(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + command[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(command[0] + " failed");
    return msSince(start);
}

double timeWalk(TDIWildFileFinder& finder, const std::string& tree)
{
    finder.setSearchFolder(tree);
    const Clock::time_point start = Clock::now();
    const Step step = finder.NextMatch();
    const double ms = msSince(start);
    if (step != Step::End)
        fail("the walk matched something with a mask that matches nothing");
    return ms;
}

long countFiles(const std::string& tree)
{
    TDIWildFileFinder finder;
    finder.addIncludeFilter("*");
    finder.setSearchFolder(tree);
    long files = 0;
    while (finder.NextMatch() == Step::Match)
        ++files;
    return files;
}

// How long after the flag is set a walk in progress on another thread returns, in ms; negative
// when the walk had already ended.
double stopLatency(const std::string& tree, std::chrono::microseconds after)
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> started{false};
    TDIWildFileFinder finder;
    finder.setCancelFlag(&cancel);
    finder.addIncludeFilter("*.xyz");
    finder.setSearchFolder(tree);
    Step step = Step::Match;
    Clock::time_point returned;
    std::thread worker([&] {
        started = true;
        step = finder.NextMatch();
        returned = Clock::now();
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(after);
    const Clock::time_point stopAt = Clock::now();
    cancel = true;
    worker.join();
    if (step != Step::Cancelled)
        return -1;
    return std::chrono::duration<double, std::milli>(returned - stopAt).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        fail("usage: vvi_bench_findwalk TREE FILES ROUNDS [FD_PROGRAM]");
    const std::string tree = argv[1];
    const long files = std::atol(argv[2]);
    const int rounds = std::atoi(argv[3]);
    const std::string fd = argc > 4 ? argv[4] : "";
    if (files <= 0 || rounds <= 0)
        fail("FILES and ROUNDS must be positive");

    const long counted = countFiles(tree);
    if (counted != files)
        fail("the walker found " + std::to_string(counted) + " files, expected " +
             std::to_string(files));

    TDIWildFileFinder finder;
    finder.addIncludeFilter("*.xyz");
    const std::vector<std::string> find = {"find", tree, "-iname", "*.xyz"};
    const std::vector<std::string> fdCommand = {
        fd, "--hidden", "--no-ignore", "--ignore-case", "--glob", "*.xyz", tree};

    // Untimed first round of each: caches warm, programs loaded.
    timeWalk(finder, tree);
    timeProgram(find);
    if (!fd.empty())
        timeProgram(fdCommand);

    std::vector<double> ours;
    std::vector<double> findTimes;
    std::vector<double> fdTimes;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(timeWalk(finder, tree));
        findTimes.push_back(timeProgram(find));
        if (!fd.empty())
            fdTimes.push_back(timeProgram(fdCommand));
    }

    const auto row = [&](const char* name, const std::vector<double>& times) {
        const double ms = median(times);
        std::printf("%-34s %9.1f ms %12.0f files/s %8.2fx find\n", name, ms, files / ms * 1000,
                    median(findTimes) / ms);
    };
    std::printf("Full walk of %ld files, mask *.xyz, median of %d rounds (warm cache):\n", files,
                rounds);
    row("walker (TDIWildFileFinder)", ours);
    row("find -iname '*.xyz'", findTimes);
    if (!fd.empty())
        row("fdfind -HI -i -g '*.xyz'", fdTimes);

    // Stops at a quarter, half and three quarters of a walk.
    const double walkMs = median(ours);
    std::vector<double> latencies;
    int tooLate = 0;
    for (int round = 0; round < 3 * rounds; ++round) {
        const auto after =
            std::chrono::microseconds(static_cast<long>(walkMs * 1000 * (round % 3 + 1) / 4));
        const double latency = stopLatency(tree, after);
        if (latency < 0)
            ++tooLate;
        else
            latencies.push_back(latency);
    }
    if (latencies.empty()) {
        std::printf("Stop during a walk: every walk ended before the stop\n");
        return 0;
    }
    std::printf("Stop during a walk: median %.3f ms, longest %.3f ms after the flag (%zu stops",
                median(latencies), *std::max_element(latencies.begin(), latencies.end()),
                latencies.size());
    if (tooLate > 0)
        std::printf(", %d walks ended first", tooLate);
    std::printf(")\n");
    return 0;
}
