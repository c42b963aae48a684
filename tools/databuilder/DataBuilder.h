#pragma once
// The sample data set's builder: turns the sources under content/ into a program folder's data.
// Each part (sheets, sounds, fonts, maps, scripts) reads its own sources and writes through one
// Output, which writes a file only when its bytes change, so a rebuild touches only what
// changed. Everything is deterministic: the same sources give the same bytes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace databuilder {

// Where a part writes: the program folder (data/..., data/mainmap, data/bossmap, editmap, ...).
class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }

    // Writes bytes to root/relative ('/' separated), creating folders; an unchanged file is
    // left as it is. Records an error and returns false when the write fails.
    bool Write(const std::string& relative, std::span<const std::uint8_t> bytes);
    bool WriteText(const std::string& relative, const std::string& text);
    // Records a problem with the sources; the build then fails after every part has run.
    void Error(const std::string& message) { errors_.push_back(message); }

    // After a whole build: removes the files the build before wrote (as its list of files in
    // the root says) that this one did not, and leaves this build's list there. Nothing else
    // is touched, so savedata and maps a person put in editmap stay.
    void RemoveStale();

    const std::vector<std::string>& Errors() const { return errors_; }
    // Every file written or found unchanged, relative to the root, in the order written.
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> errors_;
    std::vector<std::string> files_;
};

// The parts. `content` is the content/ folder of the repository.
void BuildSheets(const std::filesystem::path& content, Output& out);
void BuildSounds(const std::filesystem::path& content, Output& out);
void BuildFonts(const std::filesystem::path& content, Output& out);
void BuildMaps(const std::filesystem::path& content, Output& out);
void BuildScripts(const std::filesystem::path& content, Output& out);

}  // namespace databuilder
