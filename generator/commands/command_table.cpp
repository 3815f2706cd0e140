/*
 * Builds one CLI11 app from the command table and runs the command the arguments choose. Each
 * row's declare adds its subcommand and returns a run closure, and parsing fills the state those
 * closures hold. After a successful parse, the closure of the one subcommand parsed is called.
 * Arguments that name no command are given the first row's name before parsing.
 */
#include "generator/commands/command_table.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "generator/commands/commands.h"
#include "generator/messages.h"

std::span<const Command> Commands()
{
    // Order matters: the first row is the command used when none is named.
    static constexpr Command commands[] = {
        {"generate", DeclareGenerate}, {"rate", DeclareRate},   {"solve", DeclareSolve}, {"import", DeclareImport},
        {"check", DeclareCheck},       {"dump", DeclareDump},   {"bench", DeclareBench}, {"print", DeclarePrint},
    };
    return commands;
}

namespace {

// The arguments as the parser takes them. `vakidogenerator [options]` means
// `vakidogenerator generate [options]`, so the default command is named when no command
// is (nor help or the version asked for); a bare --help shows every command's options.
std::vector<std::string> WithCommandNamed(std::vector<std::string> args)
{
    bool named = false;
    // Only the first argument can name a command, so "-n 5 check" still gets generate put in
    // front.
    for (const Command& command : Commands()) named |= !args.empty() && args.front() == command.name;
    const bool info = !args.empty() && (args.front() == "-h" || args.front() == "--help" ||
                                        args.front() == "--help-all" || args.front() == "--version");
    if (!named && !info) args.insert(args.begin(), Commands().front().name);
    // Only a bare --help or -h becomes --help-all; "generate --help" keeps the help of that one
    // command.
    if (args.size() == 1 && (args.front() == "-h" || args.front() == "--help")) args.front() = "--help-all";
    return args;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, CommandStreams& streams)
{
    CLI::App tool{"Writes, rates, solves, checks, imports, dumps and prints Vakido's puzzle files.\n"
                  "Without a command, `generate` runs.",
                  std::string(programName)};
    tool.set_help_all_flag("--help-all", "Print the help of every command and option, and exit");
    tool.set_version_flag("--version", std::string(programName) + " " VAKIDO_VERSION);
    tool.require_subcommand(0, 1);
    std::vector<std::pair<CLI::App*, CommandRun>> commands;
    for (const Command& command : Commands()) {
        CommandRun run = command.declare(tool);
        commands.emplace_back(tool.get_subcommand(command.name), std::move(run));
    }
    try {
        const std::vector<std::string> args = WithCommandNamed(arguments);
        // argv[0] is the program's name. The pointers stay valid because args lives until parse
        // returns.
        std::vector<const char*> pointers{programName.data()};
        for (const std::string& arg : args) pointers.push_back(arg.c_str());
        tool.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::Success& e) {  // --help, --help-all, --version
        return tool.exit(e, streams.out, streams.err);
    } catch (const CLI::ParseError& e) {
        const CLI::App* chosen = tool.get_subcommands().empty() ? nullptr : tool.get_subcommands().front();
        // A parse error is reported with the usage of the command being parsed, or of generate
        // when no command was reached yet.
        return SayUsage(streams.err, chosen ? chosen->get_name() : Commands().front().name, e.what());
    }
    // A subcommand tests true when the arguments chose it, and require_subcommand(0, 1) lets at
    // most one be chosen.
    for (const auto& [command, run] : commands)
        if (*command) return run(streams);
    return 0;
}
