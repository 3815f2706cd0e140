// What the tool's tests share: a sample puzzle, files read whole, and the real program run
// as a person runs it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "puzzles/puzzle_file.h"

// A sample Easy puzzle and its solution.
extern const std::string samplePuzzle;
extern const std::string sampleSolution;

// The puzzle with '.' for its empty cells.
std::string Dotted(std::string puzzle);
// The puzzle with its first two cells set to the same given: a conflict.
std::string WithConflict(std::string puzzle);

std::string ReadAll(const std::string& path);
// Puts `bytes` where `path` names, in place of whatever stands there.
void WriteFile(const std::string& path, const std::string& bytes);
// The records of a puzzle file's bytes.
std::vector<PuzzleRecord> Records(const std::string& bytes);
// The givens of a record as a line of digits.
std::string LineOf(const PuzzleRecord& record);

// `check` on one file in process: its status, with stdout and stderr in `output`.
int Check(const std::string& path, std::string* output);

// The real vakidogenerator, run through the shell with these arguments (already quoted
// where they need it), standard input from `input`, in the directory `where`.
struct ToolRun {
    int status = -1;  // the exit status; -1 when the program did not exit
    std::string out;
    std::string err;
};
// Standard output goes to `outputPath` when one is named (/dev/full, say), and is then not read.
// `prefix` comes before the program in the shell command: variables, or a command and ';'.
ToolRun RunTool(const std::string& arguments, const std::string& input = "", const std::string& where = ".",
                const std::string& outputPath = "", const std::string& prefix = "");

// A RunTool prefix that runs the program as an ordinary user (nobody) when the tests run as
// root, who may write every file: for the refusals an ordinary user meets.
std::string AsOrdinaryUser();

// A path quoted for the shell.
std::string Quoted(const std::string& path);

// A RunTool prefix that stands in for a full disk: every write to the program's
// `temporaryFile`-th temporary file (counted from 1) fails with ENOSPC.
std::string FullDiskAt(int temporaryFile);

// Waits until the process runs the real program (a child forked from a test may still be
// the test, which can catch signals of its own) and catches `signal` (its handler is
// installed), for at most 30 seconds: a signal sent before would end it unhandled, or be
// lost. False when it never does.
bool WaitUntilCatches(int pid, int signal);

// In a forked child: runs the tool with the arguments in place of the child, or ends the
// child with status 127 when it cannot.
[[noreturn]] void ExecTool(const std::vector<std::string>& arguments);

// The real program started with its standard input and error on pipes (standard output to
// /dev/null), to be watched while it runs.
struct Writer {
    pid_t pid;
    int input;  // write end of its standard input
    int error;  // read end of its standard error
};
Writer StartWriter(const std::vector<std::string>& arguments);
// Reads the program's standard error into `said` until it holds `words`, for at most a minute.
bool SaysSoon(const Writer& writer, const std::string& words, std::string& said);
// Closes its standard input and waits for it: its exit status, or -1.
int Finish(const Writer& writer);
