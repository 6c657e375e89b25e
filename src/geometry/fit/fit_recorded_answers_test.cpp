// The circle, cylinder, cone and plane fits on fixed noisy point sets, against the answers they
// gave before their sums were rearranged for speed: the rearranging may move an answer by
// rounding only (1e-12), never by a changed method. The cylinder and cone changed method
// (Gauss-Newton in the axis frame) and were recorded again; their earlier answers stay below.
#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cone_fit.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/plane_fit.h"

#include "support/recorded_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr double kRecorded = 1e-12;

// A portable noise source: the same values on every library, unlike the standard
// distributions.
class Noise {
public:
    double Next(double amplitude)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(m_state >> 11) * 0x1.0p-53;
        return amplitude * (2.0 * unit - 1.0);
    }

private:
    std::uint64_t m_state = 12345;
};

// A frame turned off the axes at (100, -50, 25); count points on rings of 50.
Vec3 Place(double x, double y, double z)
{
    const double a = 0.4, b = -0.3;
    const Vec3 u{std::cos(b), 0.0, -std::sin(b)};
    const Vec3 v{std::sin(a) * std::sin(b), std::cos(a), std::sin(a) * std::cos(b)};
    const Vec3 w{std::cos(a) * std::sin(b), -std::sin(a), std::cos(a) * std::cos(b)};
    return Vec3{100.0, -50.0, 25.0} + x * u + y * v + z * w;
}

double RingAngle(int k)
{
    return 2 * std::numbers::pi * (k % 50) / 50.0 + 0.001 * k;
}

double Along(int k, int count)
{
    return static_cast<double>(k) / (count - 1);
}

std::vector<Vec3> CylinderPoints(int count)
{
    Noise noise;
    std::vector<Vec3> points;
    for (int k = 0; k < count; ++k) {
        // The first three on the first section, the last three on the last.
        const double z = k < 3 ? 0.0 : (k + 3 >= count ? 5.0 : 5.0 * Along(k, count));
        const double r = 0.5 + noise.Next(1e-4);
        points.push_back(Place(r * std::cos(RingAngle(k)), r * std::sin(RingAngle(k)), z));
    }
    return points;
}

std::vector<Vec3> ConePoints(int count)
{
    Noise noise;
    std::vector<Vec3> points;
    for (int k = 0; k < count; ++k) {
        const double z = k < 3 ? 1.0 : (k + 3 >= count ? 3.0 : 1.0 + 2.0 * Along(k, count));
        const double r = 0.5 * z + noise.Next(1e-4);
        points.push_back(Place(r * std::cos(RingAngle(k)), r * std::sin(RingAngle(k)), z));
    }
    return points;
}

std::vector<Vec3> PlanePoints(int count)
{
    Noise noise;
    std::vector<Vec3> points;
    for (int k = 0; k < count; ++k) {
        const double s = Along(k, count);
        points.push_back(Place(4 * std::cos(RingAngle(k)) * s, 4 * std::sin(RingAngle(k)) * s + s, noise.Next(1e-4)));
    }
    return points;
}

// In the plane z = 25 of the machine, or an arc in the ZX plane: the circle fit works in
// coordinate planes.
std::vector<Vec3> CirclePoints(int count, double arcDegrees, bool zx)
{
    Noise noise;
    std::vector<Vec3> points;
    for (int k = 0; k < count; ++k) {
        const double a = arcDegrees >= 360.0 ? RingAngle(k) : arcDegrees * std::numbers::pi / 180.0 * Along(k, count);
        const double r = 1.0 + noise.Next(1e-4);
        const double u = 100.0 + r * std::cos(a);
        const double v = -50.0 + r * std::sin(a);
        points.push_back(zx ? Vec3{u, 25.0, v} : Vec3{u, v, 25.0});
    }
    return points;
}

void Append(std::vector<double>& out, const Vec3& v)
{
    out.insert(out.end(), {v.x, v.y, v.z});
}

std::vector<double> Circle(int count, double arcDegrees, bool zx)
{
    CircleFitResult fit;
    EXPECT_EQ(FitCirclePoints(CirclePoints(count, arcDegrees, zx), fit), FitStatus::Fitted);
    std::vector<double> out;
    Append(out, fit.centre);
    out.insert(out.end(), {fit.radius, static_cast<double>(fit.passes)});
    return out;
}

std::vector<double> Cylinder(int count)
{
    CylinderFitResult fit;
    EXPECT_EQ(FitCylinderPoints(CylinderPoints(count), fit), FitStatus::Fitted);
    std::vector<double> out{fit.diameter};
    Append(out, fit.axisPoint);
    Append(out, fit.direction);
    out.insert(out.end(), {fit.length, fit.formError, static_cast<double>(fit.passes)});
    return out;
}

std::vector<double> Cone(int count)
{
    ConeFitResult fit;
    EXPECT_EQ(FitConePoints(ConePoints(count), fit), FitStatus::Fitted);
    std::vector<double> out{fit.includedAngle};
    Append(out, fit.apex);
    Append(out, fit.direction);
    Append(out, fit.lowest);
    Append(out, fit.highest);
    out.insert(out.end(), {fit.length, fit.formError, static_cast<double>(fit.passes)});
    return out;
}

std::vector<double> Plane(int count)
{
    PlaneFitResult fit;
    EXPECT_EQ(FitPlanePoints(PlanePoints(count), fit), FitStatus::Fitted);
    std::vector<double> out;
    Append(out, fit.normal);
    Append(out, fit.point);
    Append(out, fit.centroid);
    out.insert(out.end(), {fit.sumSquares, fit.lowest, fit.highest});
    return out;
}

} // namespace

TEST(FitRecordedAnswersTest, EveryFitGivesItsRecordedAnswer)
{
    struct Case {
        const char* name;
        std::function<std::vector<double>()> fit;
        std::vector<double> recorded;
    };
    const Case cases[] = {
        {"circle of 2001 points",
         [] { return Circle(2001, 360.0, false); },
         {99.999998256427816, -50.00000023673627, 0, 1.0000011380022644, 2}},
        {"30 degree arc of 11 points",
         [] { return Circle(11, 30.0, true); },
         {100.00088152756869, 0, -49.999639091537041, 0.99908003942157786, 3}},
        // The cylinder and cone as Gauss-Newton in the axis frame gives them.
        {"cylinder of 2001 points",
         [] { return Cylinder(2001); },
         {1.0000022860994768, 99.319518013156326, -50.973546066229062, 27.199807327909372, -0.27219363010090758,
          -0.38941999094542851, 0.87992198426028245, 5.0000006427547694, 0.00020881239683079311, 3}},
        {"cylinder of 6 points",
         [] { return Cylinder(6); },
         {1.0152441413384514, 99.312947166126648, -50.975503989192219, 27.196903217130554, -0.27189706288807669,
          -0.39007278698622122, 0.87972450690295045, 4.9999514671784304, 1.8813616932344956e-05, 3}},
        {"cone of 1998 points",
         [] { return Cone(1998); },
         {0.92729594451496788, 100.00000577292079, -49.99999159051977, 25.000005032025975, -0.27219504473085537,
          -0.38942173829063553, 0.87992077334875307, 99.727811199926791, -50.389412653909837, 25.879924280398154,
          99.183421958377323, -51.168254917407097, 27.639763086062697, 1.999996884909359, 0.00018651724106002768, 3}},
        {"cone of 7 points",
         [] { return Cone(7); },
         {0.92266194337540597, 99.997048881691995, -49.994569944309873, 24.984312725316908, -0.27016152402965582,
          -0.38904935913145267, 0.88071184112249778, 99.722506653182066, -50.389927789731956, 25.879305424241409,
          99.181629892099693, -51.168823889108026, 27.642534180757234, 2.0020495628496722, 1.0098021078583195e-05, 3}},
        {"plane of 1001 points",
         [] { return Plane(1001); },
         {-0.27219300198407848, -0.38941957090581486, 0.87992236445406169, -3.8786792340161731, -5.5491272442052839,
          12.538664027644673, 99.97044929523193, -49.553407499207225, 25.18850515287895, 3.3896819511653093e-06,
          -0.00010702567642839611, 0.0001012098131605299}},
        {"plane of 3 points",
         [] { return Plane(3); },
         {-0.27212265160747923, -0.38958129841594663, 0.87987253304479252, -3.8814309660108721, -5.5568064860382869,
          12.550092672287548, 101.75923216077429, -49.154104633984865, 25.918535152273748, 1.4608178628177184e-30,
          -1.124100812432971e-15, 4.4408920985006262e-16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> answer = c.fit();
        testsupport::ExpectRecordedAnswer(answer, c.recorded, kRecorded);
    }
}

// The answers the constrained solver (7 and 8 unknowns under two constraints) gave before
// the cylinder and cone moved to the axis frame, passes left out: the same least-squares
// surfaces, to 1e-9 on the large sets. On the 6 and 7 points its stop rule (a relative step
// below 1e-6) left it up to 3e-9 short of the minimum, which one more of its passes reaches.
TEST(FitRecordedAnswersTest, CylinderAndConeKeepTheConstrainedSolversAnswers)
{
    struct Case {
        const char* name;
        std::function<std::vector<double>()> fit;
        std::vector<double> recorded;
        double limit;
    };
    const Case cases[] = {
        {"cylinder of 2001 points",
         [] { return Cylinder(2001); },
         {1.0000022860994777, 99.319518013156326, -50.973546066229055, 27.199807327909358, -0.27219363010090758,
          -0.38941999094542856, 0.87992198426028245, 5.0000006427547685, 0.00020881239683517849},
         1e-9},
        {"cylinder of 6 points",
         [] { return Cylinder(6); },
         {1.0152441398253156, 99.312947166777604, -50.97550398897863, 27.196903217426453, -0.27189706291183097,
          -0.39007278693510461, 0.87972450691827397, 4.9999514671823455, 1.8813616861512727e-05},
         3e-9},
        {"cone of 1998 points",
         [] { return Cone(1998); },
         {0.92729594451496766, 100.00000577292079, -49.99999159051977, 25.000005032025975, -0.27219504473085543,
          -0.38942173829063553, 0.87992077334875307, 99.727811199926791, -50.389412653909837, 25.879924280398157,
          99.183421958377323, -51.168254917407097, 27.639763086062697, 1.9999968849093588, 0.00018651724106102073},
         1e-9},
        {"cone of 7 points",
         [] { return Cone(7); },
         {0.92266194246263067, 99.997048881214894, -49.994569943513163, 24.984312722484081, -0.27016152364007778,
          -0.38904935900798132, 0.88071184129654501, 99.722506652320092, -50.38992778993412, 25.879305424130692,
          99.181629891899036, -51.168823889233835, 27.64253418138172, 2.0020495632888045, 1.0098015768444668e-05},
         3e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> answer = c.fit();
        answer.pop_back(); // the passes
        testsupport::ExpectRecordedAnswer(answer, c.recorded, c.limit);
    }
}
