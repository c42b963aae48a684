#include "source/adv/IncludeLines.h"

#include <string_view>

namespace adv {

namespace {

constexpr std::string_view kKeyword = "#include";
// The shortest include line from its number sign: `#include"a"` is one byte too short.
constexpr std::size_t kShortestInclude = 12;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The quoted name of an include line, or false when [start, end) is none.
bool IncludeName(std::string_view text, std::size_t start, std::size_t end, std::string& name) {
    std::size_t p = start;
    while (p < end && IsBlank(text[p])) ++p;
    if (p + 1 >= end || text[p] != '#') return false;
    if (end - p < kShortestInclude || text.substr(p, kKeyword.size()) != kKeyword) return false;
    std::size_t q = p + kKeyword.size();
    while (q < end && IsBlank(text[q])) ++q;
    if (q >= end || text[q] != '"') return false;
    const std::size_t nameStart = q + 1;
    const std::size_t close = text.find('"', nameStart);
    if (close == std::string_view::npos || close >= end) return false;
    name.assign(text.substr(nameStart, close - nameStart));
    return true;
}

}  // namespace

void ScanIncludeLines(std::string& text, const std::function<void(const std::string& name)>& onInclude) {
    std::size_t start = 0;
    std::string name;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (IncludeName(text, start, end, name)) {
            onInclude(name);
            text[start] = '/';
            text[start + 1] = '/';
        }
        start = end + 1;
    }
}

}  // namespace adv
