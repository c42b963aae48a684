#include "source/task/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "formats/AsciiCase.h"
#include "formats/HostFile.h"
#include "formats/TextConv.h"

namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

bool ListedBefore(const std::string& a, const std::string& b) {
    const std::string upperA = UpperAscii(a), upperB = UpperAscii(b);
    return upperA != upperB ? upperA < upperB : a < b;
}

bool EndsIn(std::string_view name, const ListedSuffix& suffix) {
    const std::size_t shortest = suffix.text.size() + (suffix.keep ? 1 : 0);
    if (name.size() < shortest) return false;
    const std::string_view ending = name.substr(name.size() - suffix.text.size());
    return suffix.anyLetterCase ? EqualsIgnoringAsciiCase(ending, suffix.text) : ending == suffix.text;
}

}  // namespace

std::vector<std::string> ListFolder(std::string_view folder, const ListedSuffix& suffix) {
    std::vector<std::string> names;
    // An empty folder is the current one, for the listing and for each entry's check alike.
    const std::string hostFolder = folder.empty() ? std::string(".") : HostPath(folder);
    DIR* dir = opendir(hostFolder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view hostName = entry->d_name;
        if (!EndsIn(hostName, suffix)) continue;
        struct stat info;
        const std::string hostPath = hostFolder + "/" + std::string(hostName);
        if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const std::string_view listed = suffix.keep ? hostName : hostName.substr(0, hostName.size() - suffix.text.size());
        // Listed only when the name leads back to this very file: some host characters have a
        // Shift-JIS form that converts back to another character (a wave dash to a full-width
        // tilde), and a backslash in a host name would become a separator.
        auto sjis = Utf8ToSjisExact(listed);
        if (sjis && HostPath(*sjis) == listed) names.push_back(std::move(*sjis));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), ListedBefore);
    return names;
}
