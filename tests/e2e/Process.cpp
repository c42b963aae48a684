/*
 * Starts child processes for the end-to-end tests with posix_spawn, sending their standard output
 * and error to files under the test's temporary folder, and polls them for an exit status against
 * a deadline. Start and Wait share the Child record: Wait sets its pid to -1 once the child is
 * reaped, so a second Wait returns nullopt. The readers turn those files, or save files, back into
 * text or 32-bit values.
 */
#include "Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

Child Start(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env) {
    static int counter = 0;
    Child child;
    // The process id and a per-call count keep the file names of every child apart, also across
    // test processes running side by side.
    const std::string base = testing::TempDir() + "child-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    child.stdoutPath = base + ".out";
    child.stderrPath = base + ".err";

    // A sorted map holds each variable once, so an entry of `env` overrides the inherited value,
    // and a nullopt removes it.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env) {
        if (value) vars[name] = *value;
        else vars.erase(name);
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : vars) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp and argp point into envStrings and args, which must stay alive until posix_spawn has
    // copied them.
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, child.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, child.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn does no PATH search, so argv[0] must be a path to the program; a failure leaves
    // pid at -1, which Wait reports as nullopt.
    if (posix_spawn(&child.pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

std::optional<int> Wait(Child& child, std::chrono::milliseconds timeout) {
    if (child.pid < 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(child.pid, &status, WNOHANG);
        if (r == child.pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking waitpid after the kill reaps the child, so no zombie is left behind.
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            child.pid = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    child.pid = -1;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::int32_t> ReadInts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int32_t> values;
    unsigned char b[4];
    // Bytes 01 00 00 00 give 1 and FF FF FF FF give -1; a 6-byte file gives one value.
    while (in.read(reinterpret_cast<char*>(b), 4))
        values.push_back(std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                      std::uint32_t(b[3]) << 24));
    return values;
}

std::string FreshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return std::filesystem::canonical(dir).string();
}

}  // namespace e2e
