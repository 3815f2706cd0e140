// Running one piece of work on several threads at once, as the level makers and the line
// batches do.
#pragma once

#include <functional>

// One thread per processor.
int DefaultJobs();

// Runs `work` on `threads` threads, this one among them, and waits for all; `work` shares
// its tasks out itself, so fewer threads (when no more can be started) do the same. An exception
// that leaves `work` on any thread (an allocation that failed, say) is thrown again here
// once every thread has finished, so that the command ends with a message rather than
// the process with an abort.
void RunOnThreads(int threads, const std::function<void()>& work);
