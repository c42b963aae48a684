/*
 * Adds four files through PackWriter and checks that a name differing only in case and an empty
 * name are both refused. It then builds the archive and reads it back through the header,
 * directory and entry-lookup parsers. It checks that directory keys ascend, that each name finds
 * exactly its own bytes, and that any name recorded inside an 80-byte directory entry hashes back
 * to that entry's key.
 */
#include "formats/PackArchive.h"
#include "tools/pack/PackWriter.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PackWriter, ArchiveReadsBackThroughTheDirectory) {
    PackWriter writer;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"FONT.LFD", "font"}, {"font\\big.tga", "big"}, {"empty", ""}, {std::string(70, 'n'), "long name"}};
    for (const auto& [name, data] : files) ASSERT_TRUE(writer.Add(name, Bytes(data), nullptr));
    std::string error;
    // "Font.lfd" differs from the accepted "FONT.LFD" only in case, so it maps to the same key,
    // and the error names the entry already held.
    EXPECT_FALSE(writer.Add("Font.lfd", Bytes("again"), &error)) << "same key as FONT.LFD";
    EXPECT_NE(error.find("FONT.LFD"), std::string::npos);
    EXPECT_FALSE(writer.Add("", {}, &error));

    const auto archive = writer.Build();
    ASSERT_TRUE(archive.has_value());
    const auto count = ParsePackHeader(std::span(*archive).first(8), archive->size());
    // Four names were accepted and two refused, so the header must count exactly four entries.
    ASSERT_EQ(count, 4u);
    const auto directory = ParsePackDirectory(std::span(*archive).subspan(8), *count, archive->size());
    ASSERT_TRUE(directory.has_value());
    for (std::size_t i = 1; i < directory->size(); ++i) EXPECT_LT((*directory)[i - 1].key, (*directory)[i].key);
    for (const auto& [name, data] : files) {
        std::uint32_t offset = 0, size = 0;
        ASSERT_TRUE(FindPackEntry(*directory, name, &offset, &size, nullptr)) << name;
        EXPECT_EQ(std::string(archive->begin() + offset, archive->begin() + offset + size), data);
    }
    // Names short enough are recorded in the entry's unused bytes; longer ones are not.
    std::vector<std::string> recorded;
    for (std::size_t i = 0; i < directory->size(); ++i) {
        // Each directory entry is 80 bytes and they start right after the 8-byte header, so entry
        // i begins at 8 + i * 80; for example, entry 2 begins at 168.
        recorded.push_back(RecordedPackName(std::span(*archive).subspan(8 + i * 80, 80)));
        if (!recorded.back().empty()) {
            EXPECT_EQ(PackKey(recorded.back()), (*directory)[i].key);
        }
    }
    // The backslashed mixed-case path is recorded exactly as given, and exactly one of the four
    // names, the 70-character one, goes unrecorded.
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "font\\big.tga"), 1);
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), ""), 1);
}

}  // namespace
