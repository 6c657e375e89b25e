// The working plane of the measuring context: who sets it, and that a new feature takes the
// approach and the plane back together while the other codes stay.
#include "model/services/measuring_context.h"

#include <gtest/gtest.h>

#include <functional>

TEST(MeasuringContextTest, TheWorkingPlaneIsWhatTheLastChangeMadeIt)
{
    struct Case {
        const char* name;
        std::function<void(MeasuringContext&)> change;
        char plane;
    };
    const Case cases[] = {
        {"a fresh context has none", [](MeasuringContext&) {}, 0},
        {"the number pad's plane", [](MeasuringContext& m) { m.SetWorkingPlane('6'); }, '6'},
        {"a base plane", [](MeasuringContext& m) { m.SetWorkingPlane('B'); }, 'B'},
        {"a fit's plane over a chosen one",
         [](MeasuringContext& m) {
             m.SetWorkingPlane('5');
             m.TakeFittedPlane(PlaneCode::ZX);
         },
         '4'},
        {"cleared for the next feature",
         [](MeasuringContext& m) {
             m.TakeFittedPlane(PlaneCode::YZ);
             m.ClearPlane();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringContext measuring;
        c.change(measuring);
        EXPECT_EQ(measuring.Plane(), c.plane);
    }
}

TEST(MeasuringContextTest, ANewFeatureIsApproachedInSpaceWithNoPlane)
{
    MeasuringContext measuring;
    measuring.SetApproach('4');
    measuring.SetSecondApproach('6');
    measuring.ChooseLineAxis('8');
    measuring.SetWorkingPlane('2');
    measuring.BeginNewFeature();
    EXPECT_EQ(measuring.Approach(), ToChar(ApproachCode::Spatial));
    EXPECT_EQ(measuring.Plane(), 0);
    // The second line's approach and the line axis are not the new feature's to change.
    EXPECT_EQ(measuring.SecondApproach(), '6');
    EXPECT_EQ(measuring.LineAxis(), '8');
}
