#include <string>
#include <vector>

#include "tools/databuilder/DataBuilder.h"
#include "tools/databuilder/Sheets.h"
#include "tools/image/LagWriter.h"

namespace databuilder {

namespace {

// Raw blue-green-red-alpha pixels, or the same packed as LZSS for large pictures.
constexpr std::int32_t kRawFormat = 1;
constexpr std::int32_t kPackedFormat = 5;

void WriteSheet(const SheetArt& sheet, Output& out) {
    if (sheet.picture.width <= 0 || sheet.picture.height <= 0 ||
        sheet.picture.argb.size() != std::size_t(sheet.picture.width) * std::size_t(sheet.picture.height)) {
        out.Error("sheet " + sheet.file + " has no picture");
        return;
    }
    const LagEntry entry = LagEntryFromPicture(sheet.entry, sheet.picture, sheet.packed ? kPackedFormat : kRawFormat);
    std::string error;
    const auto lag = BuildLag(std::span(&entry, 1), &error);
    if (!lag) {
        out.Error("sheet " + sheet.file + ": " + error);
        return;
    }
    out.Write(sheet.file, *lag);
}

}  // namespace

// The sheets are painted by code, so `content` holds nothing they read.
void BuildSheets(const std::filesystem::path&, Output& out) {
    for (const SheetArt& sheet : StageSheetArt()) WriteSheet(sheet, out);
    for (const SheetArt& sheet : SceneSheetArt()) WriteSheet(sheet, out);
}

}  // namespace databuilder
