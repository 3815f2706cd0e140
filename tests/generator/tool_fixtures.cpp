/*
 * Helpers that run the built generator for the tool tests. RunTool runs it through a shell,
 * feeding its input from a temporary file and collecting its exit code, standard output and
 * standard error from files. ExecTool, StartWriter, SaysSoon and Finish run it as a live child
 * instead. StartWriter gives a writable standard input and a readable standard error. SaysSoon
 * polls that error stream for a phrase, and Finish closes the input, reaps the child and releases
 * the pipe, so Finish must come last. Records and LineOf decode a level file's bytes into puzzles.
 */
#include "tests/generator/tool_fixtures.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "generator/commands/commands.h"
#include "grading/grid_geometry.h"
#include "tests/support/temp_dir.h"

// The engine's tables, built once before any test of the program runs.
static const struct GeometryBuilt {
    // The constructor of this static object runs during static initialisation, so the tables exist
    // before main starts any test.
    GeometryBuilt() { BuildGridGeometry(); }
} geometryBuilt;

const std::string samplePuzzle = "006020005050071236001006809600207390003098400100003080205640173360700950010300000";
const std::string sampleSolution = "836924715459871236721536849648257391573198462192463587285649173364712958917385624";

std::string Dotted(std::string puzzle)
{
    for (char& c : puzzle)
        if (c == '0') c = '.';
    return puzzle;
}

std::string WithConflict(std::string puzzle)
{
    // Cells 0 and 1 share the first row, so two sixes there always conflict, whatever the rest of
    // the puzzle holds.
    puzzle[0] = puzzle[1] = '6';
    return puzzle;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::remove(path);
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<PuzzleRecord> Records(const std::string& bytes)
{
    // The file has a 16-byte header, then 164 bytes per record; a trailing partial record is
    // dropped. For example, 354 bytes gives (354 - 16) / 164 = 2 records.
    if (bytes.size() < 16) return {};
    std::vector<PuzzleRecord> records((bytes.size() - 16) / 164);
    std::memcpy(records.data(), bytes.data() + 16, records.size() * 164);
    return records;
}

std::string LineOf(const PuzzleRecord& record)
{
    std::string line(81, '0');
    // Givens hold digit values, 0 for an empty cell, so adding '0' gives the usual 81-character
    // line.
    for (int i = 0; i < 81; ++i) line[i] = static_cast<char>('0' + record.givens[i]);
    return line;
}

std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string FullDiskAt(int temporaryFile)
{
    // Under AddressSanitizer the library comes before the sanitizer's runtime in the list of
    // loaded libraries, which the runtime refuses unless told not to check.
    return "VAKIDO_FAIL_TEMPORARY_FILE=" + std::to_string(temporaryFile) + " LD_PRELOAD=" + Quoted(FAILING_WRITE_LIBRARY) +
           " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
}

// As root, the command drops to uid and gid 65534 with no supplementary groups; otherwise the
// prefix is empty.
std::string AsOrdinaryUser() { return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""; }

ToolRun RunTool(const std::string& arguments, const std::string& input, const std::string& where,
                const std::string& outputPath, const std::string& prefix)
{
    TempDir io;
    const std::string in = io.Write("in", input);
    const std::string command = "cd " + Quoted(where) + " && " + prefix + " " + Quoted(VAKIDOGENERATOR) + " " + arguments + " <" +
                                Quoted(in) + " >" + Quoted(outputPath.empty() ? io / "out" : outputPath) + " 2>" +
                                Quoted(io / "err");
    const int status = std::system(command.c_str());
    ToolRun run;
    // A shell killed by a signal, or a system call that failed, reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(io / "out");
    run.err = ReadAll(io / "err");
    return run;
}

int Check(const std::string& path, std::string* output)
{
    std::ostringstream out, err;
    const int status = RunCheck({path}, out, err);
    *output = out.str() + err.str();
    return status;
}

bool WaitUntilCatches(int pid, int signal)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    const std::string program = std::filesystem::canonical(VAKIDOGENERATOR).string();
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // Until the child has exec'd the tool, its exe link points elsewhere, and its signal mask
        // is not yet the tool's own.
        if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string() != program) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        std::ifstream in(status);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void ExecTool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(VAKIDOGENERATOR)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(VAKIDOGENERATOR, argv.data());
    // Reached only if execv fails; _exit keeps the forked child from running the test process's
    // exit handlers.
    _exit(127);
}

Writer StartWriter(const std::vector<std::string>& arguments)
{
    // Close-on-exec, so that a later writer does not hold this one's input open.
    int input[2], error[2];
    EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(error, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(error[1], STDERR_FILENO);
        // Standard output is discarded, so a writer never blocks on output that nobody reads.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        close(input[1]);
        close(error[0]);
        ExecTool(arguments);
    }
    close(input[0]);
    close(error[1]);
    return {pid, input[1], error[0]};
}

bool SaysSoon(const Writer& writer, const std::string& words, std::string& said)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Non-blocking reads let the loop reach its one-minute deadline when nothing arrives.
    fcntl(writer.error, F_SETFL, O_NONBLOCK);
    while (said.find(words) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        char buffer[512];
        const ssize_t n = read(writer.error, buffer, sizeof buffer);
        if (n > 0) said.append(buffer, static_cast<size_t>(n));
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return said.find(words) != std::string::npos;
}

int Finish(const Writer& writer)
{
    // Closing the input gives end-of-file to a child waiting on standard input, such as import, so
    // waitpid can return.
    close(writer.input);
    int status = 0;
    waitpid(writer.pid, &status, 0);
    close(writer.error);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
