/*
 * Helpers shared by the sornel-pack commands: stderr messages with fixed exit statuses, and
 * whole-file binary reads and writes that print their own failure, so callers only check the bool.
 */
#include "tools/pack/ToolCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

int CommandError(const std::string& message) {
    std::cerr << "sornel-pack: " << message << '\n';
    return 1;
}

int UsageError(const ToolCommand& command) {
    std::cerr << "usage: sornel-pack " << command.name << ' ' << command.arguments << '\n';
    return 2;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CommandError("cannot read '" + path + "': " + std::strerror(errno));
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file leaves eof and fail set, which is normal here; only bad() means
    // a failed read.
    if (in.bad()) {
        CommandError("cannot read '" + path + "'");
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing is checked so that a failed final flush is reported; each step is skipped once the
    // stream has failed.
    if (out) out.close();
    if (!out) {
        CommandError("cannot write '" + path + "'");
        return false;
    }
    return true;
}
