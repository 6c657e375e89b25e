/*
 * Checks which pairs of features each construction accepts and which plane code a distance
 * reports. Make builds a feature of a given kind with just enough geometry for the parallel tests,
 * and a table runs through all 49 ordered pairs of kinds. Two smaller tests cover refusals that
 * depend on direction, plane or part system.
 */
#include "geometry/construct/construct_operands.h"

#include "model/ent_tp.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

/// A feature of the kind in the XY working plane, with non-parallel axes per index.
ent_tp Make(std::int16_t kind, int index = 0)
{
    ent_tp f;
    f.m_kind = kind;
    f.m_planeCode = kind == Kind::Point ? '8' : (kind == Kind::Plane || kind == Kind::Sphere ? '5' : 'A');
    if (kind == Kind::Circle || kind == Kind::Cylinder || kind == Kind::Cone)
        f.m_planeCode = '2';
    // Index 0 gives an axis along X and index 1 along Y, so two lines or two cylinders built with
    // different indexes are not parallel.
    const double end[2][3] = {{1, 0, 0}, {0, 1, 0}};
    if (kind == Kind::Line) {
        f.m_geometry.line.end[0] = end[index][0];
        f.m_geometry.line.end[1] = end[index][1];
    } else if (kind == Kind::Cylinder) {
        f.m_geometry.cylinder.axisPoint2[0] = end[index][0];
        f.m_geometry.cylinder.axisPoint2[1] = end[index][1];
    } else if (kind == Kind::Plane) {
        f.m_geometry.plane.normal[2] = 1.0;
    }
    return f;
}

// Every pair of the seven shape kinds against the four two-operand constructions.
TEST(ConstructOperandsTest, CompatibilityTable)
{
    const std::array<std::int16_t, 7> kinds = {Kind::Point, Kind::Line, Kind::Circle, Kind::Plane,
                                               Kind::Cylinder, Kind::Cone, Kind::Sphere};
    const char* names[] = {"point", "line", "circle", "plane", "cylinder", "cone", "sphere"};
    // Rows and columns in the order of kinds: I intersect, B bisector, A angle.
    const char* intersect[7] = {"-------", "-III--I", "-II----", "-I-IIII", "---II-I", "---I--I", "-I-III-"};
    // Read row i, column j: the '-' in the line row under circle stands for 2 | 4 = 6, which the
    // bisector list lacks. Each table is symmetric, as the masks are ORed.
    const char* bisector[7] = {"B-B-BBB", "-B--BB-", "B-B-BBB", "---B---", "BBB-BBB", "BBB-BBB", "B-B-BBB"};
    const char* angle[7] = {"-------", "-A-AAA-", "-------", "-A-AAA-", "-A-AAA-", "-A-AAA-", "-------"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            SCOPED_TRACE(std::string(names[i]) + " with " + names[j]);
            const ent_tp a = Make(kinds[i], 0);
            // With index 0 here too, line with line and cylinder with cylinder would be parallel
            // and refused, against the table.
            const ent_tp b = Make(kinds[j], 1);
            EXPECT_EQ(CanConstructIntersect(&a, &b), intersect[i][j] == 'I');
            EXPECT_EQ(CanConstructBisector(&a, &b), bisector[i][j] == 'B');
            EXPECT_EQ(CanConstructAngle(&a, &b), angle[i][j] == 'A');
        }
    }
    const ent_tp point = Make(Kind::Point);
    EXPECT_FALSE(CanConstructBisector(&point, nullptr)) << "a missing operand refuses";
}

TEST(ConstructOperandsTest, IntersectRefusesParallelLinesAndDifferentPlanes)
{
    const ent_tp a = Make(Kind::Line, 0);
    ent_tp parallel = Make(Kind::Line, 0);
    // Moves the whole line to y = 5 with its direction and plane code unchanged, so only the
    // parallel test can refuse it.
    parallel.m_geometry.line.start[1] = parallel.m_geometry.line.end[1] = 5.0;
    EXPECT_FALSE(CanConstructIntersect(&a, &parallel));
    ent_tp circleXy = Make(Kind::Circle);
    ent_tp circleYz = Make(Kind::Circle);
    circleYz.m_planeCode = '6';
    EXPECT_FALSE(CanConstructIntersect(&circleXy, &circleYz));
    // The same object may serve as both operands.
    EXPECT_TRUE(CanConstructIntersect(&circleXy, &circleXy));
}

TEST(ConstructOperandsTest, DistanceByOrientation)
{
    const auto point = [](char code) {
        ent_tp f;
        f.m_kind = Kind::Point;
        f.m_planeCode = code;
        return f;
    };
    ent_tp circleXy;
    circleXy.m_kind = Kind::Circle;
    circleXy.m_planeCode = '2';
    ent_tp circleYz = circleXy;
    circleYz.m_planeCode = '6';
    struct Case {
        const char* name;
        ent_tp a;
        ent_tp b;
        bool allowed;
        char code;
    };
    // As orientation masks, X with X is 1; X with Y is 3 and Z with XY is 12, both refused; XY
    // with YZ is 24 and reports '9', the Y axis the planes share.
    const Case cases[] = {
        {"two points along X", point('6'), point('4'), true, '6'},
        {"points along X and Y", point('6'), point('9'), false, 0},
        {"point along X, circle in XY", point('6'), circleXy, true, '6'},
        {"point along Z, circle in XY", point('8'), circleXy, false, 0},
        {"two circles in XY", circleXy, circleXy, true, 'A'},
        {"circles in XY and YZ", circleXy, circleYz, true, '9'},
        {"3-D points", point('5'), point('5'), true, '5'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanConstructDistance(&c.a, &c.b, 0), c.allowed);
        EXPECT_EQ(DistancePlaneCode(PairAxisMask(c.a, c.b)), c.code);
    }
    ent_tp other = point('6');
    // By orientation the pair would pass, being X with X; part system 3 against the current 0 is
    // what refuses it.
    other.m_pcsNumber = 3;
    const ent_tp first = point('6');
    EXPECT_FALSE(CanConstructDistance(&first, &other, 0)) << "operands in different coordinate systems";
}

} // namespace
