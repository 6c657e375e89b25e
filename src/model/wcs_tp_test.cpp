// The rotary work coordinate system: archive bytes, profile section, and the turn
// checked against Rodrigues' rotation formula computed here.
#include "model/wcs_tp.h"

#include "model/globals.h"
#include "platform/archive.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each test fresh globals and a profile folder of its own. The cache is reset after each
// change of folder so that values read under one folder are not served for another.
class wcs_tpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        SetProfileFolder(testsupport::MakeTempDir("wcs"));
        ResetProfileCache();
    }
    void TearDown() override
    {
        SetProfileFolder("");
        ResetProfileCache();
        ResetProgramGlobals();
    }
};

// The default system: identity rows (1.0 is 00 .. 00 F0 3F), zero origin, then
// active 0, PCS index 0, axis 0.
Bytes DefaultBytes()
{
    const Bytes one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    Bytes b;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == j)
                b.insert(b.end(), one.begin(), one.end());
            else
                b.insert(b.end(), 8, 0);
        }
    // Three origin doubles, then three 32-bit integers: 72 + 24 + 12 = 108 bytes in all.
    b.insert(b.end(), 24, 0);
    b.insert(b.end(), 12, 0);
    return b;
}

TEST_F(wcs_tpTest, DefaultArchivesAs108Bytes)
{
    wcs_tp w;
    CArchive ar;
    w.Serialize(ar);
    const Bytes expected = DefaultBytes();
    ASSERT_EQ(expected.size(), 108u);
    EXPECT_EQ(ar.Buffer(), expected);
}

TEST_F(wcs_tpTest, RoundTripsAndSkipsTheAngleOffset)
{
    wcs_tp w;
    w.m_rows[2][0] = 0.25;
    w.m_origin[1] = -3.5;
    // Not archived, so the object read back must show the constructor's 0 and not 12.
    w.m_angleOffset = 12;
    w.m_active = 1;
    w.m_pcsIndex = 7;
    w.m_axis = 2;
    CArchive out;
    out.WriteObject(&w);
    // The class record: new-class tag FFFF, schema 1, name length 6, then the name, with numbers
    // low byte first. The object's body follows directly, with no tag of its own.
    Bytes expected = {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'w', 'c', 's', '_', 't', 'p'};
    const std::size_t bodyStart = expected.size();
    ASSERT_EQ(out.Buffer().size(), bodyStart + 108);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.Buffer().begin()));
    // The last twelve bytes: active 1, PCS index 7, axis 2.
    const Bytes tail(out.Buffer().end() - 12, out.Buffer().end());
    EXPECT_EQ(tail, (Bytes{1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0}));

    CArchive in(out.Buffer());
    std::unique_ptr<wcs_tp> read(ReadObjectAs<wcs_tp>(in));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_rows[2][0], 0.25);
    EXPECT_EQ(read->m_origin[1], -3.5);
    EXPECT_EQ(read->m_angleOffset, 0.0);
    EXPECT_EQ(read->m_pcsIndex, 7);
    EXPECT_EQ(read->m_axis, 2);
}

TEST_F(wcs_tpTest, EveryTruncationRaisesEndOfFile)
{
    const Bytes full = DefaultBytes();
    // Stops at 107 bytes, since 108 make a whole record. The fields have fixed sizes and no count,
    // so any shorter input runs out at some field.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        wcs_tp w;
        EXPECT_THROW(w.Serialize(in), CArchiveException);
    }
}

TEST_F(wcs_tpTest, InactiveSystemCopiesThePoint)
{
    wcs_tp w;
    // -725 is more than two full turns backwards; the angle must not matter while m_active is 0.
    for (double angle : {0.0, 90.0, -725.0}) {
        SCOPED_TRACE(angle);
        double x, y, z;
        EXPECT_EQ(w.RotatePoint(1, 2, 3, angle, x, y, z), 0);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(z, 3);
    }
}

TEST_F(wcs_tpTest, QuarterTurnsAboutTheMachineAxes)
{
    struct Case { const char* name; int axis; double in[3]; double out[3]; };
    // Right-handed quarter turns: X goes to Y about Z, Y to Z about X, and Z to X about Y. The X
    // axis has no part in the YZ plane, so it takes the path that skips the division by l.
    const Case cases[] = {
        {"about Z", 2, {1, 0, 0}, {0, 1, 0}},
        {"about X, where Rx is the identity", 0, {0, 1, 0}, {0, 0, 1}},
        {"about Y", 1, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wcs_tp w;
        w.m_active = 1;
        w.m_axis = c.axis;
        double x, y, z;
        EXPECT_EQ(w.RotatePoint(c.in[0], c.in[1], c.in[2], 90, x, y, z), 1);
        // The cosine of 90 degrees comes out near 6e-17 in doubles and not as 0, hence a
        // tolerance.
        EXPECT_NEAR(x, c.out[0], 1e-15);
        EXPECT_NEAR(y, c.out[1], 1e-15);
        EXPECT_NEAR(z, c.out[2], 1e-15);
    }
}

// p turned by angle (radians) about the line through o along the unit vector k.
void Rodrigues(const double p[3], const double o[3], const double k[3], double angle, double out[3])
{
    // The line passes through o and not through zero, so the formula works on the offset from o,
    // and o is added back at the end.
    const double v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double c = std::cos(angle), s = std::sin(angle);
    // The length of v along the axis, which the turn leaves unchanged.
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    // With k along Z, v along X and a quarter turn, only the cross term is left and gives Y: the
    // same sense of rotation as RotatePoint.
    for (int i = 0; i < 3; ++i)
        out[i] = o[i] + v[i] * c + cross[i] * s + k[i] * kv * (1 - c);
}

TEST_F(wcs_tpTest, ObliqueAxisThroughAnOffsetOriginMatchesRodrigues)
{
    wcs_tp w;
    w.m_active = 1;
    w.m_axis = 1;
    // A row of length 3 that is not unit: the turn uses its direction.
    w.m_rows[1][0] = 1;
    w.m_rows[1][1] = 2;
    w.m_rows[1][2] = -2;
    w.m_origin[0] = 4;
    w.m_origin[1] = -1;
    w.m_origin[2] = 2.5;
    // The row (1, 2, -2) divided by its length, sqrt(1 + 4 + 4) = 3.
    const double k[3] = {1.0 / 3, 2.0 / 3, -2.0 / 3};
    // The last point is the origin itself, which lies on the axis and must stay where it is.
    const double points[][3] = {{0, 0, 0}, {10, -3, 7}, {4, -1, 2.5}};
    // A plain angle, a negative one, and one past a full turn: 400 must land where 40 does.
    for (double degrees : {33.0, -120.0, 400.0}) {
        for (const auto& p : points) {
            SCOPED_TRACE(degrees);
            double expected[3];
            // The same degree factor as in RotatePoint, so that the conversion adds no difference
            // of its own.
            Rodrigues(p, w.m_origin, k, degrees * 0.01745329251994329, expected);
            double x, y, z;
            ASSERT_EQ(w.RotatePoint(p[0], p[1], p[2], degrees, x, y, z), 1);
            // Coordinates are about 10 inches: a few units in the last place of that.
            EXPECT_NEAR(x, expected[0], 1e-13);
            EXPECT_NEAR(y, expected[1], 1e-13);
            EXPECT_NEAR(z, expected[2], 1e-13);
        }
    }
}

TEST_F(wcs_tpTest, ZeroLengthOrUnknownAxisCopiesThePoint)
{
    wcs_tp w;
    w.m_active = 1;
    w.m_axis = 2;
    // Clears the one nonzero element of the Z row, so its length is 0. As m_active is set, the
    // returned 0 must come from the axis checks.
    w.m_rows[2][2] = 0;
    double x, y, z;
    EXPECT_EQ(w.RotatePoint(1, 2, 3, 45, x, y, z), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 3);
    // Past the three rows, so it must be refused before a row is read.
    w.m_axis = 7;
    EXPECT_EQ(w.RotatePoint(1, 2, 3, 45, x, y, z), 0);
    EXPECT_EQ(y, 2);
}

TEST_F(wcs_tpTest, LoadFromEmptyProfileGivesTheDefaultsActive)
{
    wcs_tp w;
    // Values unlike the defaults, so that the checks below prove the load wrote them and not the
    // constructor.
    w.m_rows[0][0] = 5;
    w.m_origin[2] = 9;
    w.m_angleOffset = 3;
    w.m_axis = 2;
    w.LoadFromProfile();
    EXPECT_EQ(w.m_rows[0][0], 1);
    EXPECT_EQ(w.m_rows[1][1], 1);
    EXPECT_EQ(w.m_rows[0][1], 0);
    EXPECT_EQ(w.m_origin[2], 0);
    EXPECT_EQ(w.m_angleOffset, 0);
    EXPECT_EQ(w.m_axis, 0);
    EXPECT_EQ(w.m_pcsIndex, -1);
    EXPECT_TRUE(w.IsActive());
}

TEST_F(wcs_tpTest, SaveFromPcsWritesTheSectionThatLoadReads)
{
    // Filled through this reference, the entry is what SaveFromPcs finds at index 6.
    view_tp& e = Pcs().Build(6);
    // The first row has length 2 so that the scaling shows: (0, 2, 0) becomes (0, 1, 0).
    const double rows[3][3] = {{0, 2, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e.m_axes[i][j] = rows[i][j];
    e.m_origin[0] = 1.5;
    e.m_origin[1] = -2;
    e.m_origin[2] = 0.125;

    wcs_tp w;
    w.m_angleOffset = 7.25;
    // 99 goes to the argument that is not used and must leave no trace.
    w.SaveFromPcs(6, 99, 2);
    EXPECT_TRUE(w.IsActive());
    EXPECT_EQ(w.m_pcsIndex, 6);
    EXPECT_EQ(w.m_axis, 2);
    EXPECT_EQ(w.m_rows[0][1], 1); // the first row made unit length
    EXPECT_EQ(w.m_rows[1][0], -1);

    EXPECT_EQ(GetProfileString("WCS", "Rot. Origin X"), "1.5000000000");
    EXPECT_EQ(GetProfileString("WCS", "Rot. Vector XY"), "1.0000000000");
    EXPECT_EQ(GetProfileString("WCS", "Angle Offset"), "7.2500000000");
    EXPECT_EQ(GetProfileInt("WCS", "Rot. Axis", -1), 2);

    wcs_tp loaded;
    loaded.LoadFromProfile();
    // The table index is not written to the profile, so 6 cannot come back.
    EXPECT_EQ(loaded.m_pcsIndex, -1);
    EXPECT_EQ(loaded.m_axis, 2);
    EXPECT_EQ(loaded.m_angleOffset, 7.25);
    // Exact comparison holds because these values survive the ten-decimal text without rounding.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.m_origin[i], w.m_origin[i]);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(loaded.m_rows[i][j], w.m_rows[i][j]);
    }
}

TEST_F(wcs_tpTest, DamagedAxisEntryReadsAsX)
{
    ASSERT_TRUE(WriteProfileInt("WCS", "Rot. Axis", 5));
    // Not unit length: loading replaces the bad axis but takes the row as written, without scaling
    // it.
    ASSERT_TRUE(WriteProfileString("WCS", "Rot. Vector XX", "0.5"));
    wcs_tp w;
    w.LoadFromProfile();
    EXPECT_EQ(w.m_axis, 0);
    EXPECT_EQ(w.m_rows[0][0], 0.5);
}

TEST_F(wcs_tpTest, ProgramSystemStartsInactiveAndResets)
{
    EXPECT_FALSE(Pcs().Rotary().IsActive());
    // Moves the program's system away from its defaults first, so that the reset has something to
    // undo.
    wcs_tp moved;
    moved.m_active = 1;
    moved.m_origin[0] = 3;
    Pcs().UseRotary(moved);
    ResetProgramGlobals();
    EXPECT_FALSE(Pcs().Rotary().IsActive());
    EXPECT_EQ(Pcs().Rotary().m_origin[0], 0);
    EXPECT_EQ(Pcs().Rotary().m_rows[2][2], 1);
}

} // namespace
