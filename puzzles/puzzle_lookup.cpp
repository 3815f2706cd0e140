/*
 * Finds where a level's puzzle file lies and explains why it could not be used. PuzzleFilePath
 * prefers a file of at least one byte beside the executable, else the fallback directory;
 * DiagnosePuzzleFile maps a refusal onto the trouble shown to the player.
 */
#include "puzzles/puzzle_lookup.h"

#include "platform/files.h"
#include "puzzles/levels.h"

std::string PuzzleFileName(int level) { return LevelInfoOf(level).fileName; }

std::string ProgramDirectory()
{
    const std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    // With no '/' the directory is empty, so the name resolves from the current directory.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PuzzleFilePath(int level)
{
    const std::string name = PuzzleFileName(level);
    const std::string candidate = ProgramDirectory() + name;
    if (FileSizeAt(candidate) > 0) return candidate;
    return FallbackPuzzleDirectory + name;
}

PuzzleFileTrouble DiagnosePuzzleFile(int level, const std::string& path, const FileProblem& whenOpened)
{
    FileRefusal refusal = whenOpened.refusal;
    const std::string beside = ProgramDirectory() + PuzzleFileName(level);
    // A missing fallback file points back to whatever stands beside the program, and that refusal
    // is reported instead.
    if (refusal == FileRefusal::Missing && path != beside) refusal = WhyFileIsRefused(beside);
    switch (refusal) {
    case FileRefusal::Missing: return PuzzleFileTrouble::Missing;
    case FileRefusal::Folder: return PuzzleFileTrouble::Folder;
    case FileRefusal::NoPermission: return PuzzleFileTrouble::NoPermission;
    case FileRefusal::HeldElsewhere: return PuzzleFileTrouble::InUse;
    case FileRefusal::NotRegular: return PuzzleFileTrouble::NotRegular;
    // Every other refusal counts as damaged.
    default: return PuzzleFileTrouble::Damaged;
    }
}
