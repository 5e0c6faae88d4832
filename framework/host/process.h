// TProcess: the program as a process: ending it (after the registered clean-ups, newest first),
// running another program and waiting for it, the free memory figures and memory made ready
// ahead.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TMemoryFigures {
    // Free physical memory plus free swap (plus free heap where known), at most 2147483647.
    std::int32_t TotalFree = 0;
    // The largest block the program could still obtain, at most 2147483647.
    std::int32_t LargestBlock = 0;
};

struct TRunResult {
    bool Started = false;  // false when the program could not be started
    int ExitCode = 0;      // its exit code; 128 + signal number when a signal ended it
};

class TProcess {
  public:
    virtual ~TProcess() = default;

    // Registers a clean-up that Exit runs before the process ends (restoring the terminal, say).
    void AddExitCleanup(std::function<void()> cleanup) { Cleanups.push_back(std::move(cleanup)); }

    // Runs the clean-ups, flushes and closes standard output and ends the process.
    [[noreturn]] void Exit(int code) {
        RunExitCleanups();
        EndProcess(code);
        // A virtual call does not carry [[noreturn]] for the compiler; an override that did
        // return would be a fault.
        std::abort();
    }

    // Runs the program at path (no shell, no arguments beyond its own name) and waits for it.
    virtual TRunResult RunProgram(const std::string& path) = 0;

    virtual TMemoryFigures FreeMemory() const = 0;
    // The machine's physical memory in bytes; the largest size_t when unknown.
    virtual std::size_t PhysicalMemory() const = 0;
    // Makes about `heapBytes` of the heap and a stretch of the stack resident once and leaves
    // them with the allocator, so that later work (a burst of typing) finds memory the process
    // has already touched instead of faulting in fresh pages. Nothing where the system does
    // not reward it.
    virtual void WarmUpMemory(std::size_t /*heapBytes*/) {}

  protected:
    [[noreturn]] virtual void EndProcess(int code) = 0;

  private:
    void RunExitCleanups() {
        // Taken out first so that a clean-up which ends up in Exit again cannot loop.
        std::vector<std::function<void()>> cleanups;
        cleanups.swap(Cleanups);
        for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it)
            (*it)();
    }

    std::vector<std::function<void()>> Cleanups;
};
