// Every failure of the tool is said, with the path and the system's reason and a status
// that is not 0, and no failure loses or mixes the files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "generator/commands/commands.h"
#include "generator/file_transaction.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The order matters beyond naming: level N's file is levelFiles[N - 1], and the failing-write test
// expects the N-th file a generate run writes to be levelFiles[N - 1].
const char* levelFiles[] = {"makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb"};

// Every entry of a directory with the size and a hash of its bytes: equal snapshots mean the
// same files byte for byte (short of a hash collision), and a difference prints short.
std::map<std::string, std::string> Snapshot(const std::string& directory)
{
    // Keyed by file name, so two snapshots compare equal whatever order directory_iterator
    // happened to list the entries in.
    std::map<std::string, std::string> files;
    // Only the top level is listed: a change inside a subfolder does not show, but a folder
    // appearing, vanishing or replacing a file does.
    for (const auto& entry : fs::directory_iterator(directory)) {
        // A folder gets a fixed marker instead of bytes, so a level file turned into a folder (as
        // in the real-process test) differs from the file it replaced.
        const std::string bytes = entry.is_regular_file() ? ReadAll(entry.path().string()) : "(folder)";
        // The value reads like "812 bytes, hash 1234…": equal size and equal std::hash of the
        // content stand for equal bytes, and a failed comparison prints these short strings rather
        // than whole files.
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// Four small level files made by the real program.
void WriteSmallFiles(const std::string& directory)
{
    // Seed 99 and count 4 are fixed so every call gives the same files; TwoWritersTakeTurns
    // depends on this when it compares a later generate of level 1 with these files byte for byte.
    const ToolRun made = RunTool("--out " + Quoted(directory) + " --count 4 --seed 99 --quiet");
    // A fatal assertion in a void helper returns only from the helper; the calling test goes on
    // with whatever files were made.
    ASSERT_EQ(made.status, 0) << made.err;
}

TEST(Failures, HalfTurnPuzzlesOfEveryLevelPassCheck)
{
    TempDir dir;
    GenerateOptions options;
    options.outDirectory = dir.path();
    options.count = 40;
    options.seed = 7;
    options.jobs = 2;
    options.quiet = true;
    // Half-turn symmetry is what the loop over cells below checks; the rest only makes the run
    // repeatable and small.
    options.symmetry = Symmetry::Rotate180;
    ASSERT_EQ(RunGenerate(options, std::cerr), 0);
    for (int level = 1; level <= 4; ++level) {
        const std::string path = dir / levelFiles[level - 1];
        std::string report;
        // Check returns 0 when the file passes and otherwise fills report, which is printed on
        // failure.
        EXPECT_EQ(Check(path, &report), 0) << report;
        const GivenRange range = DefaultGivenRange(level);
        for (const PuzzleRecord& record : Records(ReadAll(path))) {
            // Under a half turn, cell 9r+c maps to 9(8-r)+(8-c) = 80-(9r+c); for example cell 10
            // (r2c2) pairs with cell 70 (r8c8), so both are given or both empty.
            for (int cell = 0; cell < 81; ++cell) ASSERT_EQ(record.givens[cell] != 0, record.givens[80 - cell] != 0);
            // Symmetry must not push the given count outside the level's default range.
            EXPECT_GE(record.givenCount, range.min);
            EXPECT_LE(record.givenCount, range.max);
        }
    }
}

// Each case through the real program: its status, the words that matter, and the level files
// afterwards, byte for byte (none of these cases may change them).
TEST(Failures, EachFailureIsSaidWithItsReason)
{
    // dir holds the level files whose snapshot every case must leave unchanged; empty must stay
    // empty after any failing case; other holds the crafted inputs, so writing them does not alter
    // dir.
    TempDir dir, empty, other;
    WriteSmallFiles(dir.path());
    const std::string files = dir.path();
    const std::string folder = dir / "folder";
    // The folder is made before any snapshot, so it is part of every before and after and never
    // shows as a change.
    fs::create_directory(folder);
    const std::string puzzle = samplePuzzle + "\n";
    const std::string bom = "\xEF\xBB\xBF";
    // Easy's file with its third record the same puzzle as its first.
    std::vector<PuzzleRecord> twice = Records(ReadAll(dir / "makkelijk.vdb"));
    // Index 2 is record #3 and index 0 is #1, matching the expected "#3: the same puzzle as #1".
    twice[2] = twice[0];
    const std::string duplicates = other.Write("duplicates.vdb", EncodePuzzleFile(1, twice));
    const std::string full = "cannot write standard output: No space left on device";
    const std::string oneLine = other.Write("list.txt", samplePuzzle + "\n");
    const std::string single = other.Write("single.vdb", EncodePuzzleFile(1, {twice[0]}));
    PuzzleRecord outOfRange = twice[0];
    // 200 is no digit, so dump shows '?' in the first cell and check names it as r1c1 of record
    // #1.
    outOfRange.givens[0] = 200;
    const std::string damaged = other.Write("damaged.vdb", EncodePuzzleFile(1, {outOfRange}));

    // toFullDisk defaults to false, so only the cases that end with true send standard output to
    // /dev/full.
    struct Case {
        const char* what;
        std::string arguments;
        std::string input;
        int status;
        std::vector<std::string> says;  // in standard output and error together
        // Marks the cases whose output must hit a full device; those expect the "cannot write
        // standard output" message.
        bool toFullDisk = false;
    };
    const std::vector<Case> cases = {
        {"rate to a full disk", "rate", puzzle, 1, {full}, true},
        {"rate --json to a full disk", "rate --json", puzzle, 1, {full}, true},
        {"rate --explain to a full disk", "rate --explain", puzzle, 1, {full}, true},
        {"solve to a full disk", "solve", puzzle, 1, {full}, true},
        {"solve --count to a full disk", "solve --count 2", puzzle, 1, {full}, true},
        {"dump to a full disk", "dump " + Quoted(dir / "makkelijk.vdb"), "", 1, {full}, true},
        {"check to a full disk", "check " + Quoted(dir / "makkelijk.vdb"), "", 1, {full}, true},
        {"help to a full disk", "--help", "", 1, {full}, true},
        {"import of a folder", "import --out " + Quoted(files) + " " + Quoted(folder), "", 1,
         {"cannot read " + folder + ": Is a directory", "no file was changed"}},
        {"import of a missing file", "import --out " + Quoted(files) + " nosuch.txt", "", 1,
         {"cannot read nosuch.txt: No such file or directory"}},
        {"check of a folder", "check " + Quoted(folder), "", 1, {folder + ": FAILED: Is a directory"}},
        {"dump of a folder", "dump " + Quoted(folder), "", 1, {folder + ": Is a directory"}},
        {"check of a missing file", "check nosuch.vdb", "", 1, {"nosuch.vdb: FAILED: No such file or directory"}},
        {"a negative seed", "--out " + Quoted(empty.path()) + " --seed -1", "", 2, {"--seed", "'-1'"}},
        {"a seed beyond 64 bits", "--out " + Quoted(empty.path()) + " --seed 99999999999999999999", "", 2,
         {"--seed", "0 to 18446744073709551615"}},
        {"a full grid", "--out " + Quoted(empty.path()) + " --easy-givens 81-81", "", 2,
         {"--easy-givens", "a full grid needs no technique"}},
        {"a range no puzzle is found in", "--out " + Quoted(empty.path()) + " --level 4 --expert-givens 54-54 --seed 1", "",
         1, {"gave up on Expert", "54-54", "widen --expert-givens or --expert-score", "no file was changed"}},
        {"a score range upside down", "--out " + Quoted(empty.path()) + " --hard-score 900-100", "", 2,
         {"--hard-score: a range of path scores must lie within 0-9999 with MIN <= MAX, not '900-100'"}},
        {"a score range that is one number", "--out " + Quoted(empty.path()) + " --expert-score 800", "", 2,
         {"--expert-score: expected MIN-MAX, for example 800-9999, not '800'"}},
        {"a range the digging cannot reach", "--out " + Quoted(empty.path()) + " --level 4 --expert-givens 60-80 --count 3",
         "", 2, {"--expert-givens: no Expert puzzle keeps more than 54 givens", "'60-80'"}},
        {"a count that is no number", "--out " + Quoted(empty.path()) + " --count 1e9", "", 2,
         {"--count: expected a whole number from 1 to 1000000, not '1e9'"}},
        {"a count with a unit", "--out " + Quoted(empty.path()) + " --count 2x", "", 2, {"not '2x'"}},
        {"an empty seed", "--out " + Quoted(empty.path()) + " --seed ''", "", 2, {"--seed: expected a whole number", "not ''"}},
        {"a file for --out", "--out " + Quoted(dir / "makkelijk.vdb"), "", 1,
         {"output directory " + dir / "makkelijk.vdb" + ": Not a directory"}},
        {"a range with a space on the right", "--out " + Quoted(empty.path()) + " --easy-givens '36- 42' --hard-givens 10-12",
         "", 2, {"--hard-givens"}},
        {"a range with a space on the left", "--out " + Quoted(empty.path()) + " --easy-givens '36 -42' --hard-givens 10-12",
         "", 2, {"--hard-givens"}},
        {"solve --count before a file", "solve --count " + Quoted(oneLine), "", 0, {samplePuzzle + "\t1\n"}},
        {"one puzzle, not one puzzles", "check " + Quoted(single), "", 0, {", 1 puzzle\n"}},
        {"dump of bytes no cell holds", "dump " + Quoted(damaged), "", 1,
         {"#1 ?" + LineOf(twice[0]).substr(1) + " ", "#1: given 200 at r1c1 is not a digit (shown as ?)"}},
        {"a byte-order mark before rate's first line", "rate", bom + puzzle, 0, {samplePuzzle + "\t1\t1\tNaked single"}},
        {"a byte-order mark before solve's first line", "solve", bom + puzzle, 0, {samplePuzzle + "\t" + sampleSolution}},
        {"a character that is not a digit", "rate", samplePuzzle.substr(0, 80) + "\xC3\xA9\n", 1,
         {"-:1: unexpected character '\xC3\xA9' at column 81"}},
        {"characters counted, not bytes", "rate", samplePuzzle.substr(0, 79) + "\xC3\xA9\n", 1,
         {"-:1: expected 81 characters, found 80"}},
        {"a puzzle twice in one file", "check " + Quoted(duplicates), "", 1, {"#3: the same puzzle as #1"}},
    };
    for (const Case& c : cases) {
        // Taken per case, so each case is judged alone and one case's change cannot hide or blame
        // another's.
        const auto before = Snapshot(files);
        // Full-disk cases pass "/dev/full" as the fourth argument; all others pass an empty string
        // and run normally.
        const ToolRun run = RunTool(c.arguments, c.input, ".", c.toFullDisk ? "/dev/full" : "");
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        // Output and error are searched together, so a case need not say on which stream its words
        // appear.
        for (const std::string& words : c.says)
            EXPECT_NE((run.out + run.err).find(words), std::string::npos) << c.what << ": " << words << "\n" << run.out << run.err;
        // No case in the table may change a level file, whatever its status.
        EXPECT_EQ(Snapshot(files), before) << c.what;
        // A case with status 0 is let off this check; every failing case must also leave the empty
        // folder untouched.
        EXPECT_TRUE(fs::is_empty(empty.path()) || c.status == 0) << c.what << " wrote a file";
    }

    // The largest seed is taken; a byte-order mark is skipped by import too.
    EXPECT_EQ(RunTool("--out " + Quoted(empty.path()) + " --level 1 --count 1 --quiet --seed 18446744073709551615").status, 0);
    // The line is dotted and follows a byte-order mark, and it lands in the Easy file the
    // largest-seed run just wrote.
    const ToolRun imported = RunTool("import --out " + Quoted(empty.path()), bom + Dotted(samplePuzzle) + "\n");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("Easy (makkelijk.vdb): 1 added"), std::string::npos) << imported.out;

    // A reader that goes away ends the command quietly.
    TempDir io;
    std::string many;
    // Twenty thousand lines make far more output than a pipe holds, so rate is still writing when
    // head exits after its first line.
    for (int i = 0; i < 20000; ++i) many += samplePuzzle + "\n";
    const std::string list = io.Write("many.txt", many);
    // Quoted twice: the inner quoting is for the command bash -c runs, the outer for the shell
    // std::system starts; standard error goes to a file so it can be checked alone.
    const std::string pipeline = "bash -c " + Quoted(Quoted(VAKIDOGENERATOR) + " rate -j 1 <" + Quoted(list) + " 2>" +
                                                     Quoted(io / "err") + " | head -n 1 >/dev/null");
    // The pipeline's status is head's, the last command in it, so the quiet end is shown by the
    // empty error file rather than by this status.
    EXPECT_EQ(std::system(pipeline.c_str()), 0);
    EXPECT_EQ(ReadAll(io / "err"), "");

    // A level named twice is written once.
    const ToolRun twiceNamed = RunTool("--out " + Quoted(empty.path()) + " -l 1 -l 1 --count 2 --seed 3");
    EXPECT_EQ(twiceNamed.status, 0);
    // find equals rfind only when "wrote" occurs at most once, so a level named twice is not
    // written twice.
    EXPECT_EQ(twiceNamed.err.find("wrote"), twiceNamed.err.rfind("wrote")) << twiceNamed.err;
}

// import adds to no level file that the game would not take whole, since writing it anew
// would lose what it holds; and a level file that is a link stays one, its target taking
// the new puzzles.
TEST(Files, ImportLeavesFilesItCannotExtendAndFollowsLinks)
{
    TempDir dir;
    WriteSmallFiles(dir.path());
    const std::string expertLine = "000604080536100004704900000000245100100000509000000000850000270000007001390002006\n";
    std::string negative = ReadAll(dir / "moeilijk.vdb");
    const int32_t minusFive = -5;
    // Bytes 8 to 11 are overwritten in host byte order; the expected "(recordCount -5)" shows the
    // reader takes them as the record count.
    std::memcpy(&negative[8], &minusFive, 4);
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        std::string says;
    };
    const Case cases[] = {
        {"a negative recordCount", "moeilijk.vdb", negative, "the file holds no puzzle (recordCount -5)"},
        {"another level's header", "expert.vdb", ReadAll(dir / "makkelijk.vdb"),
         "the header says level 1 (Easy), but expert.vdb is the file of level 4 (Expert)"},
        {"cut short", "expert.vdb", ReadAll(dir / "expert.vdb").substr(0, 400), "recordCount 4 but the file ends after 2 whole records"},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh files, so one case's damage cannot carry into the next.
        TempDir into;
        WriteSmallFiles(into.path());
        WriteFile(into / c.file, c.bytes);
        const auto before = Snapshot(into.path());
        const ToolRun run = RunTool("import --out " + Quoted(into.path()), expertLine);
        EXPECT_EQ(run.status, 1) << c.what;
        // The damaged file is named, then the reason, then the promise that nothing was written,
        // all on one line.
        EXPECT_NE(run.err.find(into / c.file + ": " + c.says + "; no file was changed"), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_EQ(Snapshot(into.path()), before) << c.what;
    }

    // expert.vdb links to a file in another folder: generate and import write there.
    TempDir real, linked;
    // The link points at a file that does not exist yet, so generate must create the target
    // through the link.
    ASSERT_EQ(::symlink((real / "expert.vdb").c_str(), (linked / "expert.vdb").c_str()), 0);
    // Two generated records plus the one imported line give the 3 records expected in the target
    // below.
    ASSERT_EQ(RunTool("--out " + Quoted(linked.path()) + " --level 4 --count 2 --seed 4 --quiet").status, 0);
    ASSERT_EQ(RunTool("import --out " + Quoted(linked.path()), expertLine).status, 0);
    // Still a link: the new content went to the target rather than replacing the link with a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(linked / "expert.vdb"));
    EXPECT_EQ(Records(ReadAll(real / "expert.vdb")).size(), 3u);
    std::string report;
    EXPECT_EQ(Check(real / "expert.vdb", &report), 0) << report;
}

TEST(Files, UnreadableFilesSayPermissionDenied)
{
    // Root reads every file: the commands run as an ordinary user then.
    TempDir dir;
    // The folder must be open to the ordinary user, or every command would fail on the folder
    // instead of on the file.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string locked = dir.Write("locked.vdb", "x");
    // Mode 0 leaves the file unreadable to anyone but root, which is why the commands run as an
    // ordinary user.
    chmod(locked.c_str(), 0);
    for (const char* command : {"check", "dump"}) {
        const ToolRun run = RunTool(std::string(command) + " " + Quoted(locked), "", ".", "", AsOrdinaryUser());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << command << ": " << run.err;
    }
    // import names the file it could not read, in the same form as its other read failures.
    const ToolRun import = RunTool("import --out " + Quoted(dir.path()) + " " + Quoted(locked), "", ".", "", AsOrdinaryUser());
    EXPECT_NE(import.err.find("cannot read " + locked + ": Permission denied"), std::string::npos) << import.err;
}

// Whether some process holds the folder's writer lock.
bool FolderLocked(const std::string& directory)
{
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    // An exclusive non-blocking lock fails only while another process holds one; if it succeeds,
    // closing the descriptor releases it at once.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
}

bool LockedSoon(const std::string& directory)
{
    // Up to 6000 tries 10 ms apart gives the writer about a minute to take the lock.
    for (int i = 0; i < 6000 && !FolderLocked(directory); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FolderLocked(directory);
}

// Two writers of one folder take turns: the second waits, says so, and neither loses the
// other's work.
TEST(Files, TwoWritersTakeTurns)
{
    // dir starts empty; sample holds the seed-99 files that the end of the test compares against.
    TempDir dir, sample;
    WriteSmallFiles(sample.path());
    const std::vector<PuzzleRecord> easy = Records(ReadAll(sample / "makkelijk.vdb"));

    // The first import holds the folder while its input is still arriving.
    Writer first = StartWriter({"import", "--out", dir.path()});
    const std::string firstLine = LineOf(easy[0]) + "\n";
    ASSERT_EQ(write(first.input, firstLine.data(), firstLine.size()), static_cast<ssize_t>(firstLine.size()));
    ASSERT_TRUE(LockedSoon(dir.path()));
    const std::string list = dir.Write("list.txt", LineOf(easy[1]) + "\n" + LineOf(easy[2]) + "\n");
    // The second import reads its puzzles from a file, so nothing but the lock holds it back.
    Writer second = StartWriter({"import", "--out", dir.path(), list});
    std::string said;
    EXPECT_TRUE(SaysSoon(second, "waiting for it to finish", said)) << said;
    // No Easy file yet proves the second writer is really waiting rather than writing before the
    // first.
    EXPECT_FALSE(fs::exists(dir / "makkelijk.vdb")) << "the second writer went ahead";
    EXPECT_EQ(Finish(first), 0);
    EXPECT_EQ(Finish(second), 0);
    // One line from the first import plus two from the second make three; fewer would mean one
    // writer overwrote the other.
    EXPECT_EQ(Records(ReadAll(dir / "makkelijk.vdb")).size(), 3u) << "an import's puzzles were lost";

    // generate beside import: it waits for the import, then its files are the ones that stand.
    Writer import = StartWriter({"import", "--out", dir.path()});
    ASSERT_TRUE(LockedSoon(dir.path()));
    // The same seed, count and level as WriteSmallFiles, so its Easy file must equal sample's byte
    // for byte.
    Writer generate = StartWriter({"--out", dir.path(), "--count", "4", "--seed", "99", "--level", "1"});
    said.clear();
    EXPECT_TRUE(SaysSoon(generate, "waiting for it to finish", said)) << said;
    const std::string late = LineOf(easy[3]) + "\n";
    // This line reaches the import only after generate is already waiting; the import adds it
    // before generate runs.
    ASSERT_EQ(write(import.input, late.data(), late.size()), static_cast<ssize_t>(late.size()));
    EXPECT_EQ(Finish(import), 0);
    EXPECT_EQ(Finish(generate), 0);
    // Equal to sample's file means generate rewrote the Easy file whole after the import, rather
    // than adding to what the import left.
    EXPECT_EQ(ReadAll(dir / "makkelijk.vdb"), ReadAll(sample / "makkelijk.vdb"));
}

// A seam for the write call: the N-th temporary file a run writes gets no space.
int failingFile = 0, filesSeen = 0;
// Files are told apart by inode: many writes to one file count once, and a new inode counts as the
// next file.
ino_t lastFile = 0;
// For failingFile 2, every write to the first file passes through, and every write to the second
// fails with ENOSPC; writes to later files pass through again.
ssize_t FullDiskAtOneFile(int fd, const void* bytes, size_t size)
{
    struct stat info;
    fstat(fd, &info);
    if (info.st_ino != lastFile) ++filesSeen, lastFile = info.st_ino;
    if (filesSeen == failingFile) {
        // errno is set so the caller's message carries the system text "No space left on device".
        errno = ENOSPC;
        return -1;
    }
    return write(fd, bytes, size);
}

// A write that fails part-way, at any level, leaves every old file byte for byte, names the
// level file, and leaves no temporary file; import lists every level in its summary.
TEST(Files, AWriteThatFailsChangesNoFile)
{
    TempDir dir;
    WriteSmallFiles(dir.path());
    const auto before = Snapshot(dir.path());
    for (int failing = 1; failing <= 4; ++failing) {
        // The counters are reset on each pass, so every run counts its files from 1.
        failingFile = failing, filesSeen = 0, lastFile = 0;
        // The seam is removed again before any expectation runs, so no later run in this process
        // meets the failing write.
        SetFileWriteCall(FullDiskAtOneFile);
        GenerateOptions options;
        options.outDirectory = dir.path();
        options.count = 4;
        options.seed = 5;
        options.quiet = true;
        // RunGenerate writes its messages to std::cerr, which is captured so they can be checked.
        testing::internal::CaptureStderr();
        const int status = RunGenerate(options, std::cerr);
        const std::string said = testing::internal::GetCapturedStderr();
        SetFileWriteCall(nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_NE(said.find("cannot write " + (dir / levelFiles[failing - 1]) + ": No space left on device"),
                  std::string::npos)
            << said;
        // The message must name the level file, not the temporary file the write was really aimed
        // at.
        EXPECT_EQ(said.find(temporaryFilePrefix), std::string::npos) << "name the level file, not ours: " << said;
        EXPECT_NE(said.find("no file was changed"), std::string::npos) << said;
        // The snapshot lists every entry, so a temporary file left behind would also make this
        // fail.
        EXPECT_EQ(Snapshot(dir.path()), before) << "file " << failing;
    }

    // import: Easy and Hard gain puzzles, Hard's write fails.
    TempDir sample;
    WriteSmallFiles(sample.path());
    const std::string input = LineOf(Records(ReadAll(sample / "moeilijk.vdb"))[0]) + "\n" +
                              LineOf(Records(ReadAll(sample / "makkelijk.vdb"))[0]) + "\n";
    TempDir into;
    failingFile = 2, filesSeen = 0, lastFile = 0;
    SetFileWriteCall(FullDiskAtOneFile);
    std::istringstream in(input);
    std::ostringstream out, err;
    // The empty list of files makes import read its puzzles from in.
    EXPECT_EQ(RunImport(ImportOptions{into.path(), {}}, in, out, err), 1);
    SetFileWriteCall(nullptr);
    // Easy's file was written without error, yet it must not be put in place once Hard failed.
    EXPECT_TRUE(fs::is_empty(into.path())) << "no file may appear";
    const std::string summary = out.str();
    EXPECT_NE(summary.find("Easy (makkelijk.vdb): not written, since another level failed; its 1 new puzzle was not added"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Medium (gemiddeld.vdb): 0 added"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Hard (moeilijk.vdb): FAILED: cannot write " + into.path() + "/moeilijk.vdb: No space left on device"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Expert (expert.vdb): 0 added"), std::string::npos) << summary;
}

// The same through the real program, its write(2) failing for its third file (Hard); and a
// level file that cannot be replaced (a folder stands there), found before any work.
TEST(Files, ARealProcessThatCannotWriteChangesNoFile)
{
    TempDir dir;
    WriteSmallFiles(dir.path());
    auto before = Snapshot(dir.path());
    // Its third file is Hard's in level order, which the expected message names.
    const std::string fullDisk = FullDiskAt(3);
    const ToolRun failed = RunTool("--out " + Quoted(dir.path()) + " --count 4 --seed 7", "", ".", "", fullDisk);
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_NE(failed.err.find("cannot write " + (dir / "moeilijk.vdb") + ": No space left on device"), std::string::npos)
        << failed.err;
    EXPECT_EQ(Snapshot(dir.path()), before);

    fs::remove(dir / "expert.vdb");
    // A folder where expert.vdb belongs cannot be replaced by a file; both commands must find this
    // before doing any work.
    fs::create_directory(dir / "expert.vdb");
    // Taken again, since the folder itself changed the directory.
    before = Snapshot(dir.path());
    for (const std::string& command : {std::string("--count 4 --seed 7 --out "), std::string("import --out ")}) {
        const ToolRun refused = RunTool(command + Quoted(dir.path()), samplePuzzle + "\n");
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_NE(refused.err.find(dir / "expert.vdb"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Is a directory"), std::string::npos) << refused.err;
        EXPECT_EQ(Snapshot(dir.path()), before) << command;
    }
}

// A new file gets 0666 less the umask; a replaced one keeps its permissions.
TEST(Files, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    TempDir dir;
    const std::string run = "--out " + Quoted(dir.path()) + " --level 1 --count 2 --quiet --seed ";
    // Umask 027 on 0666 gives 0640, the mode expected below.
    ASSERT_EQ(RunTool(run + "1", "", ".", "", "umask 027;").status, 0);
    struct stat info;
    ASSERT_EQ(stat((dir / "makkelijk.vdb").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // 0604 differs from what umask 077 would give a new file (0600), so finding 0604 afterwards
    // shows the old mode was kept.
    chmod((dir / "makkelijk.vdb").c_str(), 0604);
    ASSERT_EQ(RunTool(run + "2", "", ".", "", "umask 077;").status, 0);
    ASSERT_EQ(stat((dir / "makkelijk.vdb").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

}  // namespace
