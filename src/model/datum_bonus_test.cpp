/*
 * Builds circles with a size tolerance, asks for their datum bonus and compares the entry with
 * values worked out by hand. One table covers the four size codes and the refusals; a circle
 * without a tolerance list follows it.
 */
#include "model/datum_bonus.h"

#include "model/ent_tp.h"
#include "model/tol_tp.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

namespace {

// A circle of plane code, size code and radius with the size tolerance nominal +plus/minus.
ent_tp Circle(char plane, char sizeCode, double radius, double nominal, double plus, double minus)
{
    ent_tp c;
    c.m_kind = Kind::Circle;
    c.m_planeCode = plane;
    c.m_geometry.circle.sizeMode = sizeCode;
    c.m_geometry.circle.radius = radius;
    c.m_tolList = new CObList;
    auto* r = new tol_tp;
    r->m_letter = 'R';
    r->m_flag = 1;
    r->m_value = nominal;
    r->m_plus = plus;
    // Signed, so a symmetric tolerance is passed as limit and -limit.
    r->m_minus = minus;
    c.m_tolList->AddTail(r);
    return c;
}

} // namespace

// Worked by hand: a bore 1.000 +0.010/-0.010 measured 1.004 departs 0.014 from its MMC
// (0.990); a shaft of the same tolerance measured 1.004 departs 0.006 from its MMC (1.010).
TEST(RecordDatumBonusTest, DepartureFromMaximumMaterial)
{
    struct Case {
        const char* name;
        char plane, size;
        double radius, nominal;
        bool x, y, z;
        bool recorded;
        double bonus;
    };
    // Radius forms work on half the size: for IR the lower limit is 0.5 - 0.005 = 0.495, and 2 *
    // (0.502 - 0.495) = 0.014, the same as for the diameter. A bore exactly on its limit is still
    // recorded, with 0, while 2 * 0.51 = 1.02 exceeds 1.01 and is refused.
    const Case cases[] = {
        {"bore ID", '2', '2', 0.502, 1.0, true, true, false, true, 0.014},
        {"bore as radius IR, doubled", '2', '4', 0.502, 0.5, true, true, false, true, 2 * 0.007},
        {"shaft OD", '2', '6', 0.502, 1.0, true, true, false, true, 0.006},
        {"shaft as radius OR, doubled", '2', '8', 0.502, 0.5, true, true, false, true, 2 * 0.003},
        {"bore at its MMC gives none", '2', '2', 0.495, 1.0, true, true, false, true, 0.0},
        {"ZX bore with Z and X set", '4', '2', 0.502, 1.0, true, false, true, true, 0.014},
        {"XY bore with only X set", '2', '2', 0.502, 1.0, true, false, true, false, 0.0},
        {"size above its limits", '2', '2', 0.51, 1.0, true, true, false, false, 0.0},
        {"3-D circle", '5', '2', 0.502, 1.0, true, true, true, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double limit = c.size == '4' || c.size == '8' ? 0.005 : 0.010;
        const ent_tp circle = Circle(c.plane, c.size, c.radius, c.nominal, limit, -limit);
        view_tp entry;
        // A value that no case produces, so an entry that was written to by mistake shows up.
        entry.m_datumValues[2] = -7.0;
        EXPECT_EQ(RecordDatumBonus(entry, circle, c.x, c.y, c.z), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(entry.m_datumPlaneCode, c.plane);
            EXPECT_NEAR(entry.m_datumValues[2], c.bonus, 1e-12);
        } else {
            EXPECT_EQ(entry.m_datumPlaneCode, 0);
            EXPECT_EQ(entry.m_datumValues[2], -7.0) << "left as it was";
        }
    }
    // Its plane and axes would pass, so only the lack of a size tolerance can cause the refusal.
    ent_tp bare;
    bare.m_kind = Kind::Circle;
    bare.m_planeCode = '2';
    bare.m_geometry.circle.sizeMode = '2';
    view_tp entry;
    EXPECT_FALSE(RecordDatumBonus(entry, bare, true, true, true)) << "no size tolerance, no bonus";
}
