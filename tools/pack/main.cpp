// sornel-pack: makes and inspects the game's data files.
#include "tools/pack/ToolCommand.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// Lists every command of every table in table order, each with its arguments and, on the next
// line, its summary.
void PrintUsage(std::ostream& out, std::span<const std::span<const ToolCommand>> tables) {
    out << "usage: sornel-pack COMMAND [ARGS]\n\ncommands:\n";
    for (std::span<const ToolCommand> table : tables) {
        for (const ToolCommand& command : table) {
            out << "  " << command.name << ' ' << command.arguments << "\n      " << command.summary << '\n';
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<const ToolCommand> tables[] = {PackCommands(), ImageCommands()};
    // With no command the usage goes to stderr with status 2, as for an unknown command; asking
    // for help prints it on stdout with status 0.
    if (argc < 2) {
        PrintUsage(std::cerr, tables);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(std::cout, tables);
        return 0;
    }
    // Tables are searched in order and the first command with the name runs, getting only the
    // words after that name.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (std::span<const ToolCommand> table : tables) {
        for (const ToolCommand& command : table) {
            if (command.name == name) return command.run(args);
        }
    }
    std::cerr << "sornel-pack: unknown command '" << name << "'\n";
    PrintUsage(std::cerr, tables);
    return 2;
}
