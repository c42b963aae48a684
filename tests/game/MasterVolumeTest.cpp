/*
 * Tests the percent mapping of SetMasterVolume and GetMasterVolume over a fake mixer. FakeMixer
 * forwards every call to a FakeMixerState owned by the fixture, where a test sets the control's
 * range and raw value. That state also counts opens, lookups and writes. SetUp installs a new fake
 * for each test and TearDown installs nullptr.
 */
#include "kit/SystemMixer.h"
#include "source/schedule/MasterVolume.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FakeMixerState {
    bool present = true;
    bool hasControl = true;
    std::int64_t minimum = 0;
    std::int64_t maximum = 65535;
    std::int64_t value = 0;
    bool open = false;
    int opens = 0;
    int lookups = 0;
    int sets = 0;
};

class FakeMixer final : public kit::SystemMixer {
public:
    explicit FakeMixer(FakeMixerState& s) : s_(s) {}
    // Opening succeeds only while the state says a sound card is present.
    bool Open() override {
        ++s_.opens;
        s_.open = s_.present;
        return s_.open;
    }
    bool IsOpen() const override { return s_.open; }
    // The lookup fails while the mixer is closed or when the card has no volume control. Otherwise
    // it hands back the configured range.
    bool FindVolume(std::int64_t& minimum, std::int64_t& maximum) override {
        ++s_.lookups;
        if (!s_.open || !s_.hasControl) return false;
        minimum = s_.minimum;
        maximum = s_.maximum;
        return true;
    }
    // The raw value is handed out even while closed, but the result reports whether the mixer is
    // open.
    bool GetVolume(std::int64_t& value) override {
        value = s_.value;
        return s_.open;
    }
    bool SetVolume(std::int64_t value) override {
        ++s_.sets;
        s_.value = value;
        return s_.open;
    }
    void Close() override { s_.open = false; }

private:
    FakeMixerState& s_;
};

class MasterVolume : public testing::Test {
protected:
    void SetUp() override { SetSystemMixer(std::make_unique<FakeMixer>(mixer)); }
    void TearDown() override { SetSystemMixer(nullptr); }
    FakeMixerState mixer;
};

TEST_F(MasterVolume, HalfOfA16BitRangeAndBack) {
    ASSERT_TRUE(SetMasterVolume(50));
    // Half of 0..65535 is 32767.5. The expected raw value is 32767, and reading it back gives 50.
    EXPECT_EQ(mixer.value, 32767);
    std::int32_t percent = -1;
    ASSERT_TRUE(GetMasterVolume(&percent));
    EXPECT_EQ(percent, 50);
}

// In these rows a set keeps only the whole part and a read rounds to the nearest percent. For
// 0..87, 33 % gives 28.71, which is set as 28, and a raw 29 reads as 33.3, which is 33. For 0..7,
// 10 % gives 0.7, which is set as 0, and a raw 3 reads as 42.9, which is 43.
TEST_F(MasterVolume, PercentArithmeticOverTheControlsRange) {
    const struct {
        std::int64_t minimum, maximum;
        std::int32_t setPercent;
        std::int64_t setValue;
        std::int64_t readValue;
        std::int32_t readPercent;
    } cases[] = {
        {0, 65535, 100, 65535, 65535, 100},
        {0, 65535, 0, 0, 0, 0},
        {0, 65535, 150, 65535, 1, 0},        // percent clamped; a raw 1 rounds to 0
        {0, 65535, -20, 0, 328, 1},          // 0.5005 % rounds up
        {0, 87, 33, 28, 29, 33},             // a typical ALSA range
        {0, 7, 10, 0, 3, 43},
        {-100, 100, 25, -50, -50, 25},       // ranges need not start at 0
        {0, 4294967295, 99, 4252017622, 4294967295, 100},  // a full 32-bit range does not wrap
        {10, 20, 50, 15, 25, 100},           // a raw value above the range reads as 100
        {10, 20, 50, 15, 0, 0},              // and below it as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " set " +
                     std::to_string(c.setPercent));
        // Closing first makes the next call open the mixer again and look up the range this case
        // sets.
        CloseMixer();
        mixer.minimum = c.minimum;
        mixer.maximum = c.maximum;
        ASSERT_TRUE(SetMasterVolume(c.setPercent));
        EXPECT_EQ(mixer.value, c.setValue);
        // The raw value is replaced before reading, so the read is tested apart from the set.
        mixer.value = c.readValue;
        std::int32_t percent = -1;
        ASSERT_TRUE(GetMasterVolume(&percent));
        EXPECT_EQ(percent, c.readPercent);
    }
}

TEST_F(MasterVolume, UnusableControlsFailTheLookup) {
    const struct {
        const char* what;
        bool present, hasControl;
        std::int64_t minimum, maximum;
    } cases[] = {
        {"no sound card", false, true, 0, 100},
        {"no volume control", true, false, 0, 100},
        {"an empty range", true, true, 5, 5},
        {"a reversed range", true, true, 10, 0},
        {"a range too wide to compute with", true, true, INT64_MIN, INT64_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CloseMixer();
        mixer.present = c.present;
        mixer.hasControl = c.hasControl;
        mixer.minimum = c.minimum;
        mixer.maximum = c.maximum;
        // The raw value starts at 3 and the write count at 0, so the checks below show that
        // nothing was written. A failed read must also leave percent at -1.
        mixer.value = 3;
        mixer.sets = 0;
        std::int32_t percent = -1;
        EXPECT_FALSE(FindMasterVolume());
        EXPECT_FALSE(GetMasterVolume(&percent));
        EXPECT_EQ(percent, -1);
        EXPECT_FALSE(SetMasterVolume(50));
        EXPECT_EQ(mixer.sets, 0);
        EXPECT_EQ(mixer.value, 3);
    }
}

TEST_F(MasterVolume, TheControlIsLookedUpOnceUntilTheMixerCloses) {
    ASSERT_TRUE(OpenMixer());
    ASSERT_TRUE(OpenMixer());
    // A second OpenMixer on an open mixer does not open it again.
    EXPECT_EQ(mixer.opens, 1);
    std::int32_t percent = 0;
    ASSERT_TRUE(GetMasterVolume(&percent));
    ASSERT_TRUE(SetMasterVolume(20));
    EXPECT_EQ(mixer.lookups, 1);

    CloseMixer();
    EXPECT_FALSE(mixer.open);
    mixer.maximum = 100;
    ASSERT_TRUE(SetMasterVolume(20));
    EXPECT_EQ(mixer.opens, 2) << "closed: the next call opens the mixer again";
    EXPECT_EQ(mixer.lookups, 2) << "and looks the control up anew";
    // The new range is 0..100, so 20 % is written as a raw 20.
    EXPECT_EQ(mixer.value, 20);
}

TEST(SystemMixer, WithoutASoundCardTheCallsFailQuietly) {
    // The machine's own mixer: whatever it has, the calls return and close cleanly.
    SetSystemMixer(kit::MakeAlsaMixer());
    std::int32_t percent = -1;
    if (GetMasterVolume(&percent)) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    } else {
        EXPECT_EQ(percent, -1);
    }
    CloseMixer();
    SetSystemMixer(nullptr);
}

}  // namespace
