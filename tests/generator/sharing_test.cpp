// Readers of a level file share it with each other and hold it only while they read: the
// real programs side by side, with a slow reader of their output and the game's own open.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "puzzles/puzzle_file.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// An Easy file of 500 puzzles, whose dump is larger than a pipe holds: a `dump | less`
// that nobody pages through leaves dump waiting.
std::string LongLevelFile(const TempDir& dir)
{
    EXPECT_EQ(RunTool("--out " + Quoted(dir.path()) + " --level 1 --count 500 --seed 6 --quiet").status, 0);
    return dir / "makkelijk.vdb";
}

// The real program with its standard output on a pipe that the caller reads, or not.
struct Reader {
    pid_t pid;
    int output;
};

Reader StartReader(const std::vector<std::string>& arguments)
{
    int output[2];
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        ExecTool(arguments);
    }
    close(output[1]);
    return {pid, output[0]};
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(Files, AReaderWhoseOutputWaitsHoldsNoLevelFile)
{
    TempDir dir;
    const std::string file = LongLevelFile(dir);
    // dump into a pipe that is read a little and then not at all: dump waits to print.
    const Reader dump = StartReader({"dump", file});
    char first[256];
    ASSERT_GT(read(dump.output, first, sizeof first), 0);
    ASSERT_EQ(waitpid(dump.pid, nullptr, WNOHANG), 0) << "dump finished; its output should wait";

    // The game draws a puzzle meanwhile, and other readers read.
    const PuzzleFile game = OpenPuzzleFile(file);
    EXPECT_NE(game, noPuzzleFile) << "the game cannot open a file that only a waiting dump reads";
    ClosePuzzleFile(game);
    const ToolRun check = RunTool("check " + Quoted(file));
    EXPECT_EQ(check.status, 0) << check.err;
    const ToolRun print = RunTool("print " + Quoted(file) + " --count 2 --seed 1 -q -o " + Quoted(dir / "beside.pdf"));
    EXPECT_EQ(print.status, 0) << print.err;

    close(dump.output);  // the reader of the pipe goes away: dump ends, as a pipeline's does
    EXPECT_EQ(ExitStatus(dump.pid), -SIGPIPE);
}

TEST(Files, ReadersOfOneLevelFileDoNotRefuseEachOther)
{
    TempDir dir;
    const std::string file = LongLevelFile(dir);
    for (int round = 0; round < 4; ++round) {
        const std::string sheet = dir / ("sheet" + std::to_string(round) + ".pdf");
        const Reader readers[] = {
            StartReader({"check", file}),
            StartReader({"print", file, "--count", "3", "--seed", "2", "-q", "-o", sheet}),
            StartReader({"rate", "--jobs", "1", file}),
            StartReader({"dump", file}),
        };
        for (const Reader& reader : readers) {
            // Each one's output is read to its end, so that none waits on a full pipe.
            char buffer[4096];
            while (read(reader.output, buffer, sizeof buffer) > 0) {
            }
            close(reader.output);
            EXPECT_EQ(ExitStatus(reader.pid), 0) << "round " << round;
        }
    }
}

TEST(Files, AReaderWaitsAMomentForTheGameAndNeverForAWriter)
{
    TempDir dir;
    const std::string file = LongLevelFile(dir);

    // The game holds the file for its draw: check says it waits, and reads once it is let go.
    PuzzleFile game = OpenPuzzleFile(file);
    ASSERT_NE(game, noPuzzleFile);
    const Writer check = StartWriter({"check", file});
    std::string said;
    EXPECT_TRUE(SaysSoon(check, "in use by another program; waiting for it a moment", said)) << said;
    ClosePuzzleFile(game);
    EXPECT_EQ(Finish(check), 0) << said;

    // Held for good, the file is refused after the wait, as before; the wait is said once.
    game = OpenPuzzleFile(file);
    const ToolRun refused = RunTool("dump " + Quoted(file));
    ClosePuzzleFile(game);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(file + ": in use by another program\n"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("waiting"), refused.err.rfind("waiting")) << refused.err;

    // An import waiting for its input holds the folder: readers of its files go ahead.
    const Writer import = StartWriter({"import", "--out", dir.path()});
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    bool held = false;
    for (int i = 0; i < 6000 && !held; ++i) {
        held = ::flock(folder, LOCK_EX | LOCK_NB) != 0;
        if (!held) {
            ::flock(folder, LOCK_UN);
            usleep(10000);
        }
    }
    close(folder);
    ASSERT_TRUE(held) << "the import never took the folder";
    const ToolRun dump = RunTool("dump " + Quoted(file));
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(Finish(import), 0);
}

}  // namespace
