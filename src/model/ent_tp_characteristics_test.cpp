// Characteristic values, tolerance accessors, true position and bonus against values
// worked out by hand.
#include "model/ent_tp.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/tol_tp.h"
#include "model/tolerance_table.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Gives each test the same starting globals. The tests change the display precision, an option
// flag and a PCS entry, and these would otherwise carry over and make results depend on the order
// of the tests.
class EntTpCharacteristicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        ResetSettingsGlobals();
        g_globalData.Reset();
    }
    // Resets again after the test, so the last one leaves nothing behind for other fixtures in the
    // same program.
    void TearDown() override { SetUp(); }
};

// Builds a record with the few fields that the accessors look at first, leaving the geometry for
// the test to fill in. PCS number 0 is the entry that the bonus test later builds.
std::unique_ptr<ent_tp> MakeFeature(std::int16_t kind, char planeCode = 0)
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = planeCode;
    f->m_creationCode = 'M';
    f->m_pcsNumber = 0;
    return f;
}

// Appends one tolerance by its letter, which FillToleranceTable turns into a slot: the tests rely
// on X and Y for 0 and 1, R for 3, F for 8, E and W for 13 and 16, and U for 25. The minus value
// is passed with its sign. With on set to false the entry is present but inactive.
void AddTolerance(ent_tp& f, char letter, double value, double plus, double minus, bool on = true)
{
    // The list is created by the first tolerance, so a record without any keeps a null list.
    if (!f.m_tolList)
        f.m_tolList = new CObList;
    auto* t = new tol_tp;
    t->m_letter = letter;
    t->m_value = value;
    t->m_plus = plus;
    t->m_minus = minus;
    t->m_flag = on ? 1 : 0;
    f.m_tolList->AddTail(t);
}

TEST_F(EntTpCharacteristicsTest, MetricCircleSizeInDisplayAndStoredUnits)
{
    auto circle = MakeFeature(Kind::Circle, '2');
    circle->m_formatFlags.SetFormat(formatbit::kMetric);
    circle->m_geometry.circle.radius = 0.5;
    circle->m_geometry.circle.sizeMode = '6';
    // A radius of 0.5 inch is 12.7 mm and its diameter 25.4 mm, while the raw reads below stay at
    // 0.5 and 1.0. GetDiameter must agree with index 18 for this diameter mode.
    EXPECT_NEAR(circle->GetCharacteristicValue(3, false, false), 12.7, 1e-12);
    EXPECT_NEAR(circle->GetCharacteristicValue(18, false, false), 25.4, 1e-12);
    EXPECT_DOUBLE_EQ(circle->GetCharacteristicValue(3, false, true), 0.5);
    EXPECT_DOUBLE_EQ(circle->GetCharacteristicValue(18, false, true), 1.0);
    EXPECT_NEAR(circle->GetDiameter(false), 25.4, 1e-12);
}

TEST_F(EntTpCharacteristicsTest, MetricPlaneGivesMillimetresUnlessRaw)
{
    auto plane = MakeFeature(Kind::Plane);
    plane->m_formatFlags.SetFormat(formatbit::kMetric);
    const double point[3] = {0, 0, 2}, normal[3] = {0, 0, 1};
    std::copy(point, point + 3, plane->m_geometry.plane.point);
    std::copy(normal, normal + 3, plane->m_geometry.plane.normal);
    // The plane's location is read through the PCS conversion, which applies the units itself.
    // Scaling once more would give 1290.32 in place of 50.8.
    EXPECT_NEAR(plane->GetCharacteristicValue(2, false, false), 50.8, 1e-12);
    EXPECT_NEAR(plane->GetCharacteristicValue(2, false, true), 2.0, 1e-14);
}

TEST_F(EntTpCharacteristicsTest, LocationAndOffsets)
{
    auto point = MakeFeature(Kind::Point, '5');
    point->m_location[0] = 1.0;
    point->m_location[1] = -2.0;
    point->m_location[2] = 0.5;
    // Slot 1 belongs to Y, so it turns -2.0 into -1.75 only when the offset is asked for.
    point->m_reportOffsets[1] = 0.25;
    EXPECT_DOUBLE_EQ(point->GetCharacteristicValue(1, false, false), -2.0);
    EXPECT_DOUBLE_EQ(point->GetCharacteristicValue(1, true, false), -1.75);
    // With plane code '5' all three components count: 1 + 4 + 0.25 under the root.
    EXPECT_DOUBLE_EQ(point->GetCharacteristicValue(13, false, false), std::sqrt(1 + 4 + 0.25));
    // One index below the range and one above it. Both give 0 even with the offset requested.
    EXPECT_EQ(point->GetCharacteristicValue(-1, true, false), 0.0);
    EXPECT_EQ(point->GetCharacteristicValue(43, true, false), 0.0);
}

TEST_F(EntTpCharacteristicsTest, LineDirectionAnglesAndTheirOpposites)
{
    auto line = MakeFeature(Kind::Line, 'A');
    line->m_geometry.line.end[0] = 1.0; // along +X
    // Slot 3 is the offset of index 4, and the value 5 makes it easy to see whether it was added.
    line->m_reportOffsets[3] = 5.0;
    EXPECT_NEAR(line->GetCharacteristicValue(4, false, false), 0.0, 1e-12);
    EXPECT_NEAR(line->GetCharacteristicValue(4, true, false), 5.0, 1e-12);
    // Index 34 is index 4 turned by half a circle: 0 + 180.
    EXPECT_NEAR(line->GetCharacteristicValue(34, false, false), 180.0, 1e-12);
    EXPECT_NEAR(line->GetCharacteristicValue(34, true, false), 180.0, 1e-12); // no offset
    // ZX angle of a +X line: angle of (z, x) = 90, less 90.
    EXPECT_NEAR(line->GetCharacteristicValue(6, false, false), 0.0, 1e-12);
}

TEST_F(EntTpCharacteristicsTest, ConeApexCharacteristics)
{
    auto cone = MakeFeature(Kind::Cone, '2');
    // The axis runs along Z with radius 1 at Z 6 and 2 at Z 5. An included angle of 90 means a
    // half angle of 45, so the radius falls by 1 per unit and reaches 0 at Z 7.
    const double p1[3] = {3, 4, 6}, p2[3] = {3, 4, 5};
    std::copy(p1, p1 + 3, cone->m_geometry.cone.axisPoint1);
    std::copy(p2, p2 + 3, cone->m_geometry.cone.axisPoint2);
    cone->m_geometry.cone.includedAngle = 90.0; // radius changes one to one along the axis
    cone->m_geometry.cone.radius2 = 2.0;
    cone->m_geometry.cone.radius1 = 1.0;
    // Form code 3 makes index 13 use the apex instead of the location, which is still zero here.
    // Indexes 40 to 42 do not depend on it.
    cone->m_geometry.cone.formCode = 3;
    // Apex (3, 4, 7); index 13 measures it in the XY plane.
    EXPECT_NEAR(cone->GetCharacteristicValue(13, false, false), 5.0, 1e-12);
    EXPECT_NEAR(cone->GetCharacteristicValue(40, false, false), 3.0, 1e-12);
    EXPECT_NEAR(cone->GetCharacteristicValue(41, false, false), 4.0, 1e-12);
    EXPECT_NEAR(cone->GetCharacteristicValue(42, false, false), 7.0, 1e-12);
    EXPECT_NEAR(cone->GetCharacteristicValue(7, false, false), 90.0, 1e-12);
    cone->m_formatFlags.SetFormat(formatbit::kMetric);
    EXPECT_NEAR(cone->GetCharacteristicValue(13, false, false), 5.0 * 25.4, 1e-10);
}

TEST_F(EntTpCharacteristicsTest, ApexIndexesOfOtherKindsAreZeroEvenWithOffset)
{
    auto circle = MakeFeature(Kind::Circle, '2');
    // An offset that is large and nonzero would show up at once if it were added to an index meant
    // only for cones.
    circle->m_reportOffsets[0] = 3.0;
    EXPECT_EQ(circle->GetCharacteristicValue(40, true, false), 0.0);
}

TEST_F(EntTpCharacteristicsTest, SizeByModeAndKind)
{
    // The raw column is the expected size in stored units: the radius itself for the radius modes
    // '4' and '8', and twice the radius for the diameter modes '2' and '6'.
    struct Case { const char* name; std::int16_t kind; char mode; double radius, raw; };
    const Case cases[] = {{"sphere OR", Kind::Sphere, '8', 2.0, 2.0}, {"sphere OD", Kind::Sphere, '6', 2.0, 4.0},
                          {"cylinder IR", Kind::Cylinder, '4', 1.5, 1.5}, {"circle ID", Kind::Circle, '2', 1.5, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(c.kind, '2');
        // Each kind keeps its radius and size mode in its own geometry member, so the values must
        // be written through the one that GetDiameter will read.
        if (c.kind == Kind::Sphere) {
            f->m_geometry.sphere.radius = c.radius;
            f->m_geometry.sphere.sizeMode = c.mode;
        } else if (c.kind == Kind::Cylinder) {
            f->m_geometry.cylinder.radius = c.radius;
            f->m_geometry.cylinder.sizeMode = c.mode;
        } else {
            f->m_geometry.circle.radius = c.radius;
            f->m_geometry.circle.sizeMode = c.mode;
        }
        EXPECT_DOUBLE_EQ(f->GetDiameter(true), c.raw);
    }
    // A plane has no size and gives 0 without its size mode being consulted.
    EXPECT_EQ(MakeFeature(Kind::Plane)->GetDiameter(false), 0.0);
}

TEST_F(EntTpCharacteristicsTest, ToleranceSlotsTakeOffsetsAndFlags)
{
    auto circle = MakeFeature(Kind::Circle, '2');
    circle->m_reportOffsets[0] = 10.0;
    AddTolerance(*circle, 'X', 0.5, 0.01, -0.02);
    AddTolerance(*circle, 'R', 1.0, 0.003, -0.001);
    AddTolerance(*circle, 'B', 7.0, 1, -1); // no slot
    AddTolerance(*circle, 'U', 2.0, 0.1, -0.1, false);
    // The nominal of slot 0 contains the report offset, 0.5 + 10, while plus and minus are
    // departures and stay as entered.
    EXPECT_DOUBLE_EQ(circle->GetTolNominal(0), 10.5);
    EXPECT_DOUBLE_EQ(circle->GetTolPlus(0), 0.01);
    EXPECT_DOUBLE_EQ(circle->GetTolMinus(0), -0.02);
    EXPECT_DOUBLE_EQ(circle->GetTolNominal(3), 1.0);
    EXPECT_TRUE(circle->HasTolerance(3));
    EXPECT_FALSE(circle->HasTolerance(25)); // present but switched off
    // Switching a tolerance off clears its flag but not its nominal.
    EXPECT_DOUBLE_EQ(circle->GetTolNominal(25), 2.0);
    EXPECT_FALSE(circle->HasTolerance(-1));
    // No Y tolerance was added, so slot 1 is empty. Together with the -1 above and the 26 below
    // this covers an unused slot and both ends of the range.
    EXPECT_FALSE(circle->HasTolerance(1));
    EXPECT_EQ(circle->GetTolNominal(26), 0.0);
    g_globalData.Display().SetPrecision(3);
    EXPECT_EQ(circle->FormatTolNominal(0), "10.500");

    ToleranceSlot table[kToleranceSlots];
    circle->m_formatFlags.SetFormat(formatbit::kMetric);
    // The accessors fill the table in stored units; passing true asks for display units, so 10.5
    // becomes 266.7 and -0.02 becomes -0.508.
    FillToleranceTable(*circle, table, true);
    EXPECT_NEAR(table[0].nominal, 10.5 * 25.4, 1e-10);
    EXPECT_NEAR(table[0].minus, -0.02 * 25.4, 1e-14);
    EXPECT_EQ(table[0].letter, 'X');
    EXPECT_EQ(table[0].flag, 1.0);
}

TEST_F(EntTpCharacteristicsTest, TruePositionInThePlaneOfTheCode)
{
    struct Case { const char* name; char plane; bool metric; double expected; };
    // The digit '2' and the letter 'A' must pick the same two axes. Deviations of -0.003 and 0.004
    // form a right triangle with hypotenuse 0.005, doubled to 0.01.
    const Case cases[] = {{"XY", '2', false, 0.01}, {"XY metric", 'A', true, 0.01 * 25.4},
                          {"no axes for code 3", '3', false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto circle = MakeFeature(Kind::Circle, c.plane);
        if (c.metric)
            circle->m_formatFlags.SetFormat(formatbit::kMetric);
        circle->m_location[0] = 1.003;
        circle->m_location[1] = 0.996;
        AddTolerance(*circle, 'X', 1.0, 0, 0);
        AddTolerance(*circle, 'Y', 1.0, 0, 0);
        EXPECT_NEAR(circle->GetTruePosition(), c.expected, 1e-12);
    }
}

TEST_F(EntTpCharacteristicsTest, TruePositionComparesInTheFrameOfTheReportOffset)
{
    // Regression: the nominal carried the report offset and the actual did not.
    auto circle = MakeFeature(Kind::Circle, '2');
    circle->m_location[0] = 1.003;
    circle->m_location[1] = 0.996;
    circle->m_reportOffsets[0] = 5.0;
    circle->m_reportOffsets[1] = -2.0;
    AddTolerance(*circle, 'X', 1.0, 0, 0); // stored relative to the offset: nominal 6.0
    AddTolerance(*circle, 'Y', 1.0, 0, 0); // nominal -1.0
    // The actuals become 6.003 and -1.004 with their offsets, so the deviations are again -0.003
    // and 0.004. Leaving the offset out of the actuals would give an X deviation of about 5.
    EXPECT_NEAR(circle->GetTruePosition(), 0.01, 1e-12);
    const double expected = std::atan2(0.004, -0.003) * 180.0 / 3.141592653589793 - 180.0;
    EXPECT_NEAR(circle->GetTruePositionAngle(), expected, 1e-9);
}

TEST_F(EntTpCharacteristicsTest, TruePositionFromDisplayedValuesWhenAsked)
{
    auto point = MakeFeature(Kind::Point, 'A');
    point->m_location[0] = 1.0004;
    point->m_location[1] = 2.0;
    AddTolerance(*point, 'X', 1.0, 0, 0);
    AddTolerance(*point, 'Y', 2.0, 0, 0);
    g_globalData.Display().SetPrecision(3);
    // The deviation of 0.0004 is doubled. Display precision has no effect until the option is set
    // below.
    EXPECT_NEAR(point->GetTruePosition(), 0.0008, 1e-12);
    g_optionFlags.SetOption(optionbit::kGdtReducedPrecision);
    EXPECT_EQ(point->GetTruePosition(), 0.0); // 1.0004 shows as 1.000
}

TEST_F(EntTpCharacteristicsTest, TruePositionWithAPolarNominal)
{
    auto point = MakeFeature(Kind::Point, 'A');
    point->m_formatFlags.SetFormat(formatbit::kPolar);
    point->m_location[0] = 0.0;
    point->m_location[1] = 2.0;
    AddTolerance(*point, 'E', 2.0, 0, 0);
    AddTolerance(*point, 'W', 90.0, 0, 0);
    // The nominal of radius 2 at 90 degrees is (0, 2). A tolerance is needed because the cosine of
    // a converted 90 degrees is not exactly 0.
    EXPECT_NEAR(point->GetTruePosition(), 0.0, 1e-12);
    point->m_location[0] = 0.003;
    point->m_location[1] = 2.004;
    // Moving the point by 0.003 and 0.004 gives 0.005, doubled.
    EXPECT_NEAR(point->GetTruePosition(), 0.01, 1e-12);
}

TEST_F(EntTpCharacteristicsTest, TruePositionOfKindsWithoutPositionIsNotApplicable)
{
    // Regression: kinds without a deviation step gave a root over the nominals.
    for (std::int16_t kind : {Kind::Line, Kind::Plane, Kind::Sphere, Kind::Distance}) {
        SCOPED_TRACE(kind);
        auto f = MakeFeature(kind, '2');
        // Nominals of 3 and 4 have a root of 5, doubled to 10, so a kind that got past the check
        // would stand far from the expected 0.
        AddTolerance(*f, 'X', 3.0, 0, 0);
        AddTolerance(*f, 'Y', 4.0, 0, 0);
        EXPECT_EQ(f->GetTruePosition(), 0.0);
        EXPECT_EQ(f->GetTruePositionAngle(), 0.0);
    }
}

TEST_F(EntTpCharacteristicsTest, TruePositionAnglePointsFromActualToNominal)
{
    auto circle = MakeFeature(Kind::Circle, '2');
    circle->m_location[0] = 1.003;
    circle->m_location[1] = 0.996;
    AddTolerance(*circle, 'X', 1.0, 0, 0);
    AddTolerance(*circle, 'Y', 1.0, 0, 0);
    // Deviations (-0.003, 0.004): angle 126.87 degrees, above 0, so 180 is subtracted.
    const double expected = std::atan2(0.004, -0.003) * 180.0 / 3.141592653589793 - 180.0;
    EXPECT_NEAR(circle->GetTruePositionAngle(), expected, 1e-9);
    g_globalData.Display().SetPrecision(2);
    // Without the format flag for degrees, minutes and seconds the angle prints as a decimal with
    // the display precision.
    EXPECT_EQ(circle->FormatTruePositionAngle(), Format("%5.*lf", 2, expected));
}

TEST_F(EntTpCharacteristicsTest, TruePositionAngleInDmsModeShowsTheDecimalAngle)
{
    // Regression: the decimal angle was re-read as D.MMSS before formatting.
    auto circle = MakeFeature(Kind::Circle, '2');
    circle->m_formatFlags.SetFormat(formatbit::kDms);
    circle->m_location[0] = 0.0;
    circle->m_location[1] = -1.0;
    AddTolerance(*circle, 'X', 1.0, 0, 0);
    AddTolerance(*circle, 'Y', 0.0, 0, 0);
    // Deviations (1, 1): 45 degrees, so the result is -135.
    EXPECT_NEAR(circle->GetTruePositionAngle(), -135.0, 1e-12);
    // FormatDms must receive the decimal angle exactly as GetTruePositionAngle returns it.
    EXPECT_EQ(circle->FormatTruePositionAngle(), FormatDms(-135.0));
}

TEST_F(EntTpCharacteristicsTest, MaterialConditionBonus)
{
    // bit: a format bit, or -1 for none.
    struct Case { const char* name; char mode; int bit; double measuredDiameter, expected; };
    // The limits are 0.998 and 1.002 for the diameter forms. Measured at 0.999, an outside size is
    // 0.003 from its maximum material limit and an inside size 0.001; least material swaps them.
    // At 1.003 the outside size is past its limit, and the negative departure is cut to 0.
    const Case cases[] = {{"OD at MMC", '6', formatbit::kMmc, 0.999, 0.003}, {"ID at MMC", '2', formatbit::kMmc, 0.999, 0.001},
                          {"OD at LMC", '6', formatbit::kLmc, 0.999, 0.001}, {"ID at LMC", '2', formatbit::kLmc, 0.999, 0.003},
                          {"OD above the upper limit", '6', formatbit::kMmc, 1.003, 0.0}, {"no condition", '6', -1, 0.999, 0.0},
                          // Radius forms: the tolerance and size are radii, the bonus diametral.
                          // IR 0.4995 - 0.498 = 0.0015, doubled.
                          {"IR at MMC doubles", '4', formatbit::kMmc, 0.999, 0.003},
                          // OR 0.502 - 0.4995 = 0.0025, doubled.
                          {"OR at MMC doubles", '8', formatbit::kMmc, 0.999, 0.005}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto circle = MakeFeature(Kind::Circle, '2');
        circle->m_geometry.circle.sizeMode = c.mode;
        // The record stores a radius whatever the size mode, so the measured diameter is halved
        // here.
        circle->m_geometry.circle.radius = c.measuredDiameter / 2;
        if (c.bit >= 0)
            circle->m_formatFlags.SetFormat(static_cast<formatbit::Bit>(c.bit));
        const bool radius = c.mode == '4' || c.mode == '8';
        // Radius modes take a nominal of 0.5 with the same 0.002 either way, so their limits are
        // 0.498 and 0.502.
        AddTolerance(*circle, 'R', radius ? 0.5 : 1.0, 0.002, -0.002);
        EXPECT_NEAR(circle->GetBonusTolerance(false, 0), c.expected, 1e-12);
    }
    {
        // Regression: without a size nominal the hole earned its whole size as bonus.
        auto hole = MakeFeature(Kind::Circle, '2');
        hole->m_geometry.circle.sizeMode = '2';
        hole->m_geometry.circle.radius = 0.25;
        hole->m_formatFlags.SetFormat(formatbit::kMmc);
        AddTolerance(*hole, 'F', 0.01, 0, 0);
        // Only the position tolerance of 0.01 remains, since a hole without a size tolerance earns
        // no bonus.
        EXPECT_NEAR(hole->GetBonusTolerance(true, 0), 0.01, 1e-12);
    }
    auto circle = MakeFeature(Kind::Circle, '2');
    circle->m_geometry.circle.sizeMode = '6';
    circle->m_geometry.circle.radius = 0.4995;
    circle->m_formatFlags.SetFormat(formatbit::kMmc);
    AddTolerance(*circle, 'R', 1.0, 0.002, -0.002);
    AddTolerance(*circle, 'F', 0.01, 0, 0);
    // The datum value sits in the PCS entry of the record, number 0, and is added only for a group
    // other than 0.
    Pcs().Build(0).m_datumValues[2] = 0.005;
    // A bonus of 1.002 - 0.999 = 0.003 plus the position tolerance 0.01 gives 0.013, and the datum
    // value of 0.005 brings the next line to 0.018.
    EXPECT_NEAR(circle->GetBonusTolerance(true, 0), 0.013, 1e-12);
    EXPECT_NEAR(circle->GetBonusTolerance(true, 1), 0.018, 1e-12);
}

TEST_F(EntTpCharacteristicsTest, FormatsWithDmsOnlyWhereAsked)
{
    auto line = MakeFeature(Kind::Line, 'A');
    line->m_geometry.line.end[0] = 1.0;
    line->m_geometry.line.end[1] = 1.0; // 45 degrees in XY
    line->m_formatFlags.SetFormat(formatbit::kDms);
    // The record flag is set throughout, so the output depends on the caller's argument: true
    // gives degrees, minutes and seconds, and false in the next line gives a signed decimal.
    EXPECT_EQ(line->FormatCharacteristicValue(4, 3, false, true, false), FormatDms(45.0));
    EXPECT_EQ(line->FormatCharacteristicValue(4, 3, true, false, false), "+45.000");
    // Index 0 is a length and ignores the request. The leading blank comes from the minimum width
    // of 5.
    EXPECT_EQ(line->FormatCharacteristicValue(0, 2, false, true, false), " 0.00");
}

TEST_F(EntTpCharacteristicsTest, VectorPointDeviationAlongAndAcrossTheVector)
{
    auto point = MakeFeature(Kind::Point, '5');
    point->m_creationCode = 'E';
    point->m_geometry.point.direction[2] = 1.0; // nominal vector +Z
    AddTolerance(*point, 'X', 1.0, 0, 0);
    AddTolerance(*point, 'Y', 2.0, 0, 0);
    AddTolerance(*point, 'Z', 3.0, 0, 0);
    // The nominal and vector are complete at this point, so the -1.0 can come only from the
    // missing hit.
    EXPECT_EQ(point->GetVectorPointDeviation(274), -1.0); // no hits yet
    point->m_hitList = new CObList;
    auto* hit = new hit_tp;
    hit->m_position[0] = 1.3;
    hit->m_position[1] = 2.4;
    hit->m_position[2] = 3.02;
    point->m_hitList->AddTail(hit);
    // The hit is 0.3 and 0.4 away from the nominal line in X and Y, and its height does not
    // matter.
    EXPECT_NEAR(point->GetVectorPointDeviation(273), 0.5, 1e-12);   // off the nominal line
    // The expected value includes no tip radius, so it relies on a current tip radius of 0 after
    // the reset.
    EXPECT_NEAR(point->GetVectorPointDeviation(274), 3.0 - 3.02, 1e-12); // nominal less actual along Z
    point->m_directionCode = '1';
    // Code '1' switches to actual minus nominal along the vector, so the same hit changes its
    // sign.
    EXPECT_NEAR(point->GetVectorPointDeviation(274), 0.02, 1e-12);
    // Index 39 is the lateral deviation, reached here through the general accessor with a unit
    // scale of 1.
    EXPECT_NEAR(point->GetCharacteristicValue(39, false, false), 0.5, 1e-12);
}

} // namespace

// Index 14 is the value of the form and orientation results that go to the statistics:
// circularity, straightness, flatness, cylindricity, concentricity, angularity, parallelism
// and perpendicularity; sphericity and every other step give none.
TEST_F(EntTpCharacteristicsTest, FormValueOfTheStatisticsResultSteps)
{
    const std::vector<StepId> withValue = {StepId::kCircularity,   StepId::kStraightness, StepId::kFlatness,
                                           StepId::kCylindricity,  StepId::kConcentricity, StepId::kAngularity,
                                           StepId::kParallelism,   StepId::kPerpendicularity};
    // Runs over the whole step table, so a row that gains or loses a value for the statistics must
    // be matched in the list above.
    for (const StepInfo& row : StepTable()) {
        SCOPED_TRACE(row.text);
        auto step = MakeFeature(Kind::ProgramStep);
        step->m_geometry.step.subId = static_cast<std::int16_t>(ToInt(row.id));
        step->m_location[0] = 0.0123;
        const bool expected = std::find(withValue.begin(), withValue.end(), row.id) != withValue.end();
        // The same result is stored for every step, which leaves the row's flags as the only
        // reason for a 0.
        EXPECT_EQ(step->GetCharacteristicValue(14, false, true), expected ? 0.0123 : 0.0);
    }
    auto point = MakeFeature(Kind::Point, '2');
    // Holds the same number in the same field as the steps, so the 0 comes from the check of the
    // kind.
    point->m_location[0] = 0.0123;
    EXPECT_EQ(point->GetCharacteristicValue(14, false, true), 0.0) << "a feature has no form value here";
}
