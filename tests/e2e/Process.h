#pragma once
// Starting the real programs from tests: arguments, environment changes, captured output.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

struct Child {
    pid_t pid = -1;
    std::string stdoutPath;
    std::string stderrPath;
};

// The environment changes that leave a child no display of any kind: what a headless run
// must do without.
inline const std::map<std::string, std::optional<std::string>> kNoDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

// Starts `argv` with the test's environment changed by `env` (a value of nullopt removes the
// variable); standard output and error go to files.
Child Start(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env);

// The exit status, or nullopt when the child has not ended within `timeout` (it is then
// killed) or died from a signal.
std::optional<int> Wait(Child& child, std::chrono::milliseconds timeout);

std::string ReadFile(const std::string& path);
// The little-endian 32-bit values of a file (a save file), a short tail left out.
std::vector<std::int32_t> ReadInts(const std::string& path);

// A fresh empty folder under the test's temporary folder.
std::string FreshFolder(const std::string& name);

}  // namespace e2e
