#include "source/task/ScriptListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "formats/AsciiCase.h"
#include "formats/HostFile.h"
#include "formats/TextConv.h"

namespace {

constexpr std::string_view kScriptExtension = ".as";

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

bool ListedBefore(const std::string& a, const std::string& b) {
    const std::string upperA = UpperAscii(a), upperB = UpperAscii(b);
    return upperA != upperB ? upperA < upperB : a < b;
}

}  // namespace

std::vector<std::string> ListScriptFiles(std::string_view folder) {
    std::vector<std::string> names;
    const std::string hostFolder = HostPath(folder);
    DIR* dir = opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view hostName = entry->d_name;
        if (hostName.size() <= kScriptExtension.size() ||
            !EqualsIgnoringAsciiCase(hostName.substr(hostName.size() - kScriptExtension.size()), kScriptExtension)) {
            continue;
        }
        struct stat info;
        const std::string hostPath = hostFolder + "/" + std::string(hostName);
        if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (auto sjis = Utf8ToSjisExact(hostName)) names.push_back(std::move(*sjis));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), ListedBefore);
    return names;
}
