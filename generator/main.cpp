// vakidogenerator: writes, rates, checks, dumps and prints the game's puzzle files.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iostream>
#include <new>

#include "generator/commands/command_table.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "generator/standard_output.h"
#include "grading/grid_geometry.h"

namespace {

// Standard input, output and error that the caller closed are held open on /dev/null, so
// that no file the tool opens later takes their numbers: an output file would otherwise
// receive what is printed, and a folder would be read as standard input. Gives, for each
// of the three, EBADF when it was closed, else 0.
std::array<int, 3> HoldClosedStandardStreams()
{
    std::array<int, 3> closed{};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed[fd] = EBADF;
        const int held = ::open("/dev/null", O_RDWR);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
    return closed;
}

// The arguments as the parser takes them. `vakidogenerator [options]` means
// `vakidogenerator generate [options]`, so the default command is named when no command
// is (nor help or the version asked for); a bare --help shows every command's options.
std::vector<std::string> ArgumentsOf(int argc, char** argv)
{
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    bool named = false;
    for (const Command& command : Commands()) named |= !args.empty() && args.front() == command.name;
    const bool info = !args.empty() && (args.front() == "-h" || args.front() == "--help" ||
                                        args.front() == "--help-all" || args.front() == "--version");
    if (!named && !info) args.insert(args.begin(), Commands().front().name);
    if (args.size() == 1 && (args.front() == "-h" || args.front() == "--help")) args.front() = "--help-all";
    return args;
}

// The whole command line: the tool's own options, and each command of the table with its
// own. Gives what each command runs, beside the command.
std::vector<std::pair<CLI::App*, CommandRun>> DeclareCommands(CLI::App& tool)
{
    tool.set_help_all_flag("--help-all", "Print the help of every command and option, and exit");
    tool.set_version_flag("--version", std::string(programName) + " " VAKIDO_VERSION);
    tool.require_subcommand(0, 1);
    std::vector<std::pair<CLI::App*, CommandRun>> commands;
    for (const Command& command : Commands()) {
        CommandRun run = command.declare(tool);
        commands.emplace_back(tool.get_subcommand(command.name), std::move(run));
    }
    return commands;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::array<int, 3> closedStreams = HoldClosedStandardStreams();
    // The commands read and write through the streams alone: no need to keep them in step
    // with C stdio, which costs as much as rating on a long list of puzzles.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // Every command reads standard input through this buffer, which knows why a read failed,
    // and prints through this stream, which knows when a write has failed.
    InputFileBuffer standardInputBuffer(0, false, closedStreams[0]);
    std::istream standardInput(&standardInputBuffer);
    StandardOutputBuffer standardOutput(1, closedStreams[1]);
    std::ostream out(&standardOutput);
    CommandStreams streams{standardInput, out, std::cerr};
    // The command's own status, or 1 when its output could not be written.
    auto finish = [&](int status) {
        out.flush();
        if (const int error = standardOutput.Error(); error != 0 && error != EPIPE) {
            Say(std::cerr, CannotWriteStandardOutput(error));
            return 1;
        }
        return status;
    };

    try {
        BuildGridGeometry();
        CLI::App tool{"Writes, rates, solves, checks, imports, dumps and prints Vakido's puzzle files.\n"
                      "Without a command, `generate` runs.",
                      std::string(programName)};
        const auto commands = DeclareCommands(tool);
        try {
            std::vector<std::string> args = ArgumentsOf(argc, argv);
            std::vector<const char*> pointers{programName.data()};
            for (const std::string& arg : args) pointers.push_back(arg.c_str());
            tool.parse(static_cast<int>(pointers.size()), pointers.data());
        } catch (const CLI::Success& e) {  // --help, --help-all, --version
            return finish(tool.exit(e, out, std::cerr));
        } catch (const CLI::ParseError& e) {
            const CLI::App* chosen = tool.get_subcommands().empty() ? nullptr : tool.get_subcommands().front();
            return SayUsage(std::cerr, chosen ? chosen->get_name() : Commands().front().name, e.what());
        }
        for (const auto& [command, run] : commands)
            if (*command) return finish(run(streams));
        return 0;
    } catch (const std::bad_alloc&) {
        Say(std::cerr, outOfMemory);
        return 1;
    }
}
