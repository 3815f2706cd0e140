/*
 * Runs one function on several threads and hands the first exception back to the caller.
 * RunOnThreads starts up to threads - 1 helpers and runs the same work on the calling thread. It
 * then joins every helper and rethrows whichever exception was caught first.
 */
#include "generator/worker_threads.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// hardware_concurrency may report 0, so the result is always at least 1.
int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void RunOnThreads(int threads, const std::function<void()>& work)
{
    std::exception_ptr failure;
    std::mutex failureLock;
    auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < threads; ++t) helpers.emplace_back(guarded);
    } catch (const std::exception&) {
        // No room for another thread: those started, and this one, share the work.
    }
    guarded();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
}
