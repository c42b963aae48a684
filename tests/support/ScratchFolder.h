#pragma once
// A fresh, empty folder of the running test's own under the test scratch folder, made the
// current folder while the test runs (the program folder stand-in of many fixtures).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    // Makes the folder, named after `prefix`, the process and the test (a leftover of an
    // earlier run of the same name is removed first), enters it and returns it.
    const std::filesystem::path& Enter(const std::string& prefix) {
        previous_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix + "_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
        return path_;
    }

    // Returns to the folder that was current before and removes this one.
    void Leave() {
        if (path_.empty()) return;
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
        path_.clear();
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace testsupport
