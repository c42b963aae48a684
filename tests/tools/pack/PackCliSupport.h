/*
 * Runs the pack tool as a child process through a shell, merging stderr into stdout, and returns
 * its exit code with everything it printed; also reads a whole file as bytes.
 */
#pragma once
// Runs the real sornel-pack binary for the command-line tests.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ToolRun {
    int status;
    std::string output;  // stdout and stderr
};

inline ToolRun Pack(const std::string& args) {
    // The arguments go through the shell unquoted, so they are split at spaces and no test
    // argument may contain one.
    const std::string command = std::string(SORNEL_PACK_TOOL) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, {}};
    // When the process cannot be started, the result is status -1 with empty output.
    if (!pipe) return run;
    char chunk[512];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    const int status = pclose(pipe);
    // A child that did not exit normally, for example one killed by a signal, reports -1, so it
    // can never pass as success.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
