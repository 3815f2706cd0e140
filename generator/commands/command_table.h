// The tool's commands as one table: each row names a command and how it adds itself to the
// command line, and main walks the table. A new command is a new file and a new row.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// The streams a command reads and writes: standard input through the tool's own buffer,
// checked standard output, and standard error.
struct CommandStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// What runs once the command line is parsed and the command chosen: the checks of its
// options that the parser cannot make, then its work. Gives the process's exit status: 0
// success, 1 a failed check, read or write, 2 bad usage.
using CommandRun = std::function<int(CommandStreams& streams)>;

struct Command {
    const char* name;
    // Adds the command with its options and their checks to the tool's command line, and
    // gives what runs when it is chosen.
    CommandRun (*declare)(CLI::App& tool);
};

// Every command, generate first: it runs when no command is named.
std::span<const Command> Commands();

// Parses the arguments (the program's name left out) with every command of the table, and
// runs the command they name, or the first, generate, when they name none; --help,
// --help-all and --version print what they ask for. Gives the exit status.
int RunCommandLine(const std::vector<std::string>& arguments, CommandStreams& streams);
