// The tool's commands as one table: each row names a command and how it adds itself to the
// command line, and main walks the table. A new command is a new file and a new row.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>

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
