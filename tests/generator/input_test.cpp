// The tool's one reader of text input, through the real program: every line end, endless
// lines, named pipes and a closed standard input, for each command that reads puzzles.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/generator/tool_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Each command over the same input, with what it must print and its status.
TEST(Input, EveryLineEndEndlessLinesAndPipes)
{
    TempDir dir;
    const std::string into = Quoted(dir / "files");
    ASSERT_EQ(std::system(("mkdir " + into).c_str()), 0);
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string p = samplePuzzle;
    struct Case {
        const char* what;
        std::string input;
        int rated, status;  // lines rate prints, and every command's status
        std::string says;   // in standard error, from every command
    };
    const Case cases[] = {
        {"line feeds", p + "\n" + p + "\n" + p + "\n", 3, 0, ""},
        {"carriage returns and line feeds", p + "\r\n" + p + "\r\n" + p, 3, 0, ""},
        {"carriage returns alone", p + "\r" + p + "\r" + p + "\r", 3, 0, ""},
        {"the ends mixed, a blank line in CRs", p + "\r\r" + p + "\n" + p + "\r\n", 3, 0, ""},
        {"a line of 100,000 characters after a puzzle", p + "\n" + std::string(100000, '1') + "\n" + p + "\n", 1, 1,
         "-:2: a line longer than 65536 bytes; no puzzle is that long"},
    };
    for (const Case& c : cases) {
        const ToolRun rated = RunTool("rate", c.input);
        EXPECT_EQ(rated.status, c.status) << c.what << "\n" << rated.err;
        EXPECT_EQ(Lines(rated.out), c.rated) << c.what << "\n" << rated.out;
        const ToolRun solved = RunTool("solve", c.input);
        EXPECT_EQ(Lines(solved.out), c.rated) << c.what;
        const ToolRun imported = RunTool("import --out " + into, c.input);
        EXPECT_EQ(imported.status, c.status) << c.what;
        for (const ToolRun* run : {&rated, &solved, &imported})
            EXPECT_NE(run->err.find(c.says), std::string::npos) << c.what << ": " << run->err;
    }
    // An endless line is refused at once, named by its file and line.
    const std::vector<std::string> commands = {"rate", "solve", "import --out " + into};
    for (const std::string& command : commands) {
        const ToolRun endless = RunTool(command + " /dev/zero", "", ".", "", "timeout 10");
        EXPECT_EQ(endless.status, 1) << command;
        EXPECT_NE(endless.err.find("/dev/zero:1: a line longer than 65536 bytes"), std::string::npos) << endless.err;
    }
    // A named pipe is opened once, after its writer: every run reads the puzzle.
    for (const std::string& command : commands) {
        for (int run = 0; run < 3; ++run) {
            const ToolRun piped = RunTool(command + " " + Quoted(pipe), "", ".", "",
                                          "(echo " + p + " > " + Quoted(pipe) + " &); timeout 10");
            EXPECT_EQ(piped.status, 0) << command << " run " << run << ": " << piped.err;
            EXPECT_NE(piped.out.find(command[0] == 'i' ? "1 in the file" : p), std::string::npos) << command << piped.out;
        }
    }
    // A closed standard input is said as such, and no folder is read in its place.
    const std::string err = dir / "err";
    for (const std::string& command : commands) {
        const std::string line = Quoted(VAKIDOGENERATOR) + " " + command + " <&- >/dev/null 2>" + Quoted(err);
        const int status = std::system(line.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << command;
        EXPECT_NE(ReadAll(err).find("cannot read standard input: Bad file descriptor"), std::string::npos)
            << command << ": " << ReadAll(err);
    }
}

}  // namespace
