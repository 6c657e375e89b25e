// The part file reader and the ball contact, against geometry worked out by hand.
#include "devices/simulated_part.h"

#include "platform/file_io.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPartTol = 1e-9; // inches; every expected value below is exact up to rounding

// A failed parse is recorded with EXPECT because ASSERT cannot be used in a function that returns
// a value. The unit sphere then stands in for the part, so the calling test runs on with a valid
// object instead of dereferencing an empty optional. It goes through Parse because the constructor
// is private.
CSimulatedPart MustParsePart(std::string_view text)
{
    SPartParseResult result = CSimulatedPart::Parse(text);
    EXPECT_TRUE(result.part) << result.error;
    return result.part ? *result.part : *CSimulatedPart::Parse("sphere at 0 0 0 radius 1").part;
}

// Signed distance of a point from a cone's surface (positive outside the cone), for points
// whose nearest surface point is not the apex.
double ConeDistance(SSimVector point, SSimVector apex, SSimVector axis, double halfAngle)
{
    const SSimVector w = point - apex;
    const double h = Dot(w, axis);
    const double rho = Length(w - h * axis);
    // The bracket is the gap measured square to the axis at height h; the cosine turns it into the
    // gap square to the slanted surface. `axis` must have unit length. With a half-angle of 30
    // degrees, h = 2 and rho = 2, the gap across is 2 - 1.1547 = 0.8453 and the distance 0.732.
    return (rho - h * std::tan(halfAngle)) * std::cos(halfAngle);
}

} // namespace

TEST(CSimulatedPartTest, RejectsBadLinesWithLineAndReason)
{
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"unknown primitive", "cube at 0 0 0", "line 1: unknown primitive 'cube' (expected plane, sphere, cylinder or cone)"},
        {"missing key", "# a sphere\n\nsphere at 0 0 0", "line 3: sphere needs 'radius'"},
        {"too few numbers", "sphere at 0 0 radius 1", "line 1: 'at' needs 3 numbers, found 'radius'"},
        {"line ends", "sphere at 0 0 0 radius", "line 1: 'radius' needs 1 number, the line ends after 0"},
        {"trailing letters", "sphere at 0 0 0 radius 1x", "line 1: 'radius' needs 1 number, found '1x'"},
        {"not a number", "sphere at nan 0 0 radius 1", "line 1: 'at' needs 3 numbers, found 'nan'"},
        {"infinite", "sphere at 0 0 0 radius inf", "line 1: 'radius' needs 1 number, found 'inf'"},
        {"out of range", "sphere at 1e7 0 0 radius 1", "line 1: 'at' value 1e7 is out of range"},
        {"negative radius", "sphere at 0 0 0 radius -1", "line 1: radius must be greater than 0"},
        {"key twice", "sphere at 0 0 0 radius 1 radius 2", "line 1: 'radius' given twice"},
        {"foreign key", "sphere at 0 0 0 radius 1 colour 3", "line 1: 'colour' is not a key of sphere"},
        {"plane inside", "plane at 0 0 0 normal 0 0 1 inside", "line 1: 'inside' is not a key of plane"},
        {"both sides", "sphere at 0 0 0 radius 1 inside outside", "line 1: both 'inside' and 'outside'"},
        {"zero normal", "plane at 0 0 0 normal 0 0 0", "line 1: 'normal' has zero length"},
        {"zero axis", "cylinder at 0 0 0 axis 0 0 0 radius 1", "line 1: 'axis' has zero length"},
        {"size without udir", "plane at 0 0 0 normal 0 0 1 size 2 2", "line 1: 'size' needs 'udir'"},
        {"udir without size", "plane at 0 0 0 normal 0 0 1 udir 1 0 0", "line 1: 'udir' without 'size'"},
        {"udir along normal", "plane at 0 0 0 normal 0 0 1 size 2 2 udir 0 0 5",
         "line 1: 'udir' is parallel to the normal"},
        {"size and radius", "plane at 0 0 0 normal 0 0 1 size 2 2 udir 1 0 0 radius 1",
         "line 1: 'size' and 'radius' together"},
        {"zero size", "plane at 0 0 0 normal 0 0 1 size 0 2 udir 1 0 0", "line 1: size must be greater than 0"},
        {"zero length", "cylinder at 0 0 0 axis 0 0 1 radius 1 length 0", "line 1: length must be greater than 0"},
        {"flat cone", "cone at 0 0 0 axis 0 0 1 angle 90", "line 1: angle must lie between 0 and 90 degrees"},
        {"cone angle rounding to 0 radians", "sphere at 0 0 0 radius 1\ncone at 0 0 0 axis 0 0 1 angle 4e-323",
         "line 2: angle 3.95253e-323 degrees is too small to simulate"},
        {"reversed range", "cone at 0 0 0 axis 0 0 1 angle 30 range 2 1", "line 1: 'range' needs 0 <= H1 < H2"},
        {"negative range", "cone at 0 0 0 axis 0 0 1 angle 30 range -1 1", "line 1: 'range' needs 0 <= H1 < H2"},
        {"late units", "sphere at 0 0 0 radius 1\nunits mm", "line 2: 'units' must come before the first primitive"},
        {"unknown units", "units ft", "line 1: unknown units 'ft' (expected inch or mm)"},
        {"bare units", "units", "line 1: 'units' needs one word, inch or mm"},
        {"only comments", "# nothing here\n   \n", "the part holds no primitive"},
        {"empty", "", "the part holds no primitive"},
        {"second line bad", "sphere at 0 0 0 radius 1\r\nsphere at 0 0 0\r\n", "line 2: sphere needs 'radius'"},
    };
    for (const Case& c : cases) {
        // The trace adds the case's name to a failure, and EXPECT lets the remaining cases run
        // after one fails.
        SCOPED_TRACE(c.name);
        const SPartParseResult result = CSimulatedPart::Parse(c.text);
        EXPECT_FALSE(result.part);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(CSimulatedPartTest, ReadsEveryPrimitiveInMillimetresAndDegrees)
{
    // Besides the units, this text exercises mixed case, CRLF line ends, a trailing comment, a
    // number with a leading plus, and `outside` written out.
    const CSimulatedPart part = MustParsePart(
        "# a test part\r\n"
        "UNITS MM\r\n"
        "plane at 25.4 0 0 normal 0 0 2 size 50.8 25.4 udir 1 0 1   # rectangle\r\n"
        "Sphere At 0 0 0 Radius 12.7 inside\r\n"
        "cylinder at 0 0 0 axis 0 3 0 radius 25.4 length 254 outside\r\n"
        "cone at 0 0 0 axis 1 0 0 angle 30 range 2.54 +5.08\r\n"
        "plane at 0 0 0 normal 1 0 0 radius 2.54\r\n");
    const std::vector<SPartPrimitive>& p = part.Primitives();
    // Stops here on a wrong count, since the checks below index up to p[4]. The units line adds no
    // primitive.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].kind, EPartPrimitive::Plane);
    EXPECT_EQ(p[0].line, 3);
    EXPECT_NEAR(p[0].at.x, 1.0, kPartTol);
    // Directions are normalised and not scaled by the units: 0 0 2 becomes exactly 0 0 1, which
    // allows a comparison without tolerance.
    EXPECT_EQ(p[0].direction, (SSimVector{0, 0, 1}));
    EXPECT_EQ(p[0].udir, (SSimVector{1, 0, 0})); // projected into the plane
    // 50.8 mm / 25.4 = 2 inches.
    EXPECT_NEAR(p[0].sizeU, 2.0, kPartTol);
    EXPECT_NEAR(p[0].sizeV, 1.0, kPartTol);
    EXPECT_EQ(p[1].kind, EPartPrimitive::Sphere);
    EXPECT_NEAR(p[1].radius, 0.5, kPartTol);
    EXPECT_TRUE(p[1].inside);
    EXPECT_EQ(p[2].kind, EPartPrimitive::Cylinder);
    EXPECT_EQ(p[2].direction, (SSimVector{0, 1, 0}));
    EXPECT_NEAR(p[2].length, 10.0, kPartTol);
    EXPECT_FALSE(p[2].inside);
    EXPECT_EQ(p[3].kind, EPartPrimitive::Cone);
    // Angles stay clear of the millimetre conversion: 30 degrees is pi / 6 whatever the units.
    EXPECT_NEAR(p[3].halfAngle, std::numbers::pi / 6, kPartTol);
    EXPECT_NEAR(p[3].rangeFrom, 0.1, kPartTol);
    EXPECT_NEAR(p[3].rangeTo, 0.2, kPartTol);
    EXPECT_NEAR(p[4].radius, 0.1, kPartTol);
}

TEST(CSimulatedPartTest, LoadNamesTheFileInItsErrors)
{
    const std::string dir = testsupport::MakeTempDir("part");
    const std::string path = dir + "/bad.part";
    WriteFileAtomically(path, std::string("sphere at 0 0 0 radius 1\ncone at 0 0 0\n"));
    const SPartParseResult bad = CSimulatedPart::Load(path);
    EXPECT_FALSE(bad.part);
    // Load puts the path and a colon before the parser's own message, which keeps its line number.
    EXPECT_EQ(bad.error, path + ": line 2: cone needs 'axis'");

    const SPartParseResult missing = CSimulatedPart::Load(dir + "/absent.part");
    EXPECT_FALSE(missing.part);
    // rfind with position 0 matches only at the start of the string, so this checks the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(missing.error.rfind(dir + "/absent.part: cannot be read", 0), 0u) << missing.error;

    WriteFileAtomically(path, std::string("sphere at 1 2 3 radius 1\n"));
    EXPECT_TRUE(CSimulatedPart::Load(path).part);
}

TEST(CSimulatedPartTest, PlaneStopsTheBallOneRadiusAbove)
{
    const CSimulatedPart part = MustParsePart("plane at 0 0 2 normal 0 0 1");
    const double r = 0.1;

    // Head-on: the ball centre stops on the approach line, r above the plane.
    auto contact = part.FirstContact({1, 1, 5}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(contact);
    // The centre stops at z = 2 + 0.1 = 2.1, so it travels 5 - 2.1 = 2.9 and not the 3 inches to
    // the plane itself.
    EXPECT_NEAR(contact->distance, 2.9, kPartTol);
    EXPECT_NEAR(contact->centre.z, 2.1, kPartTol);
    EXPECT_NEAR(contact->surfacePoint.z, 2.0, kPartTol);
    EXPECT_EQ(contact->normal, (SSimVector{0, 0, 1}));

    // Oblique: still r from the plane, touched straight below the centre.
    const SSimVector d = Normalized({1, 0, -1});
    // The centre sinks 0.9, from 3 to 2.1, and moves 0.9 in x on the way. The touched point shares
    // that x; the centre's own line would meet the plane only at x = 1.
    contact = part.FirstContact({0, 0, 3}, d, 10, r);
    ASSERT_TRUE(contact);
    EXPECT_NEAR(contact->centre.z, 2.1, kPartTol);
    EXPECT_NEAR(contact->centre.x, 0.9, kPartTol);
    EXPECT_NEAR(contact->surfacePoint.x, 0.9, kPartTol);

    // The limit applies to the centre's travel: contact needs 2.9, so 2.8 ends just before it.
    EXPECT_FALSE(part.FirstContact({1, 1, 5}, {0, 0, -1}, 2.8, r)) << "stops short";
    EXPECT_FALSE(part.FirstContact({1, 1, 5}, {0, 0, 1}, 10, r)) << "moves away";
    // A plane has one working side. This ball starts below it, in the material, and moves along
    // the normal, so passing through the plane is no contact.
    EXPECT_FALSE(part.FirstContact({1, 1, 0}, {0, 0, 1}, 10, r)) << "from behind";
    // The ball starts with its surface on the plane, so the outcome rests on direction alone:
    // along the plane or away from it gives nothing, while moving into it gives a contact at
    // distance 0.
    EXPECT_FALSE(part.FirstContact({1, 1, 2.1}, {1, 0, 0}, 10, r)) << "slides along in contact";
    EXPECT_FALSE(part.FirstContact({1, 1, 2.1}, {0, 0, 1}, 10, r)) << "leaves the contact";
    contact = part.FirstContact({1, 1, 2.1}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(contact) << "pushes into the contact";
    EXPECT_NEAR(contact->distance, 0.0, kPartTol);
}

TEST(CSimulatedPartTest, BoundedPlanesAreTouchedOnlyWithinTheirOutline)
{
    const CSimulatedPart part = MustParsePart(
        "plane at 0 0 0 normal 0 0 1 size 4 2 udir 1 0 0\n"
        "plane at 10 0 0 normal 0 0 1 radius 1\n");
    struct Case {
        const char* name;
        SSimVector start;
        bool touches;
    };
    // The outline is tested at the touched point, not with the ball's radius added. At x = 2.01 a
    // ball of radius 0.05 would overlap the rectangle's edge at x = 2, yet it must miss because
    // edges are not simulated. The point beside the disc is off by only 0.8 in each axis, but
    // sqrt(0.8² + 0.8²) = 1.13 exceeds the radius of 1, which tells a disc from a square.
    const Case cases[] = {
        {"rectangle centre", {0, 0, 1}, true},  {"rectangle corner", {1.99, 0.99, 1}, true},
        {"beyond U", {2.01, 0, 1}, false},      {"beyond V", {0, 1.01, 1}, false},
        {"disc centre", {10, 0, 1}, true},      {"disc rim", {10, 0.99, 1}, true},
        {"beside the disc", {10.8, 0.8, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.FirstContact(c.start, {0, 0, -1}, 5, 0.05).has_value(), c.touches);
    }
}

TEST(CSimulatedPartTest, SpheresAndCylindersKeepTheBallOneRadiusOff)
{
    const CSimulatedPart part = MustParsePart(
        "sphere at 0 0 0 radius 1\n"
        "sphere at 20 0 0 radius 1 inside\n"
        "cylinder at 0 10 0 axis 0 0 1 radius 1 length 2\n"
        "cylinder at 0 20 0 axis 1 2 3 radius 0.5 inside\n");
    const double r = 0.125;
    struct Case {
        const char* name;
        SSimVector start, direction, centre;
        double expectedDistanceFromCentre;
    };
    const SSimVector tilted = Normalized({1, 2, 3});
    // Moving square to the bore's axis keeps the nearest axis point fixed at the start, so the
    // distance from there to the stopped centre is exactly the radial one.
    const SSimVector across = Normalized(Cross(tilted, {0, 0, 1}));
    // Each `centre` is the sphere's centre or the axis point level with the ball. Outside a solid
    // the ball's centre stops at the radius plus r, 1.125 for the shaft; within a hollow at the
    // radius minus r, 0.375 for the tilted bore. The off-centre ball passes 0.67 from the centre
    // line, less than 1.125, so it still touches.
    const Case cases[] = {
        {"ball head-on", {5, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 1 + r},
        {"ball off-centre", {5, 0.6, 0.3}, {-1, 0, 0}, {0, 0, 0}, 1 + r},
        {"hollow sphere from its centre", {20, 0, 0}, Normalized({1, 1, 1}), {20, 0, 0}, 1 - r},
        {"shaft from the side", {0, 15, 1}, {0, -1, 0}, {0, 10, 1}, 1 + r},
        {"tilted bore from its axis", SSimVector{0, 20, 0} + 3.0 * tilted, across, SSimVector{0, 20, 0} + 3.0 * tilted,
         0.5 - r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contact = part.FirstContact(c.start, c.direction, 20, r);
        ASSERT_TRUE(contact);
        EXPECT_NEAR(Length(contact->centre - c.centre), c.expectedDistanceFromCentre, kPartTol);
        // Holds for solids and hollows alike: the touched point lies one ball radius from the
        // centre, on whichever side the material is.
        EXPECT_NEAR(Length(contact->surfacePoint - contact->centre), r, kPartTol);
    }
    // The shaft ends at z = 2 and the lowest point of the ball is at 2.375.
    EXPECT_FALSE(part.FirstContact({0, 15, 2.5}, {0, -1, 0}, 20, r)) << "above the shaft's end";
}

TEST(CSimulatedPartTest, ConesKeepTheBallOneRadiusOffTheirSurface)
{
    const double alpha = 30 * std::numbers::pi / 180;
    const CSimulatedPart part = MustParsePart(
        "cone at 0 0 4 axis 0 0 -1 angle 30 range 0.5 3\n"
        "cone at 10 0 0 axis 0 0 1 angle 30 range 1 3 inside\n");
    const double r = 0.1;

    // The pin's apex is at z = 4 and it opens downward, so its range 0.5 to 3 covers z = 3.5 down
    // to 1. The ball at z = 2 touches a point slightly lower than its centre, at 2 - 0.1 sin(30) =
    // 1.95, because the surface slopes.
    auto contact = part.FirstContact({3, 0, 2}, {-1, 0, 0}, 10, r);
    ASSERT_TRUE(contact) << "pin from the side";
    EXPECT_NEAR(ConeDistance(contact->centre, {0, 0, 4}, {0, 0, -1}, alpha), r, kPartTol);
    EXPECT_NEAR(ConeDistance(contact->surfacePoint, {0, 0, 4}, {0, 0, -1}, alpha), 0.0, kPartTol);
    EXPECT_NEAR(contact->centre.z, 2.0, kPartTol);

    contact = part.FirstContact({10, 0, 2}, {0, 1, 0}, 10, r);
    ASSERT_TRUE(contact) << "countersink from its axis";
    // Negative because the ball is within the cone, where the hollow's free space lies.
    EXPECT_NEAR(ConeDistance(contact->centre, {10, 0, 0}, {0, 0, 1}, alpha), -r, kPartTol);
    EXPECT_NEAR(contact->normal.z, std::sin(alpha), kPartTol) << "a funnel faces up";

    // The centre is 3.5 from the apex along the axis and the touched point would be at 3.55, past
    // the range's end at 3.
    EXPECT_FALSE(part.FirstContact({3, 0, 0.5}, {-1, 0, 0}, 10, r)) << "below the pin's range";

    // A ball down the countersink's axis sits in it, r / sin(30) = 2 r above the apex.
    contact = part.FirstContact({10, 0, 5}, {0, 0, -1}, 10, 1.0);
    ASSERT_TRUE(contact) << "a ball seated in the countersink";
    EXPECT_NEAR(contact->centre.z, 2.0, kPartTol);
    EXPECT_NEAR(ConeDistance(contact->surfacePoint, {10, 0, 0}, {0, 0, 1}, alpha), 0.0, kPartTol);
}

TEST(CSimulatedPartTest, HollowsRemoveMaterialFromOtherFaces)
{
    // A plate with a blind bore: the bore makes a hole in the top face; its bottom stays.
    const CSimulatedPart part = MustParsePart(
        "plane at 0 0 2 normal 0 0 1\n"
        "cylinder at 0 0 2 axis 0 0 -1 radius 0.5 length 1 inside\n"
        "plane at 0 0 1 normal 0 0 1 radius 0.5\n");
    const double r = 0.1;
    // The ball's first candidate is the top plane at z = 2, but the point under it lies in the
    // bore and is dropped. The bottom disc lies right at the bore's end and must survive the same
    // test, giving 1 + 0.1 = 1.1.
    auto contact = part.FirstContact({0, 0, 5}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(contact);
    EXPECT_NEAR(contact->centre.z, 1.1, kPartTol) << "down the bore onto its bottom";
    // Indexes count from 0 in file order, so the bottom disc is 2.
    EXPECT_EQ(contact->primitive, 2);

    contact = part.FirstContact({2, 0, 5}, {0, 0, -1}, 10, r);
    ASSERT_TRUE(contact);
    EXPECT_NEAR(contact->centre.z, 2.1, kPartTol) << "beside the bore onto the top face";

    // From the axis at half the bore's depth the wall is 0.5 away, so the centre stops at 0.5 -
    // 0.1 = 0.4.
    contact = part.FirstContact({0, 0, 1.5}, {1, 0, 0}, 10, r);
    ASSERT_TRUE(contact);
    EXPECT_NEAR(contact->centre.x, 0.4, kPartTol) << "across the bore onto its wall";
}

TEST(CSimulatedPartTest, ContactMovesWithThePart)
{
    // Moving part and path together moves the contact by the same amount.
    const CSimulatedPart here = MustParsePart("cylinder at 0 0 0 axis 0 1 1 radius 1\nsphere at 3 0 0 radius 0.5");
    const CSimulatedPart there = MustParsePart("cylinder at 5 -2 7 axis 0 1 1 radius 1\nsphere at 8 -2 7 radius 0.5");
    const SSimVector shift{5, -2, 7};
    const SSimVector d = Normalized({-1, 0.2, 0.1});
    // Only points are shifted, never directions. The first and third starts reach the sphere; the
    // second passes both primitives, so agreeing on no contact is tested as well.
    for (SSimVector start : {SSimVector{6, 0, 0}, SSimVector{2.6, 0, 3}, SSimVector{4, 0.1, -0.1}}) {
        const auto a = here.FirstContact(start, d, 20, 0.2);
        const auto b = there.FirstContact(start + shift, d, 20, 0.2);
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
            EXPECT_NEAR(a->distance, b->distance, 1e-9);
            EXPECT_EQ(a->primitive, b->primitive);
        }
    }
}

TEST(CSimulatedPartTest, DamagedTextGivesAPartOrAnErrorNeverACrash)
{
    // Seeded byte flips, cuts and insertions of a part that uses every key.
    const std::string good =
        "units mm\n"
        "plane at 0 0 0 normal 0 0 1 size 50 40 udir 1 0 0\n"
        "plane at 0 0 5 normal 0 0 1 radius 9\n"
        "sphere at 1 2 3 radius 4 inside\n"
        "cylinder at 0 0 0 axis 0 0 -1 radius 5 length 20 inside\n"
        "cone at 0 0 10 axis 0 0 1 angle 45 range 1 8 outside\n";
    // The fixed seed makes each run edit the text in the same way, so a failure can be repeated.
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat quickly, the lowest one simply alternating, so
        // the high bits are used for the small remainders taken below.
        return static_cast<std::size_t>(state >> 33);
    };
    const char alphabet[] = "0123456789.-+e #\n\tabcdefghijklmnopqrstuvwxyz";
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        // One to four edits per round. Erasing can empty the text, and the loop must stop then,
        // because the remainder by a size of 0 is undefined.
        for (int edits = 1 + int(next() % 4); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = next() % text.size();
            switch (next() % 3) {
            // The size less one leaves out the string's terminating zero, so no edit writes that
            // byte.
            case 0: text[at] = alphabet[next() % (sizeof alphabet - 1)]; break;
            // Removes one to six characters; erase stops at the end of the text if fewer remain.
            case 1: text.erase(at, 1 + next() % 6); break;
            default: text.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]); break;
            }
        }
        const SPartParseResult result = CSimulatedPart::Parse(text);
        // Passes only if exactly one of part and error is present; both or neither is a failure.
        // Which of them appears is left open, since some edits still give a valid file.
        ASSERT_NE(result.part.has_value(), !result.error.empty()) << text;
        if (result.part) {
            // Whatever it reads, probing it stays finite.
            const auto contact = result.part->FirstContact({0.1, 0.2, 3}, Normalized({0.3, -0.2, -1}), 10, 0.05);
            if (contact) {
                EXPECT_TRUE(IsFinite(contact->centre)) << text;
            }
        }
    }
}
