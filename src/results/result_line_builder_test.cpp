// The result-line builder: columns, values, deviations and bars, process-control zones,
// zone counters, print modes and listings. Expected lines are placed column by column.
#include "results/result_line_builder.h"

#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/hit_tp.h"
#include "results/result_test_support.h"
#include "support/stored_word.h"

using namespace resulttest;

namespace {

// Each test drives the one builder returned by Builder(), whose lines, flags and counter target
// persist between calls. A test therefore calls ClearResultColumns before it builds a line or
// block. The helpers below reduce a characteristic to one line of text, so a table of cases can
// compare it as a whole.
class ResultLineBuilderTest : public ResultsTestBase {
protected:
    // The characteristic line of label "X" (1039) alone in a cleared builder.
    std::string ToleranceLine(double value, const ToleranceRecord* record, const Bitflags& flags, bool isAngle = false,
                              char code = 0, bool nominalOnly = false, const ent_tp* feature = nullptr)
    {
        Builder().ClearResultColumns();
        // The builder takes a writable record because process-control zone A may replace its
        // limits. The copy keeps the caller's constant unchanged, so one record can serve many
        // cases.
        ToleranceRecord copy = record ? *record : ToleranceRecord{};
        // A missing record is passed on as null and not as the empty copy, so the path without a
        // record is really exercised.
        Builder().AddToleranceLine(code, 1039, 0, value, record ? &copy : nullptr, isAngle, flags, false, false,
                                   false, nominalOnly, feature);
        return Builder().GetLine(1);
    }

    static Bitflags Flags(std::uint32_t word)
    {
        return testsupport::StoredWord<Bitflags>(word);
    }
};

TEST_F(ResultLineBuilderTest, PadsAndCutsColumns)
{
    Builder().ClearResultColumns();
    Builder().Append("abc");
    Builder().PadResultColumn(6);
    EXPECT_EQ(Builder().GetLine(0), "abc   ");
    // The text is six characters long by now, blanks included, so asking for column 2 cuts it and
    // loses the "c".
    Builder().PadResultColumn(2);
    EXPECT_EQ(Builder().GetLine(0), "ab");
    // A negative column counts as 0, which empties the line.
    Builder().PadResultColumn(-3);
    EXPECT_EQ(Builder().GetLine(0), "");
}

TEST_F(ResultLineBuilderTest, AlignsNumbersOnTheirPoint)
{
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string expected;
    };
    // With "12.3456" and width 4 the point stands at index 2, so two blanks go in front and it
    // lands at index 4. In "-1234.5" the point is at index 5, outside the first four characters,
    // so the text stays as it is. The degree sign is a single Windows-1252 byte, so it counts as
    // one column.
    const Case cases[] = {
        {"point after two digits", "12.3456", 4, "  12.3456"},
        {"point beyond the width", "-1234.5", 4, "-1234.5"},
        {"degree sign", "+0\xB0 30' 0\"", 4, "  +0\xB0 30' 0\""},
        {"no point", "EXCEEDS LIMIT", 4, "EXCEEDS LIMIT"},
        {"short text without point", "7", 3, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder().ClearResultColumns();
        Builder().AppendAlignedNumber(c.text, c.width);
        EXPECT_EQ(Builder().GetLine(0), c.expected);
    }
}

TEST_F(ResultLineBuilderTest, WritesToleranceColumns)
{
    const ToleranceRecord band{1.0, 0.5, -0.5, 1.0, 0.0};
    // Only the zero in active switches this record off. Its nominal differs from the measured 1.0,
    // so a nominal printed by mistake would show, and code 'T' has something distinct to print.
    const ToleranceRecord inactive{2.0, 0.5, -0.5, 0.0, 0.0};
    const Bitflags inch = Flags(Bitflags::kBilateral);
    const Bitflags metric = Flags(Bitflags::kBilateral | Bitflags::kMetric);
    // Records stay in inches even for metric output: 1.0 must show as 25.4000 and 0.01 as 0.2540,
    // while the measured value is passed in millimetres already.
    const ToleranceRecord metricBand{1.0, 0.01, -0.01, 1.0, 0.0};
    struct Case {
        const char* name;
        double value;
        const ToleranceRecord* record;
        Bitflags flags;
        char code;
        bool nominalOnly;
        // Columns count from 0, and the comparison covers the whole line, so a stray trailing
        // blank fails the case too.
        std::string expected;
    };
    // Inside the limits, column 28 holds a bar of one to four signs for the share of the limit
    // used: 0.3 of 0.5 is 60 percent and gives three, the full 0.5 gives four, a zero deviation
    // still one. Outside, the amount beyond the limit replaces the bar, so 0.4 against a lower
    // limit of 0.5 shows -0.1000. The length limit is 5000 x 25.4 = 127000 in metric, and reaching
    // it drops the tolerance columns as well. For 126999.99 the six digits before the point leave
    // no room for alignment, so the point moves from column 20 to 22.
    const Case cases[] = {
        {"at nominal", 1.0, &band, inch, 0, false,
         Row({{13, " X="}, {19, "1.0000\""}, {28, "+"}, {41, "0.0000"}, {52, "1.0000"}, {61, "0.5000"}, {71, "-0.5000"}})},
        {"exactly at the upper limit", 1.5, &band, inch, 0, false,
         Row({{13, " X="}, {19, "1.5000\""}, {28, "++++"}, {41, "0.5000"}, {52, "1.0000"}, {61, "0.5000"}, {71, "-0.5000"}})},
        {"just above the upper limit", 1.5001, &band, inch, 0, false,
         Row({{13, " X="}, {19, "1.5001\""}, {30, "0.0001"}, {41, "0.5001"}, {52, "1.0000"}, {61, "0.5000"}, {71, "-0.5000"}})},
        {"a hair below nominal shows no negative zero", 1.0 - 1e-8, &band, inch, 0, false,
         Row({{13, " X="}, {19, "1.0000\""}, {28, "+"}, {41, "0.0000"}, {52, "1.0000"}, {61, "0.5000"}, {71, "-0.5000"}})},
        {"three quarters of the minus bar", 0.7, &band, inch, 0, false,
         Row({{13, " X="}, {19, "0.7000\""}, {28, "---"}, {40, "-0.3000"}, {52, "1.0000"}, {61, "0.5000"}, {71, "-0.5000"}})},
        {"below the lower limit", 0.4, &band, inch, 0, false,
         Row({{13, " X="}, {19, "0.4000\""}, {29, "-0.1000"}, {40, "-0.6000"}, {52, "1.0000"}, {61, "0.5000"}, {71, "-0.5000"}})},
        {"no record", 1.0, nullptr, inch, 0, false, Row({{13, " X="}, {19, "1.0000\""}})},
        {"inactive record", 1.0, &inactive, inch, 0, false, Row({{13, " X="}, {19, "1.0000\""}})},
        {"code T shows the nominal", 1.0, &inactive, inch, 'T', false, Row({{13, " X="}, {19, "1.0000\""}, {52, "2.0000"}})},
        {"nominal only", 1.25, &band, inch, 0, true, Row({{13, " X="}, {19, "1.2500\""}, {41, "0.2500"}, {52, "1.0000"}})},
        {"5000 inches", 5000.0, &band, inch, 0, false, Row({{13, " X="}, {16, "EXCEEDS LIMIT"}})},
        {"just below 5000 inches", 4999.9999, nullptr, inch, 0, false, Row({{13, " X="}, {16, "4999.9999\""}})},
        {"127 metres", 127000.0, nullptr, metric, 0, false, Row({{13, " X="}, {16, "EXCEEDS LIMIT"}})},
        {"just below 127 metres", 126999.99, nullptr, metric, 0, false, Row({{13, " X="}, {16, "126999.9900"}})},
        {"metric nominal scaled once", 25.4, &metricBand, metric, 0, false,
         Row({{13, " X="}, {18, "25.4000"}, {28, "+"}, {41, "0.0000"}, {51, "25.4000"}, {61, "0.2540"}, {71, "-0.2540"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToleranceLine(c.value, c.record, c.flags, false, c.code, c.nominalOnly), c.expected);
    }
}

// Building a line has a side effect outside the builder: a value beyond its limits sets bit 15 of
// the global option word. The order matters, since the value within limits has to be tried while
// the bit is still clear. With limits of 0.5 and 1.5, 1.2 is inside and 1.6 outside.
TEST_F(ResultLineBuilderTest, ShowsOutOfToleranceInTheOptionWord)
{
    const ToleranceRecord band{1.0, 0.5, -0.5, 1.0, 0.0};
    ToleranceLine(1.2, &band, Flags(Bitflags::kBilateral));
    EXPECT_FALSE(g_optionFlags.IsBitSet(15));
    ToleranceLine(1.6, &band, Flags(Bitflags::kBilateral));
    EXPECT_TRUE(g_optionFlags.IsBitSet(15));
}

TEST_F(ResultLineBuilderTest, WritesAnglesInBothFormats)
{
    const ToleranceRecord dmsBand{10.5, 1.0, -1.0, 1.0, 0.0};
    const ToleranceRecord wrapped{-179.0, 1.0, -1.0, 1.0, 0.0};
    struct Case {
        const char* name;
        double value;
        const ToleranceRecord* record;
        std::uint32_t flags;
        std::string expected;
    };
    // In the first case 10 against 10.5 degrees deviates by half a degree, shown as 30 minutes,
    // and uses half of the limit, hence two signs. The nominal fills columns 52 to 62, so after
    // one blank the plus limit starts at 64. In the second case the deviation of -2 degrees
    // exceeds the minus limit by 1, while the nominal column still shows -179 and not 181.
    const Case cases[] = {
        // The deviation from nominal keeps its sign; the long text pushes the later columns on.
        {"degrees-minutes-seconds", 10.0, &dmsBand, Bitflags::kBilateral | Bitflags::kDms,
         Row({{13, " X="}, {17, "+10\xB0 0' 0\""}, {28, "--"}, {40, "-0\xB0 30' 0\""}, {52, "+10\xB0 30' 0\""},
              {64, "+1\xB0 0' 0\""}, {74, "-1\xB0 0' 0\""}})},
        // 179 against -179 is compared as 179 against 181.
        {"across 180 degrees", 179.0, &wrapped, Bitflags::kBilateral,
         Row({{13, " X="}, {17, "179.00"}, {29, "-1.00"}, {40, "-2.00"}, {49, "-179.00"}, {61, "1.00"}, {71, "-1.00"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToleranceLine(c.value, c.record, Flags(c.flags), true), c.expected);
    }
}

TEST_F(ResultLineBuilderTest, MarksProcessControlLevelsAndCountsEachValueOnce)
{
    // The three triples are zones A, B and C of the characteristic with label 1039, each wider
    // than the one before. They belong to the feature, so the zones take effect only when the
    // feature is handed to the tolerance line.
    auto f = MakeFeature(Kind::Point, 4, '6');
    Attributes(*f).SetTriple(591, 1039, 0.0, 0.001, -0.001);
    Attributes(*f).SetTriple(592, 1039, 0.0, 0.002, -0.002);
    Attributes(*f).SetTriple(593, 1039, 0.0, 0.003, -0.003);
    // The tolerance is wider than zone C, so none of the four values in the table is out of
    // tolerance; whatever they show or count comes from the zones.
    const ToleranceRecord wide{1.0, 0.01, -0.01, 1.0, 0.0};
    int counters[5] = {};
    // The builder counts straight into this array, so the totals add up over the cases and are
    // checked after the loop.
    Builder().SetZoneCounters(counters);
    const Bitflags inch = Flags(Bitflags::kBilateral);
    struct Case {
        const char* name;
        double value;
        std::string devTol; // the text from column 28 to 39
    };
    // Once zone A has replaced the limits, the excess is measured from 1.001: 1.0015 shows 0.0005,
    // 1.0025 shows 0.0015 and 1.0035 shows 0.0025. Passing zone B or C adds a mark after the
    // number, a different one for each. Inside zone A the bar relates to 0.001, so a deviation of
    // 0.0004 gives two signs.
    const Case cases[] = {
        {"inside zone A", 1.0004, "++"},
        {"between zones A and B", 1.0015, "  0.0005"},
        {"between zones B and C", 1.0025, "  0.0015\x8B"},
        {"beyond zone C", 1.0035, "  0.0025\xAB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = ToleranceLine(c.value, &wide, inch, false, 0, false, f.get());
        // The text cut out next spans columns 28 to 38, so 39 characters are needed for the full
        // column; substr throws if its start lies past the end of the line.
        ASSERT_GE(line.size(), 39u);
        std::string devTol = line.substr(28, 11);
        // Removes the padding up to the next column. If the text were all blanks, npos + 1 would
        // wrap to 0 and leave an empty string.
        devTol.erase(devTol.find_last_not_of(' ') + 1);
        EXPECT_EQ(devTol, c.devTol);
        // Zone A replaces the limits shown.
        EXPECT_EQ(line.substr(60), Row({{1, "0.0010"}, {11, "-0.0010"}}));
    }
    // The total rises for every length evaluated, the value inside zone A included. The other
    // three values each add to one level counter, and none counts as out of tolerance, although
    // they lie beyond the limits shown.
    EXPECT_EQ(counters[kZoneTotal], 4);
    EXPECT_EQ(counters[kZoneLevel1], 1);
    EXPECT_EQ(counters[kZoneLevel2], 1);
    EXPECT_EQ(counters[kZoneLevel3], 1);
    EXPECT_EQ(counters[kZoneOutOfTolerance], 0);

    // Without zones an out-of-tolerance value counts once in the total and once out.
    auto plain = MakeFeature(Kind::Point, 5, '6');
    // 1.02 deviates by 0.02 against a limit of 0.01. The counters are not reset, so the total goes
    // from 4 to 5.
    ToleranceLine(1.02, &wide, inch, false, 0, false, plain.get());
    EXPECT_EQ(counters[kZoneTotal], 5);
    EXPECT_EQ(counters[kZoneOutOfTolerance], 1);
    // Angles are not counted.
    ToleranceLine(45.0, &wide, inch, true, 0, false, plain.get());
    EXPECT_EQ(counters[kZoneTotal], 5);
}

// A block of four lines: feature line, a print-exception line, an SPC line and an
// out-of-tolerance line, built and emitted in the print mode of the case.
class ResultPrintModeTest : public ResultLineBuilderTest {
protected:
    void BuildBlock()
    {
        auto f = MakeFeature(Kind::Point, 7, '5');
        const ToleranceRecord band{1.0, 0.5, -0.5, 1.0, 0.0};
        const Bitflags inch = Flags(Bitflags::kBilateral);
        ResultLineBuilder& b = Builder();
        b.ClearResultColumns();
        b.BeginFeatureLines(*f);
        // The builder may write into the record, so it is loaded afresh from band before each
        // line.
        ToleranceRecord r = band;
        b.AddToleranceLine(0, 1039, 0, 1.0, &r, false, inch, false, true, false, false, f.get());
        r = band;
        b.AddToleranceLine(0, 1040, 0, 1.0, &r, false, inch, true, false, false, false, f.get());
        r = band;
        b.AddToleranceLine(0, 1041, 0, 2.0, &r, false, inch, false, false, false, false, f.get());
        b.EmitFeatureLines(0, 7);
    }
};

TEST_F(ResultPrintModeTest, AddsTheLinesEachPrintModeSelects)
{
    struct Case {
        const char* name;
        bool o, t, c;
        std::vector<int> lines; // block lines added, in order
    };
    // The modes add up: a line appears when at least one chosen mode selects it, and with none
    // chosen the whole block appears. The feature line comes with every selection, so the values
    // below it can be assigned to their feature.
    const Case cases[] = {
        {"all", false, false, false, {0, 1, 2, 3}},
        {"print exceptions", false, true, false, {0, 1}},
        {"SPC tags", false, false, true, {0, 2}},
        {"out of tolerance", true, false, false, {0, 3}},
        {"out of tolerance and print exceptions", true, true, false, {0, 1, 3}},
        {"print exceptions and SPC tags", false, true, true, {0, 1, 2}},
        {"out of tolerance and SPC tags", true, false, true, {0, 2, 3}},
        {"all three", true, true, true, {0, 1, 2, 3}},
    };
    const char* const labels[4] = {"Point", " X=", " Y=", " Z="};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.RemoveAllLines();
        // A feature recorded by one case would otherwise still be in the list for the next and
        // hide a missing or unwanted entry.
        m_list.ClearOotFeatures();
        g_globalData.Print().Choose(c.o, c.t, c.c);
        BuildBlock();
        const auto lines = Lines();
        // One more than the selected lines, for the blank line closing the block. The check has to
        // stop the test, since the loop indexes the lines by the expected count.
        ASSERT_EQ(lines.size(), c.lines.size() + 1);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_NE(lines[i].text.find(labels[c.lines[i]]), std::string::npos) << lines[i];
            EXPECT_EQ(lines[i].itemData, 70000);
        }
        EXPECT_EQ(lines.back(), (ListLine{" ", 0}));
        // The block has an out-of-tolerance line in every case, yet feature 7 is recorded only
        // when the out-of-tolerance mode is on.
        EXPECT_EQ(m_list.IsOotFeature(7), c.o);
    }
}

TEST_F(ResultPrintModeTest, ShowsMarksOutsideTheTaggedModes)
{
    BuildBlock();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, Row({{1, "7"}, {6, "3D Point "}}));
    // The mark takes column 12, directly before the label, so the label itself stays at column 13
    // with or without one.
    EXPECT_EQ(lines[1].text.substr(0, 16), Row({{12, "\x95 X="}}));
    EXPECT_EQ(lines[2].text.substr(0, 16), Row({{12, "\xA7 Y="}}));
    EXPECT_EQ(lines[3].text.substr(0, 36), Row({{13, " Z="}, {19, "2.0000\""}, {30, "0.5000"}}));
    g_globalData.Print().SetTaggedOnly(true);
    m_list.RemoveAllLines();
    BuildBlock();
    // In tagged-only mode the bullet is left out and column 12 stays blank. Index 1 is still the X
    // line, because it carries the print-exception tag.
    EXPECT_EQ(Lines()[1].text.substr(0, 16), Row({{13, " X="}}));
}

TEST_F(ResultLineBuilderTest, SuppressedBlockStillRecordsItsOutOfToleranceFeature)
{
    g_globalData.Print().SetOutOfTolOnly(true);
    auto f = MakeFeature(Kind::Point, 9, '6');
    const ToleranceRecord band{1.0, 0.5, -0.5, 1.0, 0.0};
    ToleranceRecord r = band;
    Builder().ClearResultColumns();
    Builder().BeginFeatureLines(*f);
    Builder().AddToleranceLine(0, 1039, 0, 3.0, &r, false, Flags(Bitflags::kBilateral), false, false, false, false,
                               f.get());
    // A non-zero first argument keeps both the lines and the closing blank line out of the list.
    // The recording of feature 9, whose 3.0 exceeds the upper limit of 1.5, must not depend on
    // that.
    Builder().EmitFeatureLines(1, 9);
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_TRUE(m_list.IsOotFeature(9));
}

TEST_F(ResultLineBuilderTest, TaggedModeBlockWithoutMarkGetsNoSeparator)
{
    auto f = MakeFeature(Kind::Point, 3, '6');
    f->m_printFlags.Select(charbit::kX);
    g_globalData.Print().SetTaggedOnly(true);
    Builder().ClearResultColumns();
    Builder().BeginFeatureLines(*f);
    Builder().EmitFeatureLines(0, 3);
    // The feature line is neither tagged nor shown without a tagged line in it.
    EXPECT_EQ(m_list.GetCount(), 0);

    // The same feature built again outside the tagged mode gives its line and the blank line,
    // which shows that the mode alone held them back before.
    g_globalData.Print().SetTaggedOnly(false);
    Builder().ClearResultColumns();
    Builder().BeginFeatureLines(*f);
    Builder().EmitFeatureLines(0, 3);
    EXPECT_EQ(Lines(), (std::vector<ListLine>{{Row({{1, "3"}, {6, "+X Point "}}), 30000}, {" ", 0}}));
}

TEST_F(ResultLineBuilderTest, NumbersFixedAndReferencedFeatures)
{
    auto fixed = MakeFeature(Kind::ProgramStep, 5, 0);
    fixed->m_linked = 1;
    auto used = MakeFeature(Kind::Point, 6, '6');
    used->AddReference();
    struct Case {
        const char* name;
        const ent_tp* feature;
        std::string line0;
    };
    const Case cases[] = {
        {"fixed", fixed.get(), " [5]"},
        {"used by other features", used.get(), " 6\xB9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Builder().ClearResultColumns();
        Builder().PutFeatureNumber(*c.feature);
        EXPECT_EQ(Builder().GetLine(0), c.line0);
    }
    // A fixed step's text line keeps its link to the feature.
    m_list.RemoveAllLines();
    // The feature number 0 is passed on emitting, yet the line must carry 5 x 10000.
    // AppendToFirstLine takes over the number PutFeatureNumber noted, so that call has to come
    // first. The text starts at column 6, and the id 0 adds nothing to it.
    Builder().ClearResultColumns();
    Builder().PutFeatureNumber(*fixed);
    Builder().AppendToFirstLine("Step text", 0, false);
    Builder().EmitFeatureLines(0, 0);
    EXPECT_EQ(Lines(), (std::vector<ListLine>{{Row({{1, "[5]"}, {6, "Step text"}}), 50000}, {" ", 0}}));
}

TEST_F(ResultLineBuilderTest, AFeatureNumberThatReachesTheDescriptionColumnKeepsABlankAfterIt)
{
    // "10000F10000": a five-digit number ran into the description, a fixed one lost a digit.
    struct Case { const char* name; int number; bool fixed; bool used; const char* line0; };
    // The description normally starts at column 6. " 9999" is five characters long and is padded
    // to it, while " 10000" or " 9999" with its mark already fills six, so one blank is added and
    // the description starts at 7. The brackets make the fixed number eight characters long and
    // move it to 9.
    const Case cases[] = {
        {"four digits", 9999, false, false, " 9999 Circle"},
        {"five digits", 10000, false, false, " 10000 Circle"},
        {"four digits and the used mark", 9999, false, true, " 9999\xB9 Circle"},
        {"six digits", 123456, false, false, " 123456 Circle"},
        {"fixed five digits", 10000, true, false, " [10000] Circle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(Kind::Circle, c.number, '2');
        f->m_label = "Circle";
        f->m_linked = c.fixed ? 1 : 0;
        if (c.used)
            f->AddReference();
        m_list.RemoveAllLines();
        Builder().ClearResultColumns();
        Builder().BeginFeatureLines(*f);
        Builder().EmitFeatureLines(0, c.number);
        ASSERT_FALSE(Lines().empty());
        // Only the beginning is compared, as the description may go on after the label.
        EXPECT_EQ(Lines().front().text.substr(0, std::string(c.line0).size()), c.line0);
    }
}

TEST_F(ResultLineBuilderTest, AppendsSizesAndMaterialConditions)
{
    struct SizeCase {
        char code;
        std::string expected;
    };
    // The radius of 0.5 is shown as it is for '4' and '8' and doubled to a diameter for the other
    // codes. '6' and '0' both end up as OD, the choice for any code without a size of its own.
    const SizeCase sizes[] = {{'4', "  IR=   0.5000\""}, {'8', "  OR=   0.5000\""}, {'2', "  ID=   1.0000\""},
                              {'6', "  OD=   1.0000\""}, {'0', "  OD=   1.0000\""}};
    auto f = MakeFeature(Kind::Circle, 2, '2');
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.code);
        Builder().ClearResultColumns();
        Builder().AddSizeLine(true, c.code, 0.5, nullptr, Flags(Bitflags::kBilateral), false, false, false, *f);
        EXPECT_EQ(Builder().GetLine(0), c.expected);
    }

    struct ConditionCase {
        const char* name;
        std::uint32_t flags;
        int datumBonus;
        bool positionTolerance;
        std::string expected;
    };
    // Without an active position tolerance only a single blank is appended, whatever condition the
    // flags hold. A non-zero datum bonus puts the condition in brackets together with DBT.
    const ConditionCase conditions[] = {
        {"MMC", Bitflags::kMmc, 0, true, " MMC "},
        {"LMC with datum bonus", Bitflags::kLmc, 1, true, " ( LMC & DBT )"},
        {"RFS", Bitflags::kRfs, 0, true, " RFS "},
        {"no position tolerance", Bitflags::kMmc, 0, false, " "},
    };
    for (const ConditionCase& c : conditions) {
        SCOPED_TRACE(c.name);
        auto circle = MakeFeature(Kind::Circle, 2, '2');
        circle->m_formatFlags = testsupport::StoredWord<Bitflags>(c.flags);
        circle->m_toleranceGroup = c.datumBonus;
        AddTolerance(*circle, 'A', 0.0, 0.0, 0.0, c.positionTolerance);
        Builder().ClearResultColumns();
        Builder().AppendMaterialCondition(*circle, 0);
        EXPECT_EQ(Builder().GetLine(0), c.expected);
    }
}

TEST_F(ResultLineBuilderTest, ListsHitsWithTheirEqualsSignAtColumn15)
{
    auto f = MakeFeature(Kind::Point, 1, '6');
    f->m_hitList = new CObList;
    auto* hit = new hit_tp;
    hit->m_position[0] = 1.5;
    hit->m_position[1] = -2.25;
    hit->m_position[2] = 10.0;
    hit->m_tag = 3;
    f->m_hitList->AddTail(hit);
    // The list line is expected with item data 41, so the global counter is advanced before its
    // value is used; starting at 40 tells it apart from the hit number and the feature number,
    // both 1.
    g_resultLineCounter = 40;
    Builder().AddHitListing(*f);
    EXPECT_EQ(Lines(), (std::vector<ListLine>{{Row({{8, "Hit #1 ="}, {19, "1.50000"}, {30, "-2.25000"},
                                                   {41, "10.00000"}, {52, "3.0"}}),
                                              41}}));
}

} // namespace
