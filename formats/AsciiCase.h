#pragma once
// Letter case of names in data files and on disk: only the ASCII letters fold; every other
// byte, those of Shift-JIS characters included, stands for itself.

#include <string_view>

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file layer's one case-insensitive comparison.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
