#pragma once
// The subcommands of sornel-pack. Each family of commands lives in its own source file and
// hands its table to main.cpp, which lists every table in kCommandTables.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ToolCommand {
    std::string_view name;
    std::string_view arguments;  // shown after the name in the usage text
    std::string_view summary;
    // The arguments after the command's name; returns the exit status.
    int (*run)(std::span<const std::string> args);
};

// Archives and LZSS containers: create, list, extract, lzss, unlzss.
std::span<const ToolCommand> PackCommands();
// LAG images and LFD fonts: lag-list, lag-png, lfd-info (tools/image).
std::span<const ToolCommand> ImageCommands();

// Helpers shared by the commands. Errors go to stderr as "sornel-pack: ..." lines.
int CommandError(const std::string& message);  // prints it, returns 1
int UsageError(const ToolCommand& command);    // prints the command's usage, returns 2
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
