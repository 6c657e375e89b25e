// Distance, angle, slot and web, oval slot and four-point intersect result lines.
#include "results/result_formatters.h"

#include "model/hit_tp.h"
#include "results/result_test_support.h"

#include "support/stored_word.h"
#include <functional>

using namespace resulttest;

namespace {

// Compares the complete list output of a feature with the rows a maintainer expects to see. Each
// case holds a function that builds a feature and the exact lines that Show must return for it,
// heading and closing blank line included. The helpers fill in the geometry, flags and hits that
// the formatters read, and the loop at the end of each test builds, shows and compares one case
// after another. The number beside a line is its item data, ten thousand times the feature number,
// or 0 for the blank line.
class FormatDistanceResultTest : public ResultsTestBase {};

// The feature is made by a function rather than stored, so it is built only when its case runs,
// and a failure in one case leaves the next with a fresh feature.
struct Case {
    const char* name;
    std::function<std::unique_ptr<ent_tp>()> make;
    std::vector<ListLine> expected;
};

// Hits are appended in call order, and that order matters to features whose lines are formed from
// pairs of hits. The list is created with the first hit.
void AddHit(ent_tp& f, double x, double y, double z)
{
    if (!f.m_hitList)
        f.m_hitList = new CObList;
    auto* hit = new hit_tp;
    hit->m_position[0] = x;
    hit->m_position[1] = y;
    hit->m_position[2] = z;
    f.m_hitList->AddTail(hit);
}

// The components go into both the general coordinates and the distance vector, so the two agree
// whichever of them a row is read from.
std::unique_ptr<ent_tp> Distance(char plane, std::uint32_t flags, double x, double y, double z)
{
    auto f = MakeFeature(Kind::Distance, 1, plane, x, y, z);
    // Takes a ready-made word of combined masks such as kPolar | kBilateral. The formatbit names
    // used with IsBitSet and Bitflags::Of go with single bits instead.
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    f->m_geometry.distance.vector[0] = x;
    f->m_geometry.distance.vector[1] = y;
    f->m_geometry.distance.vector[2] = z;
    return f;
}

std::unique_ptr<ent_tp> Intersect(std::uint32_t flags)
{
    // Plane '6' makes YZ the principal plane, so the position (0, 1, 2) shows as Y 1.0000 and Z
    // 2.0000.
    auto f = MakeFeature(Kind::Intersect4, 7, '6', 0.0, 1.0, 2.0);
    f->m_creationCode = 'I';
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    // Hit lines along Y and along Z: 90 degrees apart.
    AddHit(*f, 0.0, 0.0, 0.0);
    AddHit(*f, 0.0, 1.0, 0.0);
    // The second pair starts here and repeats the origin, because each hit line needs two hits of
    // its own.
    AddHit(*f, 0.0, 0.0, 0.0);
    AddHit(*f, 0.0, 0.0, 1.0);
    return f;
}

TEST_F(FormatDistanceResultTest, WritesDistancesAndAngles)
{
    // Values are right-aligned, so the start column moves left by one for each extra character:
    // "30.00" starts at 18 but "-60.00" at 17, and 5.0000 with its inch mark at 19 but 13.5000 at
    // 18.
    const Case cases[] = {
        {"polar distance in a non-planar code shows its X",
         [] { return Distance('4', Bitflags::kPolar | Bitflags::kBilateral, 2.0, 0.0, 0.0); },
         {{Row({{1, "1"}, {6, "Distance"}}), 10000}, {Row({{13, " X="}, {19, "2.0000\""}}), 10000}, {" ", 0}}},
        {"polar 3-D distance: offset on the length, none on the angles",
         [] {
             auto f = Distance('5', Bitflags::kPolar | Bitflags::kBilateral, 3.0, 4.0, 12.0);
             // This offset lifts the radius from 13 to 13.5000.
             f->m_reportOffsets[9] = 0.5;
             // The angle rows call Value with false, so these offsets must not show: the first
             // angle stays 53.13 and does not become 54.13.
             f->m_reportOffsets[6] = f->m_reportOffsets[7] = f->m_reportOffsets[8] = 1.0;
             return f;
         },
         // |(3, 4, 12)| is 13; atan2(4, 3), atan2(12, 4) and 90 - atan2(3, 12) in degrees.
         {{Row({{1, "1"}, {6, "Distance"}}), 10000},
          {Row({{9, " Pol-R="}, {18, "13.5000\""}}), 10000},
          {Row({{10, " AX/Y="}, {18, "53.13"}}), 10000},
          {Row({{10, " AY/Z="}, {18, "71.57"}}), 10000},
          {Row({{10, " AZ/X="}, {18, "75.96"}}), 10000},
          {" ", 0}}},
        {"polar distance in YZ",
         [] { return Distance('B', Bitflags::kPolar | Bitflags::kBilateral, 0.0, 3.0, 4.0); },
         {{Row({{1, "1"}, {6, "Distance"}}), 10000},
          {Row({{9, " Pol-R="}, {19, "5.0000\""}}), 10000},
          {Row({{8, " Angle ="}, {18, "53.13"}}), 10000},
          {" ", 0}}},
        {"cartesian distance in ZX",
         [] { return Distance('C', Bitflags::kBilateral, 1.0, 0.0, 2.0); },
         {{Row({{1, "1"}, {6, "Distance"}}), 10000},
          {Row({{13, " Z="}, {19, "2.0000\""}}), 10000},
          {Row({{13, " X="}, {19, "1.0000\""}}), 10000},
          {" ", 0}}},
        {"angle in projection angles",
         [] {
             auto f = MakeFeature(Kind::Angle, 2, '5', 30.0, 45.0, -60.0);
             // With plane '5' this choice is what opens all three rows; the coordinates passed
             // above come back as the three angles.
             f->m_constructionChoice = 684;
             return f;
         },
         {{Row({{1, "2"}, {6, "Angle "}}), 20000},
          {Row({{3, " Angle  AX/Y="}, {18, "30.00"}}), 20000},
          {Row({{3, " Angle  AY/Z="}, {18, "45.00"}}), 20000},
          {Row({{3, " Angle  AZ/X="}, {17, "-60.00"}}), 20000},
          {" ", 0}}},
        {"angle as theta",
         [] {
             auto f = MakeFeature(Kind::Angle, 2, '5');
             // A choice other than 684 must lead to the single theta row, whose 12.50 comes from
             // the angle member set next.
             f->m_constructionChoice = 1093;
             f->m_geometry.angle.angle = 12.5;
             return f;
         },
         {{Row({{1, "2"}, {6, "Angle "}}), 20000}, {Row({{2, " Angle  Theta="}, {18, "12.50"}}), 20000}, {" ", 0}}},
        {"angle in YZ",
         [] { return MakeFeature(Kind::Angle, 2, 'B', 0.0, 15.0, 0.0); },
         {{Row({{1, "2"}, {6, "Angle "}}), 20000}, {Row({{3, " Angle  AY/Z="}, {18, "15.00"}}), 20000}, {" ", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        // An expectation, not an assertion, so the cases after a mismatch still run.
        EXPECT_EQ(Show(*f), c.expected);
    }
}

TEST_F(FormatDistanceResultTest, WritesSlotsAndIntersects)
{
    // All of these features share one kind; the creation code 'W', 'O' or 'I' selects the
    // formatter.
    const Case cases[] = {
        {"web across Y",
         [] {
             auto f = MakeFeature(Kind::Intersect4, 3, '5', 0.0, 1.25, 0.0);
             f->m_creationCode = 'W';
             f->m_geometry.slot.approach1 = '9';
             // The span is negative on purpose: the width row must show 0.7500 without a sign.
             f->m_geometry.slot.span[1] = -0.75;
             return f;
         },
         {{Row({{1, "3"}, {6, "Slot / Web"}}), 30000},
          {Row({{13, " Y="}, {19, "1.2500\""}}), 30000},
          {Row({{13, " W="}, {19, "0.7500\""}}), 30000},
          {" ", 0}}},
        {"hidden web",
         [] {
             auto f = MakeFeature(Kind::Intersect4, 3, '5', 0.0, 1.25, 0.0);
             f->m_creationCode = 'W';
             // The hidden feature must give its heading alone, without even the closing blank
             // line.
             f->m_formatFlags = Bitflags::Of({formatbit::kBilateral, formatbit::kNotPrinted});
             return f;
         },
         {{Row({{1, "3"}, {6, "Slot / Web"}}), 30000}}},
        {"oval slot reporting its centre distance",
         [] {
             auto f = MakeFeature(Kind::Intersect4, 4, 'A', 1.0, 1.0, 0.0);
             f->m_creationCode = 'O';
             CDataArray& bag = Attributes(*f);
             bag.SetScalar(923, 0.25);
             bag.SetScalar(924, 0.25);
             bag.SetTripleById(925, 0.0, 0.0, 0.0);
             bag.SetTripleById(926, 2.0, 0.0, 0.0);
             // The stored value is 0.0, which proves that having the attribute is enough to turn
             // the row into "Distance", here the 2.0 between the two points.
             bag.SetScalar(288, 0.0);
             return f;
         },
         {{Row({{1, "4"}, {6, "Oval slot (2 radii)"}}), 40000},
          {Row({{13, " W="}, {19, "0.5000\""}}), 40000},
          {Row({{6, " Distance="}, {19, "2.0000\""}}), 40000},
          {Row({{13, " X="}, {19, "1.0000\""}}), 40000},
          {Row({{13, " Y="}, {19, "1.0000\""}}), 40000},
          {" ", 0}}},
        {"oval slot reporting its extended length",
         [] {
             // Same slot as above but without attribute 288, so the row becomes the extended
             // length: 2.0 between the points plus 0.25 at either end makes 2.5000.
             auto f = MakeFeature(Kind::Intersect4, 4, 'A', 1.0, 1.0, 0.0);
             f->m_creationCode = 'O';
             CDataArray& bag = Attributes(*f);
             bag.SetScalar(923, 0.25);
             bag.SetScalar(924, 0.25);
             bag.SetTripleById(925, 0.0, 0.0, 0.0);
             bag.SetTripleById(926, 2.0, 0.0, 0.0);
             return f;
         },
         {{Row({{1, "4"}, {6, "Oval slot (2 radii)"}}), 40000},
          {Row({{13, " W="}, {19, "0.5000\""}}), 40000},
          {Row({{5, " Ext. Len.="}, {19, "2.5000\""}}), 40000},
          {Row({{13, " X="}, {19, "1.0000\""}}), 40000},
          {Row({{13, " Y="}, {19, "1.0000\""}}), 40000},
          {" ", 0}}},
        {"intersect in YZ, bilateral", [] { return Intersect(Bitflags::kBilateral); },
         {{Row({{1, "7"}, {6, "4 Point Intersect  / "}}), 70000},
          {Row({{13, " Y="}, {19, "1.0000\""}}), 70000},
          {Row({{13, " Z="}, {19, "2.0000\""}}), 70000},
          {Row({{10, " AY/Z="}, {18, "90.00"}}), 70000},
          {Row({{5, " Sup. Ang.="}, {17, "-90.00"}}), 70000},
          {" ", 0}}},
        {"intersect in YZ, MMC with a position tolerance",
         [] {
             // Leaving the bilateral bit clear sends the formatter to its position rows.
             auto f = Intersect(Bitflags::kMmc);
             // The Y and Z nominals equal the measured position, so the deviation and its angle
             // must come out as zero. The 'A' entry is needed for the true position rows to appear
             // at all.
             AddTolerance(*f, 'Y', 1.0, 0.0, 0.0);
             AddTolerance(*f, 'Z', 2.0, 0.0, 0.0);
             AddTolerance(*f, 'A', 0.0, 0.0, 0.0);
             AddTolerance(*f, 'G', 0.01, 0.0, 0.0);
             return f;
         },
         {{Row({{1, "7"}, {6, "4 Point Intersect  / "}}), 70000},
          {Row({{13, " Y="}, {19, "1.0000"}, {52, "1.0000"}}), 70000},
          {Row({{13, " Z="}, {19, "2.0000"}, {52, "2.0000"}}), 70000},
          {Row({{10, " AY/Z="}, {18, "90.00"}}), 70000},
          {Row({{11, " Tol="}, {19, "0.00000"}, {28, "+"}, {52, "0.01000"}}), 70000},
          {Row({{4, " Pos. Angle="}, {19, "0.00"}}), 70000},
          {" ", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        EXPECT_EQ(Show(*f), c.expected);
    }
}

} // namespace
