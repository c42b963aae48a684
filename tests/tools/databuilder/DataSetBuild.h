#pragma once
// The sample data set as the real sornel-data builds it from content/, for the data-set tests.
// The build with archives (--pack) is shared by the test processes of one build tree (in its
// scratch folder): the first one to need it builds it under a lock, and it is built again only
// when the tool or a source has changed and no test process is reading it.

#include <filesystem>
#include <string>

struct ToolRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs sornel-data with the arguments; the output is collected.
ToolRun RunDataTool(const std::string& args);

std::filesystem::path ContentFolder();

struct SharedBuild {
    std::filesystem::path folder;  // the program folder built (complete only when run.status is 0)
    ToolRun run;
};

// The shared build with archives. The calling process holds a shared lock on it until it ends,
// so the folder stays as it is while the process reads it; tests never write into it.
const SharedBuild& SharedDataSet();

// Makes a folder current for the life of the object (each test case runs in its own process).
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};
