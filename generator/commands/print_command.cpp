// `vakidogenerator print`: lays puzzles out on paper, as a PDF, or as one SVG or PNG a page,
// with their solutions on pages of their own when asked.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "generator/commands.h"
#include "generator/interrupts.h"
#include "generator/output_folder.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"
#include "puzzles/levels.h"
#include "puzzles/puzzle_file_writer.h"

namespace {

// "Expert #12 · 24 given digits · XY-Wing · path score 930": what the game's panel says of
// the puzzle, with its number and its path score.
std::string Caption(int level, int64_t number, int givens, TechniqueCode hardest, const uint8_t grid[81])
{
    return std::string(LevelInfoOf(level).name) + " #" + std::to_string(number) + " \u00b7 " + std::to_string(givens) +
           " given digits \u00b7 " + std::string(TechniqueName(hardest)) + " \u00b7 path score " +
           std::to_string(RatePuzzle(grid).score);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The records of a level file, each checked as `check` checks it. Problems go to `err`.
bool ReadLevelFile(const std::string& path, std::vector<PrintedPuzzle>& puzzles, std::ostream& err)
{
    JudgedPuzzleFile opened = JudgePuzzleFile(path);
    if (opened.file == noPuzzleFile) {
        err << path << ": " << opened.problem << "\n";
        return false;
    }
    bool good = opened.countProblem.empty();
    if (!good) err << path << ": " << opened.countProblem << "\n";
    const int level = opened.header.level;
    for (int64_t i = 0; good && i < opened.whole; ++i) {
        PuzzleRecord record;
        if (!ReadPuzzle(opened.file, i, record)) {
            err << path << ": #" << i + 1 << ": cannot be read\n";
            good = false;
        } else if (const std::string problem = CheckRecord(record, level); !problem.empty()) {
            err << path << ": #" << i + 1 << ": " << problem << "\n";
            good = false;
        } else {
            PrintedPuzzle& puzzle = puzzles.emplace_back();
            std::copy(std::begin(record.givens), std::end(record.givens), puzzle.givens);
            std::copy(std::begin(record.solution), std::end(record.solution), puzzle.solution);
            puzzle.caption = Caption(level, i + 1, record.givenCount, record.hardestTechnique, record.givens);
        }
    }
    ClosePuzzleFile(opened.file);
    return good;
}

// The puzzles of a text input, read as `rate` reads them, each one `import` would take,
// solved by the exact solver. `number` counts the text puzzles read so far.
bool ReadText(const std::string& name, std::istream& standardInput, int64_t& number, std::vector<PrintedPuzzle>& puzzles,
              std::ostream& err)
{
    PuzzleReader reader({name}, standardInput);
    for (const std::string& problem : reader.Problems()) err << "vakidogenerator: " << problem << "\n";
    if (!reader.Problems().empty()) return false;
    bool good = true;
    PuzzleText text;
    while (reader.Next(text)) {
        ++number;
        PrintedPuzzle puzzle{};
        std::string problem = text.Parse(puzzle.givens);
        PuzzleVerdict verdict;
        if (problem.empty()) {
            verdict = AssessPuzzle(puzzle.givens);
            problem = verdict.problem;
        }
        if (!problem.empty()) {
            err << text.Place() << ": " << problem << "\n";
            good = false;
            continue;
        }
        std::copy(std::begin(verdict.solution), std::end(verdict.solution), puzzle.solution);
        puzzle.caption =
            Caption(TechniqueLevel(verdict.hardest), number, CountGivens(puzzle.givens), verdict.hardest, puzzle.givens);
        puzzles.push_back(std::move(puzzle));
    }
    if (!reader.ReadError().empty()) {
        err << "vakidogenerator: " << reader.ReadError() << "\n";
        good = false;
    }
    return good;
}

// `count` of the puzzles drawn at random from the seed, kept in the order they came in.
std::vector<PrintedPuzzle> Choose(std::vector<PrintedPuzzle> all, size_t count, uint64_t seed)
{
    // splitmix64: the same seed draws the same puzzles on every machine.
    auto next = [&seed] {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t i = 0; i < count; ++i) std::swap(order[i], order[i + next() % (order.size() - i)]);
    order.resize(count);
    std::sort(order.begin(), order.end());
    std::vector<PrintedPuzzle> chosen;
    for (size_t index : order) chosen.push_back(std::move(all[index]));
    return chosen;
}

}  // namespace

std::optional<SheetFormat> SheetFormatOf(const std::string& path)
{
    if (EndsWith(path, ".pdf")) return SheetFormat::Pdf;
    if (EndsWith(path, ".svg")) return SheetFormat::Svg;
    if (EndsWith(path, ".png")) return SheetFormat::Png;
    return std::nullopt;
}

std::vector<std::string> SheetPaths(const std::string& output, SheetFormat format, int pages)
{
    if (format == SheetFormat::Pdf) return {output};
    const std::string extension = output.substr(output.size() - 4), stem = output.substr(0, output.size() - 4);
    std::vector<std::string> paths;
    for (int page = 1; page <= pages; ++page) paths.push_back(stem + "-" + std::to_string(page) + extension);
    return paths;
}

int RunPrint(const PrintOptions& options, std::istream& standardInput, std::ostream& err)
{
    const std::filesystem::path parent = std::filesystem::path(options.output).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (const std::string problem = CheckOutputDirectory(folder); !problem.empty()) {
        err << "vakidogenerator: " << problem << "\n";
        return 1;
    }
    // Nothing is written until every page is drawn, so Ctrl+C before then leaves no file.
    StopAtOnceOnInterrupt();

    std::vector<PrintedPuzzle> puzzles;
    bool good = true;
    int64_t textNumber = 0;
    const std::vector<std::string> names = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    for (const std::string& name : names)
        good = (name != "-" && EndsWith(name, ".vdb") ? ReadLevelFile(name, puzzles, err)
                                                       : ReadText(name, standardInput, textNumber, puzzles, err)) &&
               good;
    if (!good) {
        err << "vakidogenerator: print: nothing was written\n";
        return 1;
    }
    if (puzzles.empty()) {
        err << "vakidogenerator: print: no puzzle to print; nothing was written\n";
        return 1;
    }
    if (options.count) {
        const uint64_t seed = options.seed ? *options.seed
                                           : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        if (!options.seed) err << "vakidogenerator: seed " << seed << "\n";
        if (static_cast<size_t>(*options.count) > puzzles.size())
            err << "vakidogenerator: print: only " << PuzzlesText(static_cast<int64_t>(puzzles.size()))
                << " to choose " << *options.count << " from; all of them are printed\n";
        // Counted before the call: the argument that moves the puzzles away may be made first.
        const size_t count = std::min(puzzles.size(), static_cast<size_t>(*options.count));
        puzzles = Choose(std::move(puzzles), count, seed);
    }

    const RenderedSheet sheet = RenderSheet(puzzles, options.sheet);
    if (!sheet.problem.empty()) {
        err << "vakidogenerator: print: " << sheet.problem << "; nothing was written\n";
        return 1;
    }
    const std::vector<std::string> paths = SheetPaths(options.output, options.sheet.format, sheet.pages);
    std::vector<FileToWrite> files;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (const std::string problem = ReplaceableProblem(paths[i]); !problem.empty()) {
            err << "vakidogenerator: " << problem << "; nothing was written\n";
            return 1;
        }
        files.push_back({paths[i], sheet.files[i]});
    }
    BeginWritingFiles();
    const ReplaceOutcome written = ReplaceFiles(files);
    for (const std::string& problem : written.problems)
        if (!problem.empty()) err << "vakidogenerator: " << problem << "\n";
    if (!written.Succeeded() && written.changedNothing) err << "vakidogenerator: print: nothing was written\n";
    FilesWritten();
    if (!written.Succeeded()) return 1;
    if (!options.quiet) {
        const std::string what = PuzzlesText(static_cast<int64_t>(puzzles.size())) +
                                 (!options.sheet.solutions ? "" : puzzles.size() == 1 ? " and its solution" : " and their solutions");
        const std::string pages = std::to_string(sheet.pages) + (sheet.pages == 1 ? " page" : " pages");
        if (paths.size() == 1) err << "wrote " << paths[0] << " (" << pages << ": " << what << ")\n";
        else err << "wrote " << paths.front() << " to " << paths.back() << " (" << pages << ": " << what << ")\n";
    }
    return 0;
}
