// Scan planes re-fitted from their own hits.
#include "geometry/fit/scan_plane_fit.h"

#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

namespace {

// A plane feature whose hits lie at heights 0, 0, 0, 0 and 0.01 (the last in the middle).
void AddHits(ent_tp& feature)
{
    feature.m_hitList = new CObList;
    const double points[5][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 0.01}};
    for (const auto& p : points) {
        auto* hit = new hit_tp;
        std::copy(p, p + 3, hit->m_position);
        feature.m_hitList->AddTail(hit);
    }
}

} // namespace

TEST(FitScanPlaneTest, MovesBoundaryPlanesToTheHighestOrLowestHit)
{
    ResetProgramGlobals();
    struct Case {
        const char* name;
        int subtype;
        char creation;
        double expectedZ;
        bool fittedNormal;
    };
    // The fitted plane lies at z = 0.002 (the mean height); the stored point of a measured
    // feature starts at z = 0.5 and moves by the offset only.
    const Case cases[] = {
        {"upper boundary, fitted through features", subtype::kUpperBoundaryPlane, 'F', 0.01, true},
        {"lower boundary, fitted through features", subtype::kLowerBoundaryPlane, 'F', 0.0, true},
        {"convert to plane, fitted through features", subtype::kConvertToPlane, 'F', 0.002, true},
        {"upper boundary, measured", subtype::kUpperBoundaryPlane, 'M', 0.5 + 0.008, false},
        {"lower boundary, measured", subtype::kLowerBoundaryPlane, 'M', 0.5 - 0.002, false},
        // A scanned polyline made a plane: the line's geometry is no plane to keep.
        {"convert to plane, a measured polyline", subtype::kConvertToPlane, 'M', 0.002, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp feature;
        feature.m_kind = 8;
        feature.m_subtype = c.subtype;
        feature.m_creationCode = c.creation;
        feature.m_pcsNumber = 0;
        feature.m_geometry.plane.point[2] = 0.5;
        feature.m_geometry.plane.normal[0] = 1.0; // kept unless fitted through features
        AddHits(feature);
        ASSERT_EQ(FitScanPlane(feature), FitStatus::Fitted);
        EXPECT_NEAR(feature.m_geometry.plane.point[2], c.expectedZ, 1e-15);
        EXPECT_NEAR(feature.m_location[2], c.expectedZ, 1e-15);
        EXPECT_EQ(feature.m_geometry.plane.normal[0], c.fittedNormal ? 0.0 : 1.0);
        if (c.fittedNormal) {
            EXPECT_NEAR(feature.m_geometry.plane.normal[2], 1.0, 1e-12);
        }
    }
}

TEST(FitScanPlaneTest, OtherSubtypesAreDoneAndMissingHitsFail)
{
    ent_tp other;
    other.m_subtype = 0;
    other.m_geometry.plane.point[2] = 3.0;
    EXPECT_EQ(FitScanPlane(other), FitStatus::Fitted);
    EXPECT_EQ(other.m_geometry.plane.point[2], 3.0);
    ent_tp noHits;
    noHits.m_subtype = subtype::kConvertToPlane;
    EXPECT_EQ(FitScanPlane(noHits), FitStatus::TooFewPoints);
}
