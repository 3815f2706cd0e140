#include "generator/commands/command_table.h"

#include "generator/commands/commands.h"

std::span<const Command> Commands()
{
    static constexpr Command commands[] = {
        {"generate", DeclareGenerate}, {"rate", DeclareRate},   {"solve", DeclareSolve}, {"import", DeclareImport},
        {"check", DeclareCheck},       {"dump", DeclareDump},   {"bench", DeclareBench}, {"print", DeclarePrint},
    };
    return commands;
}
