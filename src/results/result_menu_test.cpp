// The results window's feature menu flags: every kind offers what it offered when the
// menu switched on the kind, for records made every way, one pick or several.
#include "results/result_menu.h"

#include "model/creation_code.h"
#include "model/direction_codes.h"
#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/step_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The flags as the menu worked them out by switching on the kind.
ResultMenuFlags OldResultMenuFlags(const ent_tp& f, int pickCount, bool dcc)
{
    ResultMenuFlags m;
    // IsGeometricKind only gives the starting value. The switch then raises it for kinds such as
    // Angle and Distance and for some program steps, and PlanarProfileStep clears it, so the
    // assignment has to come before the switch.
    m.characteristics = IsGeometricKind(f.m_kind);
    switch (f.m_kind) {
    case Kind::Point:
        m.closesProfiler = true;
        // The creation code is tested before the plane code, so a vector point gets the profile
        // entry and neither the recall nor the direction entry, even when its plane code is an
        // axis approach.
        if (CreationOf(f) == CreationCode::kVectorPoint) {
            m.editVpProfile = true;
        } else if (IsAxisApproach(f.m_planeCode)) {
            m.recallAs3dPoint = true;
            m.pointDirection = f.CanDelete() && f.IsMeasured();
        }
        break;
    case Kind::Line:
        m.closesProfiler = true;
        m.changeHits = true;
        if (f.m_subtype == subtype::kScannedPolyline) {
            m.convertToFeature = true;
            m.buildVectors = true;
            m.convertToPlane = f.m_stepParameter == 585;
        } else {
            m.switchPierceAxis = true;
        }
        break;
    case Kind::Circle:
        m.closesProfiler = true;
        // The circle path flag is provisional here: the step after the switch ands it with dcc, so
        // a circle without dcc ends with it false.
        m.editCirclePath = m.buildVectors = m.changeHits = m.diameterArcSwitches = true;
        break;
    case Kind::Plane:
        m.changeHits = m.buildVectors = true;
        break;
    case Kind::Cylinder: case Kind::Cone: case Kind::Sphere:
        m.closesProfiler = true;
        m.changeHits = m.diameterArcSwitches = true;
        break;
    case Kind::Angle: case Kind::Distance: case Kind::StylusChange: case Kind::Intersect4:
        m.closesProfiler = true;
        m.characteristics = m.lengthSwitch = true;
        break;
    case Kind::PointCloud:
        m.buildVectors = true;
        break;
    case Kind::PlanarProfileStep:
        m.profilerMenu = true;
        m.characteristics = false;
        break;
    case Kind::CadTransformStep:
        m.viewDataAttribute = true;
        break;
    case Kind::ProgramStep: {
        m.closesProfiler = true;
        const StepInfo* step = FindStep(f.m_geometry.step.subId);
        // A sub-id that has no row in the step table gives a null step. It is read as kNone, so
        // such a step adds nothing beyond closing the profiler.
        switch (step ? step->menu : StepMenu::kNone) {
        case StepMenu::kCharacteristics: m.characteristics = true; break;
        case StepMenu::kPrintException: m.characteristics = m.printException = true; break;
        case StepMenu::kCadStepView: m.cadStepView = true; break;
        case StepMenu::kNone: break;
        }
        break;
    }
    default:
        break;
    }
    // This runs after the switch because it depends on the creation code alone, whatever the kind.
    m.editFitFeature = CreationOf(f) == CreationCode::kFitted;
    m.editCirclePath = m.editCirclePath && dcc;
    // Several picks take away the entries cleared here and leave the rest. A scanned polyline with
    // step parameter 585 and two picks loses convertToFeature and convertToPlane but keeps
    // changeHits and buildVectors.
    if (pickCount > 1) {
        m.recallAs3dPoint = m.pointDirection = m.diameterArcSwitches = m.switchPierceAxis = false;
        m.editFitFeature = m.convertToPlane = m.convertToFeature = m.lengthSwitch = false;
    }
    return m;
}

// The checks are EXPECT and not ASSERT, so one run reports each flag that differs for a record
// instead of stopping at the first. A new member of ResultMenuFlags has to be added here as well,
// or a difference in it goes unnoticed.
void ExpectSameFlags(const ResultMenuFlags& got, const ResultMenuFlags& want)
{
    EXPECT_EQ(got.characteristics, want.characteristics);
    EXPECT_EQ(got.closesProfiler, want.closesProfiler);
    EXPECT_EQ(got.editVpProfile, want.editVpProfile);
    EXPECT_EQ(got.recallAs3dPoint, want.recallAs3dPoint);
    EXPECT_EQ(got.pointDirection, want.pointDirection);
    EXPECT_EQ(got.changeHits, want.changeHits);
    EXPECT_EQ(got.convertToFeature, want.convertToFeature);
    EXPECT_EQ(got.buildVectors, want.buildVectors);
    EXPECT_EQ(got.convertToPlane, want.convertToPlane);
    EXPECT_EQ(got.switchPierceAxis, want.switchPierceAxis);
    EXPECT_EQ(got.editCirclePath, want.editCirclePath);
    EXPECT_EQ(got.diameterArcSwitches, want.diameterArcSwitches);
    EXPECT_EQ(got.lengthSwitch, want.lengthSwitch);
    EXPECT_EQ(got.profilerMenu, want.profilerMenu);
    EXPECT_EQ(got.viewDataAttribute, want.viewDataAttribute);
    EXPECT_EQ(got.printException, want.printException);
    EXPECT_EQ(got.cadStepView, want.cadStepView);
    EXPECT_EQ(got.editFitFeature, want.editFitFeature);
}

} // namespace

// Compares ComputeResultMenuFlags with the switch above over the full product of the lists: 19
// kinds x 6 creation codes x 6 plane codes x 2 subtypes x 2 step parameters x 2 pick counts x 2
// dcc values, 10944 records. Program steps are left to the next test because their flags depend on
// the sub-id.
TEST(ResultMenuFlagsTest, EveryKindOffersWhatItsSwitchOffered)
{
    const std::int16_t kinds[] = {
        Kind::Point, Kind::Line, Kind::Circle, Kind::Plane, Kind::Cylinder, Kind::Cone, Kind::Sphere,
        Kind::Angle, Kind::Distance, Kind::PointCloud, Kind::ThreadLocation, Kind::PlanarProfileStep,
        Kind::CircleProfileStep, Kind::CadTransformStep, Kind::StylusChange, Kind::Intersect4,
        Kind::PcsState, Kind::Version, 3};
    const char creations[] = {'M', 'C', 'F', 'R', 'E', 'P'};
    const char planeCodes[] = {0, '2', '5', '8', 'A', 'D'};
    const int subtypes[] = {0, subtype::kScannedPolyline};
    const int scans[] = {0, 585};
    for (std::int16_t kind : kinds)
        for (char creation : creations)
            for (char plane : planeCodes)
                for (int sub : subtypes)
                    for (int scan : scans)
                        for (int picks : {1, 2})
                            for (bool dcc : {false, true}) {
                                // A new record for each combination keeps values set for one from
                                // reaching the next.
                                auto f = std::make_unique<ent_tp>();
                                f->m_kind = kind;
                                f->m_creationCode = creation;
                                f->m_planeCode = plane;
                                f->m_subtype = sub;
                                f->m_stepParameter = scan;
                                // The trace names the combination in a failure message. The plane
                                // code is printed as a number because its value 0 has no visible
                                // character.
                                SCOPED_TRACE(::testing::Message()
                                             << "kind " << kind << " creation " << creation << " plane "
                                             << int(plane) << " subtype " << sub << " scan " << scan << " picks "
                                             << picks << " dcc " << dcc);
                                ExpectSameFlags(ComputeResultMenuFlags(*f, picks, dcc),
                                                OldResultMenuFlags(*f, picks, dcc));
                            }
}

// Runs each step of the table, plus three fixed sub-ids, through both computations with one pick
// and with two.
TEST(ResultMenuFlagsTest, ProgramStepsOfferWhatTheirStepSays)
{
    std::vector<int> subIds = {0, -1, 32767};
    for (const StepInfo& step : StepTable())
        subIds.push_back(ToInt(step.id));
    int printException = 0, cadStepView = 0;
    for (int subId : subIds)
        for (int picks : {1, 2}) {
            auto f = std::make_unique<ent_tp>();
            f->m_kind = Kind::ProgramStep;
            f->m_creationCode = 'M';
            // The sub-id is stored in 16 bits, and 32767 is the largest value that survives this
            // cast unchanged.
            f->m_geometry.step.subId = static_cast<std::int16_t>(subId);
            SCOPED_TRACE(::testing::Message() << "sub-id " << subId << " picks " << picks);
            const ResultMenuFlags got = ComputeResultMenuFlags(*f, picks, true);
            ExpectSameFlags(got, OldResultMenuFlags(*f, picks, true));
            printException += got.printException ? 1 : 0;
            cadStepView += got.cadStepView ? 1 : 0;
        }
    // The comparison alone would also pass if both sides left a flag false throughout, so the
    // counters require each of these two flags to have been seen at least once.
    EXPECT_GT(printException, 0); // the steps cover every menu
    EXPECT_GT(cadStepView, 0);
}
