/*
 * Checks that each named change touches its own bits and leaves the rest of the word alone. The
 * tests load a known word, make one or more changes through the switch classes, and mostly compare
 * the whole word, so a stray bit fails as surely as a missing one. Each case uses a local word and
 * never the program's globals, so the tests can run in any order.
 */
#include "model/program_flags.h"

#include "model/flag_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(FormatSwitchesTest, ToleranceFormatLeavesExactlyTheNamedOneAndTheOtherBits)
{
    struct Case {
        std::string name;
        int bit;
    };
    const Case cases[] = {{"bilateral", formatbit::kBilateral},
                          {"mmc", formatbit::kMmc},
                          {"lmc", formatbit::kLmc},
                          {"rfs", formatbit::kRfs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitflags word;
        // Starting with all four formats set shows that the three unnamed ones are really cleared;
        // metric and DMS are there to show that other bits survive.
        FormatSwitches(word).Take(Bitflags::kToleranceFormats | Bitflags::kMetric | Bitflags::kDms);
        FormatSwitches(word).SetToleranceFormat(c.bit);
        EXPECT_EQ(word.GetWord(), (1u << c.bit) | Bitflags::kMetric | Bitflags::kDms);
    }
}

TEST(FormatSwitchesTest, TakesOnlyTheToleranceFormatOfAnotherWord)
{
    Bitflags word;
    FormatSwitches(word).Take(Bitflags::kBilateral | Bitflags::kPolar);
    // The source also carries metric and deleted, which must not come across, while the program's
    // polar bit must stay. The outcome is LMC plus polar.
    FormatSwitches(word).TakeToleranceFormat(Bitflags::kLmc | Bitflags::kMetric | Bitflags::kDeleted);
    EXPECT_EQ(word.GetWord(), Bitflags::kLmc | Bitflags::kPolar);
}

// An older or a foreign file can hold a feature whose word has no tolerance format;
// taken for the program (opened, run, inserted after, recalled) it leaves it bilateral.
TEST(FormatSwitchesTest, AFeaturesWordWithNoToleranceFormatLeavesTheProgramBilateral)
{
    struct Case {
        std::string name;
        std::uint32_t feature;
        std::uint32_t whole;  // after TakeFromFeature
        std::uint32_t format; // after TakeToleranceFormat, the program's other bits kept
    };
    const Case cases[] = {
        {"a format", Bitflags::kLmc | Bitflags::kMetric, Bitflags::kLmc | Bitflags::kMetric,
         Bitflags::kLmc | Bitflags::kPolar},
        {"none", Bitflags::kMetric, Bitflags::kBilateral | Bitflags::kMetric, Bitflags::kBilateral | Bitflags::kPolar},
        {"an empty word", 0u, Bitflags::kBilateral, Bitflags::kBilateral | Bitflags::kPolar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitflags word;
        // The starting word has a format and a display bit that no case supplies. Polar must
        // vanish when the whole word is taken and stay when only the format is.
        FormatSwitches(word).Take(Bitflags::kRfs | Bitflags::kPolar);
        FormatSwitches(word).TakeFromFeature(c.feature);
        EXPECT_EQ(word.GetWord(), c.whole);
        // The first call replaced the whole word, so the start is restored before the second
        // method is tried on it.
        FormatSwitches(word).Take(Bitflags::kRfs | Bitflags::kPolar);
        FormatSwitches(word).TakeToleranceFormat(c.feature);
        EXPECT_EQ(word.GetWord(), c.format);
    }
}

TEST(FormatSwitchesTest, FeatureWordKeepsTheProgramsOfflineBit)
{
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "off-line" : "on-line");
        Bitflags word;
        FormatSwitches(word).Take(offline ? Bitflags::kOffline : 0u);
        // The feature's off-line bit is the opposite of the program's in both rounds, so copying
        // it by mistake would fail either way.
        FormatSwitches(word).TakeFeatureWord(Bitflags::kMetric | Bitflags::kMmc | (offline ? 0u : Bitflags::kOffline));
        EXPECT_EQ(word.GetWord(), Bitflags::kMetric | Bitflags::kMmc | (offline ? Bitflags::kOffline : 0u));
    }
}

TEST(FormatSwitchesTest, ShownAsChangesOnlyTheDisplaySwitches)
{
    Bitflags word;
    FormatSwitches(word).Take(0u);
    // The switch object refers to the word, so its changes show up in the word directly.
    FormatSwitches format(word);
    for (const int bit : {formatbit::kMetric, formatbit::kPolar, formatbit::kDms, formatbit::kModeChange})
        format.SetShownAs(bit, true);
    EXPECT_EQ(word.GetWord(), Bitflags::kMetric | Bitflags::kPolar | Bitflags::kDms | (1u << formatbit::kModeChange));
    // Neither bit is on the list of display switches, so both calls must leave the word as it was.
    format.SetShownAs(formatbit::kDeleted, true);
    format.SetShownAs(formatbit::kOffline, true);
    EXPECT_FALSE(word.IsBitSet(formatbit::kDeleted));
    EXPECT_FALSE(word.IsBitSet(formatbit::kOffline));
    format.SetShownAs(formatbit::kPolar, false);
    EXPECT_FALSE(word.IsBitSet(formatbit::kPolar));
}

TEST(OptionSwitchesTest, ParkedAutoDirectionComesBackAsItWas)
{
    for (const bool wasOn : {true, false}) {
        SCOPED_TRACE(wasOn ? "on" : "off");
        CMMflags word;
        OptionSwitches options(word);
        options.SetAutoDirection(wasOn);
        // The whole word is kept for comparison, so a parked bit left behind after unparking would
        // fail as well as a wrong setting.
        const std::uint32_t before = word.GetWord();
        options.ParkAutoDirection();
        // Sensing must read as off while parked, whichever way it was set before.
        EXPECT_FALSE(word.IsBitSet(optionbit::kAutoDirection));
        options.UnparkAutoDirection();
        EXPECT_EQ(word.GetWord(), before);
    }
}

TEST(OptionSwitchesTest, EnhancementChangesOnlyThePageOptions)
{
    CMMflags word;
    OptionSwitches(word).Take(0u);
    OptionSwitches options(word);
    options.SetEnhancement(optionbit::kNoRecoveryCopy, true);
    // The edit lock and the loaded rack tip are real option bits but not among the page's choices,
    // so only the recovery-copy bit may appear in the result.
    options.SetEnhancement(optionbit::kEditLock, true);
    options.SetEnhancement(optionbit::kRackTipLoaded, true);
    EXPECT_EQ(word.GetWord(), CMMflags::kNoRecoveryCopy);
}

TEST(OptionSwitchesTest, TogglesFlipTheirBitOnly)
{
    CMMflags word;
    // Tool tips start on as a bystander that must survive all four toggles.
    OptionSwitches(word).Take(CMMflags::kToolTips);
    OptionSwitches options(word);
    options.ToggleIpCapture();
    options.ToggleAutoDirection();
    EXPECT_EQ(word.GetWord(), CMMflags::kToolTips | (1u << optionbit::kIpCapture) | CMMflags::kAutoDirection);
    // A second toggle of each must bring back the exact starting word.
    options.ToggleIpCapture();
    options.ToggleAutoDirection();
    EXPECT_EQ(word.GetWord(), CMMflags::kToolTips);
}

} // namespace
