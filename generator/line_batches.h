// Runs a command over the puzzles of its inputs on several threads, and prints what each
// puzzle gave in input order, as if one thread had done it all.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "generator/puzzle_input.h"
#include "generator/worker_threads.h"

// What one puzzle gives: text for standard output and for standard error (each may be
// empty), and whether it failed (the command then ends with status 1).
struct LineResult {
    std::string out;
    std::string err;
    bool failed = false;
};

// Called with each puzzle as read, on any thread.
using LineWork = std::function<LineResult(const PuzzleText& puzzle)>;

// Reads the puzzles to the end in batches: those already there, up to a few thousand, go
// to `jobs` threads at once; their results are written in order and `out` is flushed before
// the next read waits, so that a line typed at a terminal is answered at once. An input
// that cannot be read is said on `err`, and nothing is read at all when a named file cannot
// be opened. Returns 1 when a puzzle failed or an input could not be read, else 0.
int RunOverPuzzles(PuzzleReader& reader, std::ostream& out, std::ostream& err, int jobs, const LineWork& work);
