// The decode-ahead buffer keeps a pass that runs from the start to the end, and later passes
// come from what it kept: the same frames, without reading the stream again.

#include <gtest/gtest.h>

#include "SoundFixtures.h"
#include "kit/sound/DecodeAhead.h"

namespace {

using kit::sound::DecodeAhead;
using Status = DecodeAhead::Status;

// Memory bytes that count what is read from them.
class CountingSource final : public kit::sound::ByteSource {
public:
    CountingSource(const std::vector<uint8_t>& bytes, size_t& reads) : view_(bytes.data(), bytes.size()), reads_(reads) {}
    size_t Read(void* destination, size_t count) override {
        const size_t got = view_.Read(destination, count);
        reads_ += got;
        return got;
    }
    bool Seek(int64_t offset, Origin origin) override { return view_.Seek(offset, origin); }
    int64_t Tell() const override { return view_.Tell(); }

private:
    kit::sound::MemorySource view_;
    size_t& reads_;
};

struct Reader {
    Reader(const std::vector<uint8_t>& bytes, int64_t kept = DecodeAhead::kDefaultKeptFrames)
        : ahead(kit::sound::OggDecoder::Open(std::make_unique<CountingSource>(bytes, reads)), kept) {}

    // Every frame up to the end, in the small bites the mixer takes; the last status.
    Status Pass(std::vector<int16_t>& out) {
        out.clear();
        for (;;) {
            ahead.Fill(300);
            int16_t bite[2 * 257];
            int got = 0;
            const Status status = ahead.Take(bite, 257, got);
            out.insert(out.end(), bite, bite + 2 * got);
            if (status == Status::Ended || status == Status::SeekFailed) return status;
        }
    }

    size_t reads = 0;
    DecodeAhead ahead;
};

const std::vector<uint8_t>& Sound() {
    static const std::vector<uint8_t> bytes = audio::EncodeOgg(soundtest::Distinct(0.5));
    return bytes;
}

TEST(DecodeAhead, APassFromTheStartIsKeptAndReplayedWithoutReadingTheStream) {
    const std::vector<int16_t> reference = soundtest::DecodeAll(Sound());
    Reader reader(Sound());
    std::vector<int16_t> pass;
    EXPECT_EQ(reader.Pass(pass), Status::Ended);
    EXPECT_EQ(pass, reference);
    EXPECT_TRUE(reader.ahead.Kept());

    const size_t readsAfterFirstPass = reader.reads;
    for (int64_t loopStart : {int64_t(0), int64_t(1000)}) {
        reader.ahead.Seek(loopStart);
        EXPECT_EQ(reader.Pass(pass), Status::Ended);
        EXPECT_EQ(pass, std::vector<int16_t>(reference.begin() + loopStart * 2, reference.end())) << loopStart;
    }
    EXPECT_EQ(reader.reads, readsAfterFirstPass);
}

TEST(DecodeAhead, OnlyAWholePassFromTheStartIsKept) {
    const std::vector<int16_t> reference = soundtest::DecodeAll(Sound());
    Reader reader(Sound());
    std::vector<int16_t> pass;
    // A seek into the middle before the end: that pass is not the whole stream.
    reader.ahead.Fill(100);
    reader.ahead.Seek(5000);
    EXPECT_EQ(reader.Pass(pass), Status::Ended);
    EXPECT_EQ(pass, std::vector<int16_t>(reference.begin() + 5000 * 2, reference.end()));
    EXPECT_FALSE(reader.ahead.Kept());
    // Back to the start, a whole pass is kept after all.
    reader.ahead.Seek(0);
    EXPECT_EQ(reader.Pass(pass), Status::Ended);
    EXPECT_EQ(pass, reference);
    EXPECT_TRUE(reader.ahead.Kept());
}

TEST(DecodeAhead, AStreamLongerThanTheLimitIsDecodedEveryPass) {
    const std::vector<int16_t> reference = soundtest::DecodeAll(Sound());
    Reader reader(Sound(), int64_t(reference.size() / 2) - 1);
    std::vector<int16_t> pass;
    for (int round = 0; round < 2; ++round) {
        const size_t readsBefore = reader.reads;
        reader.ahead.Seek(0);
        EXPECT_EQ(reader.Pass(pass), Status::Ended);
        EXPECT_EQ(pass, reference);
        EXPECT_FALSE(reader.ahead.Kept());
        EXPECT_GT(reader.reads, readsBefore);
    }
}

TEST(DecodeAhead, ASeekOutsideAKeptStreamFailsAsTheDecoderWould) {
    const int64_t frames = int64_t(soundtest::DecodeAll(Sound()).size() / 2);
    for (bool kept : {false, true}) {
        Reader reader(Sound(), kept ? DecodeAhead::kDefaultKeptFrames : 0);
        std::vector<int16_t> pass;
        reader.Pass(pass);
        ASSERT_EQ(reader.ahead.Kept(), kept);
        for (int64_t to : {int64_t(-1), frames + 100}) {
            reader.ahead.Seek(to);
            EXPECT_EQ(reader.Pass(pass), Status::SeekFailed) << to << (kept ? " kept" : " decoded");
        }
        reader.ahead.Seek(frames);
        EXPECT_EQ(reader.Pass(pass), Status::Ended) << (kept ? "kept" : "decoded");
        EXPECT_TRUE(pass.empty());
    }
}

}  // namespace
