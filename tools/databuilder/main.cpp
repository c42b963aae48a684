// sornel-data: builds the sample data set from content/ into a program folder, and draws the
// contact sheet of its sprite sheets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "kit/render/Picture.h"
#include "tools/databuilder/DataBuilder.h"
#include "tools/databuilder/EditorBitmaps.h"
#include "tools/databuilder/Packs.h"
#include "tools/databuilder/Sheets.h"

namespace {

namespace fs = std::filesystem;

// Usage and each command return one of these three values as the process exit status.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Help goes to stdout when asked for and to stderr after a usage error, so a requested help text
// can be piped without the error output.
void PrintHelp(std::FILE* to) {
    std::fputs(
        "usage: sornel-data COMMAND ...\n"
        "\n"
        "  build --content DIR --out DIR [--pack]\n"
        "      turn the sources under DIR (content/) into a program folder's data: sheets,\n"
        "      sounds, fonts, maps and scripts under data/, data/mainmap, data/bossmap and\n"
        "      editmap, and an empty savedata/; files whose bytes do not change are left alone.\n"
        "      --pack also writes the seven PACK archives (data.bin, map.bin, font.bin,\n"
        "      texture2.bin, sound.bin, script.bin, texture.bin) from the loose folders.\n"
        "  preview --content DIR OUT.png\n"
        "      draw every sprite sheet with its rectangles outlined and labelled into OUT.png\n"
        "  editor-bitmaps --out DIR\n"
        "      write the stage editor's chip sheets and view background (PNG) into DIR\n"
        "  help\n"
        "      show this text\n"
        "\n"
        "Exit status: 0 done, 1 the build or the preview failed, 2 wrong usage.\n",
        to);
}

// Prints the reason and then the full help on stderr, and returns kUsage so every caller can
// simply return its result.
int Usage(const std::string& why) {
    std::fprintf(stderr, "sornel-data: %s\n\n", why.c_str());
    PrintHelp(stderr);
    return kUsage;
}

// Flags may come in any order, and a repeated --content or --out overwrites the earlier value. A
// --content or --out given as the last argument, with no value after it, falls through to the
// unexpected-argument error.
int Build(std::span<const std::string> args) {
    std::string content;
    std::string out;
    bool pack = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pack") {
            pack = true;
        } else if ((args[i] == "--content" || args[i] == "--out") && i + 1 < args.size()) {
            (args[i] == "--content" ? content : out) = args[i + 1];
            // Steps past the value so it is not read as another flag.
            ++i;
        } else {
            return Usage("build: unexpected argument '" + args[i] + "'");
        }
    }
    // A value given explicitly as an empty string counts as missing too.
    if (content.empty() || out.empty()) return Usage("build needs --content DIR and --out DIR");
    std::error_code ec;
    // With an error_code the check returns false instead of throwing, so an unreadable path is
    // reported as not a folder.
    if (!fs::is_directory(content, ec)) {
        std::fprintf(stderr, "sornel-data: '%s' is not a folder\n", content.c_str());
        return kFailed;
    }

    // Output gathers the written files and the errors. Each build step below runs even after an
    // earlier one recorded errors, so one run reports every error at once.
    databuilder::Output output{fs::path(out)};
    databuilder::BuildSheets(content, output);
    databuilder::BuildSounds(content, output);
    // The fonts hold every character of the built maps' and scripts' texts, so they come last.
    databuilder::BuildMaps(content, output);
    databuilder::BuildScripts(content, output);
    databuilder::BuildFonts(content, output);
    // An existing savedata folder is no error, because ec is set only when creation fails.
    fs::create_directories(fs::path(out) / "savedata", ec);
    if (ec) output.Error("cannot create " + (fs::path(out) / "savedata").string() + ": " + ec.message());
    // Archives are made only from a build that finished without any error.
    if (pack && output.Errors().empty()) databuilder::BuildPacks(output);
    // Skipped whenever any step failed, so a failed run removes nothing through RemoveStale.
    if (output.Errors().empty()) output.RemoveStale();

    // This covers errors from every step, including packing and stale removal, and they are
    // printed before the verdict.
    for (const std::string& error : output.Errors()) std::fprintf(stderr, "sornel-data: %s\n", error.c_str());
    if (!output.Errors().empty()) {
        std::fprintf(stderr, "sornel-data: the build failed with %zu error(s)\n", output.Errors().size());
        return kFailed;
    }
    std::printf("sornel-data: %zu files in %s\n", output.Files().size(), out.c_str());
    return kOk;
}

// Takes exactly three arguments in a fixed order. The content folder is only checked to exist,
// because the sheet art comes from StageSheetArt and SceneSheetArt, which are called without it.
int Preview(std::span<const std::string> args) {
    if (args.size() != 3 || args[0] != "--content") return Usage("preview needs --content DIR OUT.png");
    std::error_code ec;
    if (!fs::is_directory(args[1], ec)) {
        std::fprintf(stderr, "sornel-data: '%s' is not a folder\n", args[1].c_str());
        return kFailed;
    }
    std::vector<databuilder::SheetArt> sheets = databuilder::StageSheetArt();
    // The scene sheets are appended after the stage sheets.
    for (databuilder::SheetArt& sheet : databuilder::SceneSheetArt()) sheets.push_back(std::move(sheet));
    const std::vector<std::uint8_t> png = kit::EncodePng(databuilder::ContactSheet(sheets), true);
    std::ofstream file(args[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Checking the stream after the write catches a failed open as well, because writing to a
    // stream that never opened leaves its failbit set.
    if (!file) {
        std::fprintf(stderr, "sornel-data: cannot write '%s'\n", args[2].c_str());
        return kFailed;
    }
    std::printf("sornel-data: %zu sheets drawn into %s\n", sheets.size(), args[2].c_str());
    return kOk;
}

// Prints nothing on success, so only the exit status reports the outcome.
int EditorBitmaps(std::span<const std::string> args) {
    if (args.size() != 2 || args[0] != "--out") return Usage("editor-bitmaps needs --out DIR");
    databuilder::Output output{fs::path(args[1])};
    databuilder::BuildEditorBitmaps(output);
    for (const std::string& error : output.Errors()) std::fprintf(stderr, "sornel-data: %s\n", error.c_str());
    return output.Errors().empty() ? kOk : kFailed;
}

}  // namespace

// argv[0] is dropped. Each command receives the arguments that follow the command word.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    const std::span<const std::string> rest = std::span(args).subspan(1);
    if (args[0] == "build") return Build(rest);
    if (args[0] == "preview") return Preview(rest);
    if (args[0] == "editor-bitmaps") return EditorBitmaps(rest);
    // All three spellings print help to stdout and exit with status 0.
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        PrintHelp(stdout);
        return kOk;
    }
    return Usage("unknown command '" + args[0] + "'");
}
