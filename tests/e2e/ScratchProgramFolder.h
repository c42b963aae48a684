#pragma once
// A program folder of its own for one run of the game: the sample data set beside the built
// game is linked in (read only), while the save files start empty in the folder itself, so
// runs side by side neither share saves nor hold each other's instance lock.

#include <string>
#include <vector>

namespace e2e {

// A fresh folder under the test's temporary folder holding links to `gameFolder`'s "data"
// and "editmap" and an empty "savedata".
std::string ScratchProgramFolder(const std::string& gameFolder, const std::string& name);

// The maps of the sample data set in `gameFolder`, as the game opens them
// ("data/mainmap/1-1.bin", "data/bossmap/vek.bin", "editmap/lesson01.bin"), sorted.
std::vector<std::string> SampleMapPaths(const std::string& gameFolder);

}  // namespace e2e
