// Plane, sphere, circle, thread-location, cylinder and cone result lines.
#include "model/global_data.h"
#include "model/vec3.h"
#include "results/result_formatters.h"

#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/view_tp.h"
#include "results/result_test_support.h"

#include "support/stored_word.h"
#include <algorithm>
#include <cmath>
#include <functional>

using namespace resulttest;

namespace {

// Builds small measured features with round geometry, passes them to Show, and compares the list
// lines that come back with the expected rows. The builder functions fix the geometry; a test then
// varies flags, plane codes, tolerances or tags before it calls Show. The output also depends on
// global state (tolerancing, the print switches, the report filter, the datum values of PCS 0), so
// that state has to be set before Show runs. The print switches and the datum value are put back
// afterwards, because they would otherwise carry over into later checks.
class FormatShapeResultTest : public ResultsTestBase {};

// One row of a table test: a named recipe for a feature and the complete output it must give. The
// lists are compared as a whole, so an extra, missing or reordered line fails just as a wrong
// column does.
struct ShapeCase {
    const char* name;
    // A factory rather than a finished feature, so that the feature is built inside the loop,
    // after the switches of its case are set, and no case sees changes made for another.
    std::function<std::unique_ptr<ent_tp>()> make;
    // Applied by the plane and sphere loop. There it decides whether the polar MMC radius ends in
    // an inch mark: 13.0000" with tolerancing off, 13.0000 with it on.
    bool tolerancingOn;
    // Each entry pairs a text with 10000 times the feature's number, so sphere 5 expects 50000;
    // the blank closing line carries 0. In these tables a feature flagged kNotPrinted gives its
    // title line alone, without the closing line.
    std::vector<ListLine> expected;
};


// The plane is parallel to XY at height z. The pierce code selects the value row under the pierce
// heading: '8' gives the Z row, '3' gives the heading with no row under it.
std::unique_ptr<ent_tp> Plane(char pierce, double z, std::uint32_t flags = Bitflags::kBilateral)
{
    auto f = MakeFeature(Kind::Plane, 1, 'A');
    f->m_directionCode = pierce;
    f->m_geometry.plane.point[2] = z;
    // A normal along Z gives 0.00 for Ax/y and 90.00 for the other two angles. The tilt test
    // overwrites this vector.
    f->m_geometry.plane.normal[2] = 1.0;
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    return f;
}

// The size rows show the diameter, so radius 0.5 is expected as 1.0000, and size mode '6' gives
// the OD label. The centre has three different coordinates, so a swapped axis shows up in the
// rows.
std::unique_ptr<ent_tp> Sphere(std::uint32_t flags)
{
    auto f = MakeFeature(Kind::Sphere, 5, '5', 3.0, 4.0, 12.0);
    f->m_geometry.sphere.radius = 0.5;
    f->m_geometry.sphere.sizeMode = '6';
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    return f;
}

// The plane code '2' puts the circle in XY, '4' in ZX, '6' in YZ and '5' in space. The kind can be
// replaced, so that other features sharing the same position and flags can be compared with a
// circle or checked for their labels.
std::unique_ptr<ent_tp> Circle(char plane, std::uint32_t flags, std::int16_t kind = Kind::Circle)
{
    // The centre (3, 4, 0) gives whole polar numbers in XY: radius 5 and angle atan2(4, 3) = 53.13
    // degrees.
    auto f = MakeFeature(kind, 2, plane, 3.0, 4.0, 0.0);
    f->m_geometry.circle.radius = 0.5;
    // Size mode '2' gives the ID label, where the '6' of the other builders gives OD.
    f->m_geometry.circle.sizeMode = '2';
    f->m_geometry.circle.normal[2] = 1.0;
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    return f;
}

std::unique_ptr<ent_tp> Cylinder(std::uint32_t flags)
{
    // Plane code '5' places the cylinder in space, where the bilateral format prints the pierce
    // and attitude headings without values. A test that needs the angle rows has to change the
    // code.
    auto f = MakeFeature(Kind::Cylinder, 3, '5');
    f->m_geometry.cylinder.axisPoint2[2] = 1.0;
    f->m_geometry.cylinder.radius = 0.5;
    f->m_geometry.cylinder.sizeMode = '6';
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    return f;
}

// Radius 0.5 at z = 0 growing to 1.0 at z = 2: its apex lies at z = -2.
std::unique_ptr<ent_tp> Cone(int mode, double gauge, std::uint32_t flags)
{
    auto f = MakeFeature(Kind::Cone, 4, '5', 3.0, 4.0, 0.0);
    ConeGeometry& cone = f->m_geometry.cone;
    cone.axisPoint2[2] = 2.0;
    cone.radius1 = 0.5;
    cone.radius2 = 1.0;
    cone.sizeMode = '6';
    // The radius grows by 0.5 over a length of 2, a slope of 0.25 per unit. The half angle is
    // therefore atan(0.25) = 14.04 degrees and the included angle 28.07, which keeps this field
    // consistent with the two radii.
    cone.includedAngle = 2.0 * std::atan(0.25) * 180.0 / M_PI;
    // The mode selects what is reported: 0 the cone itself, 1 the size at an offset, 2 the depth
    // at a diameter, 3 the apex. The gauge value is the offset in mode 1 and a radius in mode 2,
    // where 0.75 is printed as diameter 1.5000.
    cone.formCode = mode;
    cone.gaugeValue = gauge;
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(flags);
    return f;
}

// The two headings are shared by the plane, cylinder and cone tables. They appear even where no
// value rows follow them.
const std::string kPierce = Row({{6, " Pierce Point"}});
const std::string kAttitude = Row({{6, " Attitude"}});

// Covers the pierce row, hidden features and the cartesian and polar forms of a sphere. The last
// two sphere cases differ in the tolerancing switch alone.
TEST_F(FormatShapeResultTest, WritesPlanesAndSpheres)
{
    const ShapeCase cases[] = {
        {"plane without a pierce axis", [] { return Plane('3', 2.0); }, false,
         {{Row({{1, "1"}, {6, "XY Plane"}}), 10000},
          {kPierce, 10000},
          {kAttitude, 10000},
          {Row({{3, " Angle  Ax/y="}, {19, "0.00"}}), 10000},
          {Row({{3, " Angle  AY/Z="}, {18, "90.00"}}), 10000},
          {Row({{3, " Angle  AZ/X="}, {18, "90.00"}}), 10000},
          {" ", 0}}},
        {"plane pierced in Z", [] { return Plane('8', 2.0); }, false,
         {{Row({{1, "1"}, {6, "XY Plane"}}), 10000},
          {kPierce, 10000},
          {Row({{13, " Z="}, {19, "2.0000\""}}), 10000},
          {kAttitude, 10000},
          {Row({{3, " Angle  Ax/y="}, {19, "0.00"}}), 10000},
          {Row({{3, " Angle  AY/Z="}, {18, "90.00"}}), 10000},
          {Row({{3, " Angle  AZ/X="}, {18, "90.00"}}), 10000},
          {" ", 0}}},
        {"hidden plane", [] { return Plane('8', 2.0, Bitflags::kBilateral | Bitflags::kNotPrinted); }, false,
         {{Row({{1, "1"}, {6, "XY Plane"}}), 10000}}},
        {"hidden sphere: its size on the feature line",
         [] { return Sphere(Bitflags::kBilateral | Bitflags::kNotPrinted); }, false,
         {{Row({{1, "5"}, {6, "OD Sphere  OD=   1.0000\""}}), 50000}}},
        {"cartesian sphere", [] { return Sphere(Bitflags::kBilateral); }, false,
         {{Row({{1, "5"}, {6, "OD Sphere"}}), 50000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 50000},
          {Row({{13, " X="}, {19, "3.0000\""}}), 50000},
          {Row({{13, " Y="}, {19, "4.0000\""}}), 50000},
          {Row({{13, " Z="}, {18, "12.0000\""}}), 50000},
          {" ", 0}}},
        // |(3, 4, 12)| is 13; atan2(4, 3), atan2(12, 4) and 90 - atan2(3, 12) in degrees.
        {"polar MMC sphere, tolerancing on", [] { return Sphere(Bitflags::kPolar | Bitflags::kMmc); }, true,
         {{Row({{1, "5"}, {6, "OD Sphere"}}), 50000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 50000},
          {Row({{9, " Pol-R="}, {18, "13.0000"}}), 50000},
          {Row({{10, " AX/Y="}, {18, "53.13"}}), 50000},
          {Row({{10, " AY/Z="}, {18, "71.57"}}), 50000},
          {Row({{10, " AZ/X="}, {18, "75.96"}}), 50000},
          {" ", 0}}},
        {"polar MMC sphere, tolerancing off", [] { return Sphere(Bitflags::kPolar | Bitflags::kMmc); }, false,
         {{Row({{1, "5"}, {6, "OD Sphere"}}), 50000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 50000},
          {Row({{9, " Pol-R="}, {18, "13.0000\""}}), 50000},
          {Row({{10, " AX/Y="}, {18, "53.13"}}), 50000},
          {Row({{10, " AY/Z="}, {18, "71.57"}}), 50000},
          {Row({{10, " AZ/X="}, {18, "75.96"}}), 50000},
          {" ", 0}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is global and would keep the value of the previous case, so it is set for
        // each one before the feature is made and shown.
        g_globalData.Display().SetTolerancing(c.tolerancingOn);
        auto f = c.make();
        EXPECT_EQ(Show(*f), c.expected);
    }
}

TEST_F(FormatShapeResultTest, AnAxisNormalToItsPlaneWithinTheShownDecimalsHasNoAngleInIt)
{
    // A measured plane's normal a few millionths off Z printed Ax/y as the direction of
    // that tilt, -33.69 for (3e-6, -2e-6, 1): noise where the other angles show 90.00.
    struct Case { const char* name; bool cylinder; Vec3 axis; const char* axy; };
    // The visible tilts give atan2(0.004, 0.003) = 53.13 and atan2(0.003, 0.004) = 36.87. The tiny
    // cylinder tilt has a direction of its own, atan2(3, -2) = 123.69, which must not be printed;
    // 0.00 is expected instead.
    const Case cases[] = {
        {"plane tilted below the decimals", false, {3e-6, -2e-6, 1.0}, "0.00"},
        {"plane tilted to show", false, {0.003, 0.004, 1.0}, "53.13"},
        {"cylinder tilted below the decimals", true, {-2e-6, 3e-6, 1.0}, "0.00"},
        {"cylinder tilted to show", true, {0.004, 0.003, 1.0}, "36.87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ent_tp> f;
        if (c.cylinder) {
            f = Cylinder(Bitflags::kBilateral);
            // The builder's code '5' would print the attitude heading without angles, and the
            // search below would find no Ax/y row. Code '2' puts the cylinder in XY.
            f->m_planeCode = '2';
            // The second axis point takes the tilt vector itself, while the first stays as the
            // builder left it, so the vector serves as the axis direction.
            c.axis.ToArray(f->m_geometry.cylinder.axisPoint2);
        } else {
            f = Plane('3', 2.0);
            c.axis.ToArray(f->m_geometry.plane.normal);
        }
        // Receives whatever follows the equals sign on the Ax/y row, padding included; it stays
        // empty when no such row is printed.
        std::string axy;
        for (const ListLine& line : Show(*f))
            if (line.text.find("Ax/y=") != std::string::npos)
                axy = line.text.substr(line.text.find('=') + 1);
        // Without this stop an absent row would reach the substr below with an npos start, which
        // throws instead of reporting a plain failure.
        ASSERT_FALSE(axy.empty());
        // The leading padding is stripped, so the column is not checked here, but anything printed
        // after the number would still fail the comparison.
        EXPECT_EQ(axy.substr(axy.find_first_not_of(' ')), c.axy);
    }
}

// Index 2 is the row after the title and the pierce heading. A value of 20000 replaces the whole
// row, label included, while -20000 keeps the Z= label and has the message in the value column.
// The call to at() throws if the row is missing.
TEST_F(FormatShapeResultTest, CatchesPlanePierceValuesAboveTheLimitOnly)
{
    auto above = Plane('8', 20000.0);
    EXPECT_EQ(Show(*above).at(2).text, Row({{6, "Z EXCEEDS LIMIT"}}));
    auto below = Plane('8', -20000.0);
    EXPECT_EQ(Show(*below).at(2).text, Row({{13, " Z="}, {16, "EXCEEDS LIMIT"}}));
}

// Checks how plane, polar flag and format together choose the rows: a polar circle in XY has an
// angle, one in space has the radius alone, and the cartesian ones in space end with the direction
// of the normal.
TEST_F(FormatShapeResultTest, WritesCircles)
{
    const std::string size = Row({{12, " ID="}, {19, "1.0000\""}});
    // The three numbers are the circle's normal (0, 0, 1) as the builder sets it.
    const std::string direction =
        Row({{12, "  i="}, {19, "0.0000"}, {25, "  j="}, {32, "0.0000"}, {38, "  k="}, {45, "1.0000"}});
    const ShapeCase cases[] = {
        {"polar bilateral in XY", [] { return Circle('2', Bitflags::kPolar | Bitflags::kBilateral); }, false,
         {{Row({{1, "2"}, {6, "ID XY Circle "}}), 20000},
          {size, 20000},
          {Row({{9, " Pol-R="}, {19, "5.0000\""}}), 20000},
          // Regression: this bilateral line was labelled with its plane's name.
          {Row({{8, " Angle ="}, {18, "53.13"}}), 20000},
          {" ", 0}}},
        {"polar bilateral in space", [] { return Circle('5', Bitflags::kPolar | Bitflags::kBilateral); }, false,
         {{Row({{1, "2"}, {6, "ID 3D Circle "}}), 20000},
          {size, 20000},
          {Row({{9, " Pol-R="}, {19, "5.0000\""}}), 20000},
          {" ", 0}}},
        {"cartesian bilateral in space", [] { return Circle('5', Bitflags::kBilateral); }, false,
         {{Row({{1, "2"}, {6, "ID 3D Circle "}}), 20000},
          {size, 20000},
          {Row({{13, " X="}, {19, "3.0000\""}}), 20000},
          {Row({{13, " Y="}, {19, "4.0000\""}}), 20000},
          {Row({{13, " Z="}, {19, "0.0000\""}}), 20000},
          {direction, 20000},
          {" ", 0}}},
        {"MMC in space without a position tolerance: nominals, no true position",
         [] {
             // The nominal Y of 4.5 differs from the measured 4.0 on purpose of the check: a row
             // that repeated the measured value in the nominal column would fail. No 'A' or 'G'
             // tolerance is added, and no true-position rows are expected.
             auto f = Circle('5', Bitflags::kMmc);
             AddTolerance(*f, 'X', 3.0, 0.0, 0.0, false);
             AddTolerance(*f, 'Y', 4.5, 0.0, 0.0, false);
             AddTolerance(*f, 'Z', 0.0, 0.0, 0.0, false);
             return f;
         },
         false,
         {{Row({{1, "2"}, {6, "ID 3D Circle "}}), 20000},
          {size, 20000},
          {Row({{13, " X="}, {19, "3.0000\""}, {52, "3.0000"}}), 20000},
          {Row({{13, " Y="}, {19, "4.0000\""}, {52, "4.5000"}}), 20000},
          {Row({{13, " Z="}, {19, "0.0000\""}, {52, "0.0000"}}), 20000},
          {direction, 20000},
          {" ", 0}}},
        // Twice the distance of (3, 4) from the zero nominal, in the direction of (3, 4).
        {"polar MMC in XY: the true-position pair always", [] { return Circle('2', Bitflags::kPolar | Bitflags::kMmc); },
         false,
         {{Row({{1, "2"}, {6, "ID XY Circle "}}), 20000},
          {size, 20000},
          {Row({{9, " Pol-R="}, {19, "5.0000"}}), 20000},
          {Row({{10, " AX/Y="}, {18, "53.13"}}), 20000},
          {Row({{11, " Tol="}, {18, "10.00000"}}), 20000},
          {Row({{4, " Pos. Angle="}, {18, "53.13"}}), 20000},
          {" ", 0}}},
        {"hidden circle", [] { return Circle('2', Bitflags::kBilateral | Bitflags::kNotPrinted); }, false,
         {{Row({{1, "2"}, {6, "ID XY Circle   ID=   1.0000\""}}), 20000}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        EXPECT_EQ(Show(*f), c.expected);
    }
}

// Compares the two kinds with each other instead of with fixed rows, so a change to the circle's
// layout must reach thread locations as well.
TEST_F(FormatShapeResultTest, ShowsAThreadLocationAsACircle)
{
    // The polar values of a thread location are its characteristics' own (they read 0).
    for (std::uint32_t flags : {std::uint32_t{Bitflags::kBilateral}, std::uint32_t{Bitflags::kMmc}}) {
        SCOPED_TRACE(flags);
        auto circle = Circle('2', flags);
        auto thread = Circle('2', flags, Kind::ThreadLocation);
        auto circleLines = Show(*circle);
        auto threadLines = Show(*thread);
        ASSERT_EQ(circleLines.size(), threadLines.size());
        // More than two lines ensures that something besides the title and a closing line is
        // compared; it also keeps the erase calls below off empty lists.
        ASSERT_GT(circleLines.size(), 2u);
        // The title names the kind of feature, so it is left out on both sides. The remaining
        // lines must agree in text and in number.
        circleLines.erase(circleLines.begin());
        threadLines.erase(threadLines.begin());
        EXPECT_EQ(circleLines, threadLines);
    }
}

// The cone sizes follow from the slope of 0.25. At offset 1.0 the radius is 0.5 + 0.25 = 0.75, so
// the OD is 1.5000, or 38.100 in metric. For radius 0.75 the depth is (0.75 - 0.5) / 0.25 =
// 1.0000. The apex lies 0.5 / 0.25 = 2 below the first end. A hidden cone ignores its gauge and
// shows the size at the first end, 1.0000.
TEST_F(FormatShapeResultTest, WritesCylindersAndCones)
{
    const ShapeCase cases[] = {
        {"cylinder in space, bilateral: the headings alone", [] { return Cylinder(Bitflags::kBilateral); }, false,
         {{Row({{1, "3"}, {6, "OD Cylinder "}}), 30000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 30000},
          {kPierce, 30000},
          {kAttitude, 30000},
          {" ", 0}}},
        {"cylinder in space, MMC with a position tolerance",
         [] {
             // These two tolerances are the whole difference from the next case: with them the
             // title gains MMC and the Tol and Pos. Angle rows appear, without them all three are
             // gone.
             auto f = Cylinder(Bitflags::kMmc);
             AddTolerance(*f, 'A', 0.0, 0.0, 0.0);
             AddTolerance(*f, 'G', 0.0, 0.0, 0.0);
             return f;
         },
         false,
         {{Row({{1, "3"}, {6, "OD Cylinder MMC "}}), 30000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 30000},
          {kPierce, 30000},
          {Row({{11, " Tol="}, {19, "0.00000"}, {28, "+"}, {52, "0.00000"}}), 30000},
          {Row({{4, " Pos. Angle="}, {19, "0.00"}}), 30000},
          {kAttitude, 30000},
          {" ", 0}}},
        {"cylinder in space, MMC without a position tolerance", [] { return Cylinder(Bitflags::kMmc); }, false,
         {{Row({{1, "3"}, {6, "OD Cylinder "}}), 30000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 30000},
          {kPierce, 30000},
          {kAttitude, 30000},
          {" ", 0}}},
        {"polar bilateral cone in space", [] { return Cone(0, 0.0, Bitflags::kPolar | Bitflags::kBilateral); }, false,
         {{Row({{1, "4"}, {6, "OD Cone "}}), 40000},
          {Row({{12, " OD="}, {19, "1.0000\""}}), 40000},
          {Row({{6, " Incl Ang="}, {18, "28.07"}}), 40000},
          {kPierce, 40000},
          {Row({{9, " Pol-R="}, {19, "5.0000\""}}), 40000},
          {Row({{8, " Angle ="}, {19, "0.00"}}), 40000},
          {kAttitude, 40000},
          {" ", 0}}},
        {"cone at an offset", [] { return Cone(1, 1.0, Bitflags::kBilateral); }, false,
         {{Row({{1, "4"}, {6, "OD Cone "}}), 40000},
          {Row({{12, " OD="}, {19, "1.5000\""}}), 40000},
          {Row({{6, "@ Offset= 1.0000"}}), 40000},
          {" ", 0}}},
        {"metric cone at an offset", [] { return Cone(1, 1.0, Bitflags::kBilateral | Bitflags::kMetric); }, false,
         {{Row({{1, "4"}, {6, "OD Cone "}}), 40000},
          {Row({{12, " OD="}, {18, "38.100"}}), 40000},
          {Row({{6, "@ Offset= 25.400"}}), 40000},
          {" ", 0}}},
        {"cone depth at a diameter", [] { return Cone(2, 0.75, Bitflags::kBilateral); }, false,
         {{Row({{1, "4"}, {6, "OD Cone "}}), 40000},
          {Row({{4, " Eff. Depth="}, {19, "1.0000\""}}), 40000},
          {Row({{6, "@ Diameter= 1.5000"}}), 40000},
          {" ", 0}}},
        {"cone apex", [] { return Cone(3, 0.0, Bitflags::kBilateral); }, false,
         {{Row({{1, "4"}, {6, "Cone Apex "}}), 40000},
          {Row({{13, " X="}, {19, "0.0000\""}}), 40000},
          {Row({{13, " Y="}, {19, "0.0000\""}}), 40000},
          {Row({{13, " Z="}, {18, "-2.0000\""}}), 40000},
          {" ", 0}}},
        {"hidden cone: its size at offset 0", [] { return Cone(2, 0.75, Bitflags::kBilateral | Bitflags::kNotPrinted); },
         false, {{Row({{1, "4"}, {6, "OD Cone   OD=   1.0000\""}}), 40000}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        EXPECT_EQ(Show(*f), c.expected);
    }
}

// A fitted sphere belongs to two groups of the report filter, and either bit alone is enough to
// show it.
TEST_F(FormatShapeResultTest, ShowsFittedFeaturesByEitherFilterBit)
{
    auto fitted = Sphere(Bitflags::kBilateral);
    // This code marks the sphere as a fit feature, which is why the second case shows it although
    // the sphere bit is off.
    fitted->m_creationCode = 'F';
    struct FilterCase {
        const char* name;
        std::uint32_t filter;
        bool shown;
    };
    // The mask 0xFF5F is 0xFFFF without 0x0020 and 0x0080, so the last case proves that none of
    // the other sixteen-bit filter bits lets the sphere through.
    const FilterCase cases[] = {
        {"spheres", 0x0020, true}, {"fit features", 0x0080, true}, {"neither", 0xFF5F, false}};
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_reportFilter = testsupport::StoredWord<ReportFlags>(c.filter);
        EXPECT_EQ(!Show(*fitted).empty(), c.shown);
    }
}

} // namespace

// Runs the same steps for both restricted print modes: a full listing as the reference, then the
// listing with nothing tagged, then the one with X tagged.
TEST_F(FormatShapeResultTest, DirectionLineShowsInEveryPrintModeOnItsOwnFlags)
{
    struct Mode {
        const char* name;
        bool taggedOnly;
        bool spcOnly;
    };
    const Mode modes[] = {{"tagged only", true, false}, {"SPC tagged only", false, true}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // The previous pass left one of the modes on, and the reference listing needs both off.
        g_globalData.Print().SetTaggedOnly(false);
        g_globalData.Print().SetSpcTaggedOnly(false);
        auto f = Circle('5', Bitflags::kBilateral);
        const std::vector<ListLine> plain = Show(*f);
        // The seven lines are title, size, X, Y, Z, direction and the closing blank, which puts
        // the direction at index 5. The count is asserted first so that the index is valid.
        ASSERT_EQ(plain.size(), 7u);
        const ListLine direction = plain[5];
        ASSERT_NE(direction.text.find("i="), std::string::npos) << direction.text;

        // X tagged: the title, X and the direction line. Untagged, the direction line shows on
        // its own flags without its title.
        g_globalData.Print().SetTaggedOnly(m.taggedOnly);
        g_globalData.Print().SetSpcTaggedOnly(m.spcOnly);
        const std::vector<ListLine> untagged = Show(*f);
        ASSERT_FALSE(untagged.empty());
        // The direction must come first, because neither the title nor a coordinate row may
        // precede it when nothing is tagged.
        EXPECT_EQ(untagged[0], direction) << ::testing::PrintToString(untagged);
        EXPECT_EQ(std::count(untagged.begin(), untagged.end(), plain[0]), 0) << ::testing::PrintToString(untagged);
        // Each mode reads its own set of tags, so X is selected in the set that belongs to the
        // mode under test.
        if (m.taggedOnly)
            f->m_printFlags.Select(charbit::kX);
        else
            f->m_spcFlags.Select(charbit::kX);
        const std::vector<ListLine> tagged = Show(*f);
        ASSERT_GE(tagged.size(), 3u) << ::testing::PrintToString(tagged);
        // Five characters cover the feature number in column 1 and stop before the title text,
        // which starts at column 6.
        EXPECT_EQ(tagged[0].text.substr(0, 5), plain[0].text.substr(0, 5));
        EXPECT_NE(std::find(tagged.begin(), tagged.end(), direction), tagged.end())
            << ::testing::PrintToString(tagged);
    }
    // The switches are global, so both are turned off again for the tests that follow.
    g_globalData.Print().SetTaggedOnly(false);
    g_globalData.Print().SetSpcTaggedOnly(false);
}

// Tags the polar angle alone and checks that its row survives the tagged-only mode under the right
// label. The label depends on the format, the plane and, for points, the subtype.
TEST_F(FormatShapeResultTest, PolarAngleRowsUseBitNineAndTheirLabel)
{
    // Hides the table type of the same name above: a case here states a single label to look for
    // instead of a full list of lines.
    struct ShapeCase {
        const char* name;
        std::int16_t kind;
        char plane;
        std::uint32_t flags;
        const char* label;
    };
    // Position rows carry the plane's name; bilateral rows read "Angle ", except those of
    // inside- and outside-radius points.
    const ShapeCase cases[] = {
        {"position-format circle in YZ", Kind::Circle, '6', Bitflags::kPolar | Bitflags::kMmc, "AY/Z"},
        {"bilateral circle in ZX", Kind::Circle, '4', Bitflags::kPolar | Bitflags::kBilateral, "Angle "},
        {"position-format cylinder in XY", Kind::Cylinder, '2', Bitflags::kPolar | Bitflags::kMmc, "AX/Y"},
        {"bilateral cylinder in ZX", Kind::Cylinder, '4', Bitflags::kPolar | Bitflags::kBilateral, "Angle "},
        {"bilateral cone in YZ", Kind::Cone, '6', Bitflags::kPolar | Bitflags::kBilateral, "Angle "},
        {"bilateral point in YZ", Kind::Point, 'B', Bitflags::kPolar | Bitflags::kBilateral, "Angle "},
        {"position-format point in ZX", Kind::Point, 'C', Bitflags::kPolar | Bitflags::kMmc, "AZ/X"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The circle builder serves for all kinds here, since the checks look at the label and the
        // number of lines, not at the values.
        auto f = Circle(c.plane, c.flags, c.kind);
        // Taken before the tag is set and the mode switched, so a failure message can show the
        // full listing beside the filtered one.
        const std::vector<ListLine> untagged = Show(*f);
        f->m_printFlags.Select(charbit::kPolarAngle);
        g_globalData.Print().SetTaggedOnly(true);
        const std::vector<ListLine> lines = Show(*f);
        g_globalData.Print().SetTaggedOnly(false);
        // The polar angle is the tagged line; it carries the label of its row kind.
        bool found = false;
        // The equals sign is part of the search, so a bilateral label must read "Angle =" with its
        // space, and a plane name must stand directly before the sign.
        for (const ListLine& line : lines)
            found = found || line.text.find(std::string(c.label) + "=") != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(lines) << "\nall: " << ::testing::PrintToString(untagged);
        // The limit shows that the mode really filters: even the short bilateral listing of a
        // circle in XY has five lines in full.
        EXPECT_LE(lines.size(), 4u) << ::testing::PrintToString(lines);
    }
    // An outside-radius point keeps its plane's name on the bilateral row.
    auto radial = Circle('B', Bitflags::kPolar | Bitflags::kBilateral, Kind::Point);
    // Plane code and flags equal those of the bilateral point in the table, which reads "Angle ";
    // the subtype alone brings the plane's name back.
    radial->m_subtype = 212;
    bool named = false;
    for (const ListLine& line : Show(*radial))
        named = named || line.text.find(" AY/Z=") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(Show(*radial));
}

// Compares the tolerance column of the two formats with each other, then shows that the column
// changes when the tolerance group does, so the equality cannot hold merely because the bonus is
// missing from both.
TEST_F(FormatShapeResultTest, PolarCircleTruePositionTakesTheDatumBonusAsCartesianDoes)
{
    // Datum bonus 0.003 of PCS 0, stated position tolerance 0.005.
    const double savedBonus = Pcs().Entry(0).m_datumValues[2];
    // The value belongs to the global PCS table, so the old one is saved first and written back at
    // the end.
    Pcs().Build(0).m_datumValues[2] = 0.003;
    // Returns the tolerance part of the true-position row for the given format and group. The
    // feature carries cartesian nominals (X 3, Y 4) and polar ones (E 5, W 53) together, so the
    // same setup serves both formats.
    const auto toleranceColumn = [&](std::uint32_t flags, int group) {
        auto f = Circle('2', flags);
        AddTolerance(*f, 'X', 3.0, 0.0, 0.0);
        AddTolerance(*f, 'Y', 4.0, 0.0, 0.0);
        AddTolerance(*f, 'E', 5.0, 0.0, 0.0);
        AddTolerance(*f, 'W', 53.0, 0.0, 0.0);
        AddTolerance(*f, 'F', 0.005, 0.0, 0.0);
        AddTolerance(*f, 'G', 0.008, 0.0, 0.0);
        AddTolerance(*f, 'A', 0.0, 0.0, 0.0);
        f->m_toleranceGroup = group;
        // The text before position 45 is cut off because the measured deviation may differ between
        // formats: the nominal angle is 53.0 while the measured one is 53.13. The row has to be at
        // least 45 characters long, or substr throws.
        for (const ListLine& line : Show(*f))
            if (line.text.find(" Tol=") != std::string::npos)
                return line.text.substr(45);
        // If neither format printed the row, this text would make the first comparison pass; the
        // inequality check after it would then fail.
        return std::string("no true-position line");
    };
    const std::string cartesian = toleranceColumn(Bitflags::kMmc, 1);
    EXPECT_EQ(toleranceColumn(Bitflags::kPolar | Bitflags::kMmc, 1), cartesian);
    EXPECT_NE(toleranceColumn(Bitflags::kPolar | Bitflags::kMmc, 0), cartesian) << "the bonus is in the column";
    Pcs().Build(0).m_datumValues[2] = savedBonus;
}
