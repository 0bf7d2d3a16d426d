// The folder walker between two threads, built with ThreadSanitizer and without Qt: a worker
// walks a generated tree (starting over at every end) while the main thread stops it through
// the cancel flag, at many different moments. ThreadSanitizer fails the run (exit code 66) on
// any data race; the program itself fails when a stop is not honoured.

#include "find/TDIWildFileFinder.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using Step = TDIWildFileFinder::Step;

namespace
{

int failures = 0;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// 30 folders of 3 levels with 20 files each; one file in ten is a match.
void makeTree(const fs::path& root)
{
    for (int folder = 0; folder < 30; ++folder) {
        const fs::path dir = root / ("d" + std::to_string(folder)) /
                             ("e" + std::to_string(folder % 3)) / ("f" + std::to_string(folder));
        fs::create_directories(dir);
        for (int file = 0; file < 20; ++file) {
            const char* extension = file % 10 == 0 ? ".jpg" : ".txt";
            std::ofstream(dir / ("file" + std::to_string(file) + extension)).put('x');
        }
    }
}

struct WalkResult {
    long matches = 0;
    long passes = 0;
    std::string lastPath;
};

// Walks on the worker thread until it is cancelled; after the join, the main thread reads the
// finder and the result.
void runOnce(TDIWildFileFinder& finder, std::atomic<bool>& cancel, int stopAfterPasses,
             std::chrono::microseconds stopDelay)
{
    cancel.store(false);
    std::atomic<long> passes{0};
    WalkResult result;
    std::thread worker([&] {
        Step step = Step::Match;
        while ((step = finder.NextMatch()) != Step::Cancelled) {
            if (step == Step::Match)
                ++result.matches;
            else
                passes.fetch_add(1);
        }
        result.passes = passes.load();
        result.lastPath = finder.CurrentPath();
    });

    const auto start = std::chrono::steady_clock::now();
    while (passes.load() < stopAfterPasses &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::yield();
    std::this_thread::sleep_for(stopDelay);
    const auto stopAt = std::chrono::steady_clock::now();
    cancel.store(true);
    worker.join();
    const auto stopped = std::chrono::steady_clock::now() - stopAt;

    check(result.passes >= stopAfterPasses, "the worker walked the tree before the stop");
    check(stopped < std::chrono::seconds(20), "the stop was honoured");
    // After the join the main thread owns the finder again.
    check(finder.CurrentPath() == result.lastPath, "the finder keeps its place after the stop");
    check(finder.NextMatch() == Step::Cancelled, "a set flag stops the next call at once");
}

} // namespace

int main()
{
    char pattern[] = "/tmp/tsan_wildfilefinder-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    makeTree(root);

    std::atomic<bool> cancel{false};
    {
        TDIWildFileFinder finder;
        finder.setCancelFlag(&cancel);
        finder.addIncludeFilter("*.JPG");
        finder.setSearchFolder(root.string());

        // One full walk on the main thread gives the figures the threaded runs are held to.
        long matchesPerPass = 0;
        while (finder.NextMatch() == Step::Match)
            ++matchesPerPass;
        check(matchesPerPass == 60, "one walk finds every match");

        // Stops right away, after some entries, and after whole walks.
        for (int round = 0; round < 40; ++round)
            runOnce(finder, cancel, round % 4, std::chrono::microseconds(round * 37 % 900));

        // The worker may also leave the finder mid-walk to a new search on the main thread.
        cancel.store(false);
        finder.setSearchFolder(root.string());
        long again = 0;
        while (finder.NextMatch() == Step::Match)
            ++again;
        check(again == matchesPerPass, "a new walk after the threaded runs finds every match");
    }

    std::error_code ignored;
    fs::remove_all(root, ignored);
    std::printf("tsan_wildfilefinder: %d failed checks\n", failures);
    return failures == 0 ? 0 : 1;
}
