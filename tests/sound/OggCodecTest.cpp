// The Ogg writer and the decoder against each other, and the decoder against bad bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "SoundFixtures.h"

namespace {

using soundtest::DecodeAll;
using soundtest::OpenBytes;

// Normalised correlation of a with every stride-th sample of b, starting at offset. It is 1 for
// the same shape at any loudness and near 0 for unrelated signals. For a = {1, 2}, b = {1, 9, 2,
// 9}, stride 2 and offset 0, ab = aa = bb = 5, giving 1. b must reach index (a.size() - 1) *
// stride + offset.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int stride, int offset) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double x = a[i], y = b[i * size_t(stride) + size_t(offset)];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    // An all-zero side gives 0 instead of a division by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(OggCodec, RoundTripKeepsRateLengthAndShape) {
    struct Case {
        int rate;
        double seconds;
    };
    // Rates from 11025 to 48000 and lengths down to 0.01 seconds.
    for (const Case c : {Case{44100, 0.5}, Case{22050, 0.25}, Case{48000, 0.01}, Case{11025, 1.0}}) {
        const audio::Pcm pcm = soundtest::Distinct(c.seconds, c.rate);
        const std::vector<uint8_t> bytes = audio::EncodeOgg(pcm);
        ASSERT_FALSE(bytes.empty());
        auto decoder = OpenBytes(bytes);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->Rate(), c.rate);
        // The stream stays mono, yet Read hands out two samples a frame. The stereo vector is
        // therefore twice the frame count, with both sides equal.
        EXPECT_EQ(decoder->Channels(), 1);
        const std::vector<int16_t> stereo = DecodeAll(*decoder);
        ASSERT_EQ(int64_t(stereo.size()), 2 * pcm.Frames()) << c.rate;
        for (size_t i = 0; i < stereo.size(); i += 2) ASSERT_EQ(stereo[i], stereo[i + 1]) << "mono goes to both sides";
        // Vorbis is lossy, so the shape is compared by correlation, not sample by sample.
        EXPECT_GT(Correlation(pcm.samples, stereo, 2, 0), 0.95) << c.rate;
    }
}

TEST(OggCodec, StereoKeepsItsSides) {
    const audio::Pcm left = audio::LoopTone(audio::Wave::Sine, 440.0, 0.2, 0.5);
    const audio::Pcm right = audio::Noise(0.2, 0.3, 99, {});
    // Sine on the left and noise on the right, so swapped or blended sides show up as correlation
    // in the wrong place.
    const std::vector<uint8_t> bytes = audio::EncodeOgg(audio::Interleave(left, right));
    const std::vector<int16_t> stereo = DecodeAll(bytes);
    ASSERT_EQ(stereo.size(), 2 * left.samples.size());
    EXPECT_GT(Correlation(left.samples, stereo, 2, 0), 0.95);
    EXPECT_GT(Correlation(right.samples, stereo, 2, 1), 0.8);
    // The left signal must not show up on the right side.
    EXPECT_LT(std::abs(Correlation(left.samples, stereo, 2, 1)), 0.2);
}

TEST(OggCodec, SameSoundSameBytes) {
    const audio::Pcm pcm = soundtest::Distinct(0.3);
    // Encoding the same samples twice must give identical bytes.
    EXPECT_EQ(audio::EncodeOgg(pcm), audio::EncodeOgg(pcm));
}

TEST(OggCodec, WriterRefusesWhatItCannotEncode) {
    // An empty result marks a refusal. The cases are no channels, three channels, a sample count
    // that is not a multiple of two channels, and a rate of 10.
    EXPECT_TRUE(audio::EncodeOgg(audio::Pcm{44100, 0, {}}).empty());
    EXPECT_TRUE(audio::EncodeOgg(audio::Pcm{44100, 3, std::vector<int16_t>(300)}).empty());
    EXPECT_TRUE(audio::EncodeOgg(audio::Pcm{44100, 2, std::vector<int16_t>(3)}).empty());
    EXPECT_TRUE(audio::EncodeOgg(audio::Pcm{10, 1, std::vector<int16_t>(100)}).empty());
    // An empty sound is still a valid stream, of no frames.
    const std::vector<uint8_t> empty = audio::EncodeOgg(audio::Pcm{44100, 1, {}});
    auto decoder = OpenBytes(empty);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(DecodeAll(*decoder).empty());
}

TEST(OggCodec, DecoderRefusesWhatIsNotOggVorbis) {
    const std::vector<uint8_t> good = audio::EncodeOgg(soundtest::Distinct(0.2));
    std::vector<uint8_t> noise(4000);
    uint32_t state = 5;
    // A fixed seed makes the noise bytes the same on every run.
    for (uint8_t& b : noise) b = uint8_t((state = state * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> headerCut(good.begin(), good.begin() + 40);
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> badVorbis = good;
    badVorbis[29] ^= 0xFF;  // first byte of "vorbis" in the identification packet
    // The list also holds an empty input and a stream of nothing but the four-byte page marker.
    const std::vector<std::vector<uint8_t>> cases = {{}, noise, headerCut, badMagic, badVorbis,
                                                     std::vector<uint8_t>{'O', 'g', 'g', 'S'}};
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(OpenBytes(cases[i])) << "case " << i;
}

TEST(OggCodec, DamagedBodyDecodesWhatItCanAndEnds) {
    // Four seconds of sound leave plenty to decode on either side of the damage.
    const audio::Pcm pcm = soundtest::Distinct(4.0);
    const std::vector<uint8_t> good = audio::EncodeOgg(pcm);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> scrambled = good;
    // 200 bytes a third of the way in are flipped by varying masks.
    for (size_t i = good.size() / 3; i < good.size() / 3 + 200; ++i) scrambled[i] ^= uint8_t(i * 37);
    for (const Case& c : {Case{"cut in half", cut}, Case{"scrambled middle", scrambled}}) {
        auto decoder = OpenBytes(c.bytes);
        ASSERT_TRUE(decoder) << c.what;
        const std::vector<int16_t> got = DecodeAll(*decoder);
        EXPECT_GT(got.size(), 0u) << c.what;
        // Damage must not make the decoder run past the sound: at most 4096 samples beyond the
        // true length.
        EXPECT_LE(int64_t(got.size()), 2 * pcm.Frames() + 4096) << c.what;
    }
}

TEST(OggCodec, SeekFrameIsSampleExact) {
    const std::vector<uint8_t> bytes = audio::EncodeOgg(soundtest::Distinct(0.5));
    const std::vector<int16_t> all = DecodeAll(bytes);
    auto decoder = OpenBytes(bytes);
    ASSERT_TRUE(decoder);
    // The first, second and last frames, and two inner ones.
    for (int64_t frame : {int64_t(0), int64_t(1), int64_t(4410), int64_t(12345), int64_t(all.size() / 2 - 1)}) {
        ASSERT_TRUE(decoder->SeekFrame(frame));
        int16_t two[4] = {};
        // Asks for one frame; the buffer has room for two.
        ASSERT_GE(decoder->Read(two, 1), 1);
        EXPECT_EQ(two[0], all[size_t(frame) * 2]) << frame;
        EXPECT_EQ(two[1], all[size_t(frame) * 2 + 1]) << frame;
    }
    // A frame beyond the end must fail.
    EXPECT_FALSE(decoder->SeekFrame(int64_t(all.size() / 2) + 1));
}

}  // namespace

// Seeks stay inside the bytes, whatever offset the decoder asks for.
TEST(OggCodec, MemorySeeksStayInsideTheBytes) {
    const std::uint8_t bytes[8] = {};
    kit::sound::MemorySource source(bytes, sizeof bytes);
    using Origin = kit::sound::ByteSource::Origin;
    struct Case {
        std::int64_t offset;
        Origin origin;
        bool ok;
        std::int64_t position;
    };
    // The cases run in order on one source, so each starts where the last left it, and a failed
    // seek leaves the position as it was. After {0, End} the position is 8, {1, End} fails, and
    // Tell stays 8.
    const Case cases[] = {
        {3, Origin::Begin, true, 3},
        {-3, Origin::Current, true, 0},
        {-1, Origin::Current, false, 0},
        {0, Origin::End, true, 8},
        {1, Origin::End, false, 8},
        {-8, Origin::End, true, 0},
        {INT64_MIN, Origin::End, false, 0},
        {INT64_MAX, Origin::Begin, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(source.Seek(c.offset, c.origin), c.ok) << c.offset;
        EXPECT_EQ(source.Tell(), c.position) << c.offset;
    }
}
