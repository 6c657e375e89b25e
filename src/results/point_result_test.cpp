// Point result lines: axis, plane, radial, 3-D, vector and intersection points in their
// display and tolerance formats, as whole blocks of list lines.
#include "model/global_data.h"
#include "results/result_formatters.h"

#include "model/measure_globals.h"
#include "results/result_test_support.h"

#include "support/stored_word.h"
#include <functional>

using namespace resulttest;

namespace {

class FormatPointResultTest : public ResultsTestBase {};

// One feature with the tolerancing state it is shown under and the complete block expected. The
// same point can so be listed twice with different switches.
struct PointCase {
    const char* name;
    std::function<std::unique_ptr<ent_tp>()> make;
    bool tolerancingOn;
    std::vector<ListLine> expected;
};

// Mind the argument order: y and z come first and x last, because the YZ cases leave x at 0. The
// feature number is always 3, hence the 30000 in the expected lines.
std::unique_ptr<ent_tp> PlanePoint(char plane, int subtype, std::uint32_t flags, double y, double z, double x = 0.0)
{
    auto f = MakeFeature(Kind::Point, 3, plane, x, y, z);
    f->m_subtype = subtype;
    // The word is set whole, which replaces any flags from MakeFeature and lets a case pass
    // several masks joined with |.
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    return f;
}

TEST_F(FormatPointResultTest, WritesEachKindOfPoint)
{
    const std::vector<PointCase> cases = {
        {"X-axis point",
         [] {
             auto f = MakeFeature(Kind::Point, 1, '6', 1.25);
             // The format is set to MMC on purpose: an axis point is reported bilateral
             // regardless, so the limits 0.0050 and -0.0050 still appear in their columns.
             f->m_formatFlags = Bitflags::Of({formatbit::kMmc});
             // Nominal and measured value are both 1.25, which makes the deviation column read
             // 0.0000 with a plus sign.
             AddTolerance(*f, 'X', 1.25, 0.005, -0.005);
             return f;
         },
         false,
         {{Row({{1, "1"}, {6, "+X Point "}}), 10000},
          {Row({{13, " X="}, {19, "1.2500\""}, {28, "+"}, {41, "0.0000"}, {52, "1.2500"}, {61, "0.0050"}, {71, "-0.0050"}}),
           10000},
          {" ", 0}}},
        {"vector point",
         [] {
             auto f = MakeFeature(Kind::Point, 2, '5', 1.0, 2.0, 3.0);
             f->m_creationCode = 'E';
             // Code '1' selects the "N Dev." label; any other code would print "Par. Dev." for the
             // same value.
             f->m_directionCode = '1';
             // Gives the last row its k = 1.0000; i and j are not set here and print as zero.
             f->m_geometry.point.direction[2] = 1.0;
             return f;
         },
         false,
         {{Row({{1, "2"}, {6, "Vector Point"}}), 20000},
          {Row({{13, " X="}, {19, "1.0000\""}}), 20000},
          {Row({{13, " Y="}, {19, "2.0000\""}}), 20000},
          {Row({{13, " Z="}, {19, "3.0000\""}}), 20000},
          // Without hits the deviations read -1.
          {Row({{8, " N Dev.="}, {18, "-1.0000\""}}), 20000},
          {Row({{7, " Pr. Dev="}, {18, "-1.0000\""}}), 20000},
          {Row({{12, "  i="}, {19, "0.0000"}, {25, "  j="}, {32, "0.0000"}, {38, "  k="}, {45, "1.0000"}}), 20000},
          {" ", 0}}},
        {"YZ outside-radius point, polar MMC, tolerancing on",
         [] { return PlanePoint('B', 212, Bitflags::kPolar | Bitflags::kMmc, 3.0, 4.0); }, true,
         {{Row({{1, "3"}, {6, "YZ OR Point "}}), 30000},
          {Row({{9, " Pol-R="}, {19, "5.0000"}}), 30000},
          {Row({{10, " AY/Z="}, {18, "53.13"}}), 30000},
          // Twice the distance of (3, 4) from the zero nominal.
          {Row({{11, " Tol="}, {18, "10.00000"}}), 30000},
          {" ", 0}}},
        {"YZ outside-radius point, polar MMC, tolerancing off",
         [] { return PlanePoint('B', 212, Bitflags::kPolar | Bitflags::kMmc, 3.0, 4.0); }, false,
         {{Row({{1, "3"}, {6, "YZ OR Point "}}), 30000},
          {Row({{9, " Pol-R="}, {19, "5.0000\""}}), 30000},
          {Row({{10, " AY/Z="}, {18, "53.13"}}), 30000},
          {" ", 0}}},
        // Regression: this bilateral row was labelled with its plane's name.
        {"XY point, polar bilateral: the angle reads \"Angle \" with tag bit 9",
         [] {
             // The arguments mean X = 3 and Y = 4, so the radius is 5 and the angle is atan2(4, 3)
             // = 53.13 degrees.
             auto f = PlanePoint('A', 0, Bitflags::kPolar | Bitflags::kBilateral, 4.0, 0.0, 3.0);
             // Selecting the angle puts the \x95 tag in front of its label. Labels are aligned on
             // their right end, so the tagged text starts one column further left, at 7 and not 8.
             f->m_printFlags.Select(charbit::kPolarAngle);
             return f;
         },
         false,
         {{Row({{1, "3"}, {6, "XY Point "}}), 30000},
          {Row({{9, " Pol-R="}, {19, "5.0000\""}}), 30000},
          {Row({{7, "\x95 Angle ="}, {18, "53.13"}}), 30000},
          {" ", 0}}},
        {"XY point, polar MMC: the angle is \"AX/Y\" with tag bit 9",
         [] {
             // The same point as above with MMC in place of bilateral. It gets position rows
             // although tolerancing is off, so the radius loses its inch mark and the angle takes
             // the plane's name. Without an 'A' tolerance no "Tol" row follows.
             auto f = PlanePoint('A', 0, Bitflags::kPolar | Bitflags::kMmc, 4.0, 0.0, 3.0);
             f->m_printFlags.Select(charbit::kPolarAngle);
             return f;
         },
         false,
         {{Row({{1, "3"}, {6, "XY Point "}}), 30000},
          {Row({{9, " Pol-R="}, {19, "5.0000"}}), 30000},
          {Row({{9, "\x95 AX/Y="}, {18, "53.13"}}), 30000},
          {" ", 0}}},
        {"3-D point, cartesian MMC with a position tolerance",
         [] {
             auto f = MakeFeature(Kind::Point, 4, '5', 1.0, 2.0, 3.0);
             f->m_formatFlags = Bitflags::Of({formatbit::kMmc});
             // The three nominals equal the measured coordinates, so the distance from nominal,
             // and with it the "Tol" value, is zero.
             AddTolerance(*f, 'X', 1.0, 0.0, 0.0);
             AddTolerance(*f, 'Y', 2.0, 0.0, 0.0);
             AddTolerance(*f, 'Z', 3.0, 0.0, 0.0);
             // This entry makes the true position row appear at all, even though its numbers are
             // zero. The 0.01000 in that row comes from the 'G' entry.
             AddTolerance(*f, 'A', 0.0, 0.0, 0.0);
             AddTolerance(*f, 'G', 0.01, 0.0, 0.0);
             return f;
         },
         false,
         {{Row({{1, "4"}, {6, "3D Point "}}), 40000},
          {Row({{13, " X="}, {19, "1.0000"}, {52, "1.0000"}}), 40000},
          {Row({{13, " Y="}, {19, "2.0000"}, {52, "2.0000"}}), 40000},
          {Row({{13, " Z="}, {19, "3.0000"}, {52, "3.0000"}}), 40000},
          {Row({{11, " Tol="}, {19, "0.00000"}, {28, "+"}, {52, "0.01000"}}), 40000},
          {" ", 0}}},
        {"intersection that missed",
         [] {
             // Plane code '3' has no location rows, which leaves the miss distance as the sole row
             // between heading and blank line.
             auto f = MakeFeature(Kind::Point, 5, '3');
             f->m_constructionCode = 84;
             // Without a non-zero mark the point would not count as missed and 0.25 would not be
             // printed.
             f->m_geometry.point.mark = 1;
             f->m_geometry.point.markValue = 0.25;
             return f;
         },
         false,
         {{Row({{1, "5"}, {6, "IR Point "}}), 50000}, {Row({{10, " Miss="}, {19, "0.2500\""}}), 50000}, {" ", 0}}},
        {"hidden point",
         [] {
             // kNotPrinted reduces the block to its heading: the coordinate, its tolerance and the
             // closing blank line are all left out.
             auto f = MakeFeature(Kind::Point, 6, '6', 1.0);
             f->m_formatFlags = Bitflags::Of({formatbit::kBilateral, formatbit::kNotPrinted});
             AddTolerance(*f, 'X', 1.0, 0.1, -0.1);
             return f;
         },
         false, {{Row({{1, "6"}, {6, "+X Point "}}), 60000}}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case before the feature is shown, so that no case inherits the switch from
        // the one before it.
        g_globalData.Display().SetTolerancing(c.tolerancingOn);
        auto f = c.make();
        EXPECT_EQ(Show(*f), c.expected);
    }
}

// Checks the lasting effect of formatting on the record, not the text it produces.
TEST_F(FormatPointResultTest, KeepsTheBilateralFormatOfAnAxisPoint)
{
    auto f = MakeFeature(Kind::Point, 1, '9', 0.0, 2.0);
    // MMC has to give way to bilateral, while the metric bit, which is no tolerance format, must
    // survive the change.
    f->m_formatFlags = Bitflags::Of({formatbit::kMmc, formatbit::kMetric});
    f->m_toleranceGroup = 1;
    // Called for its effect on the feature; the returned lines are not needed.
    Show(*f);
    EXPECT_EQ(f->m_formatFlags.GetWord(), Bitflags::kBilateral | Bitflags::kMetric);
    EXPECT_EQ(f->m_toleranceGroup, 0);
}

} // namespace
