/*
 * Checks the alignment geometry on plain vectors first, then the Orient, Align and Origin commands
 * on an imported block. The command tests share a fixture that imports the block through a
 * scripted file dialog and sets PCS 1 to a turned, tilted and shifted frame. Picks and dialog
 * answers are queued before a command, since it takes them while it runs. The model moves from one
 * command to the next, so a face is looked up again by its normal just before it is picked.
 * Results are read back from the model's geometry and from the feature list.
 */
#include "cad/cad_alignment.h"

#include "cad/cad_align_selector.h"
#include "cad/cad_commands.h"
#include "cad/cad_entities.h"
#include "cad/cad_test_support.h"
#include "kernel/topology_solver.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Turns v right-handed about the axis, angle in radians: the placement's three axes are the images
// of X, Y and Z, and v weights their sum. For example (0, 0, 1) turned 50 degrees about X becomes
// (0, -0.766, 0.643).
IwVector3d Turned(const IwVector3d& v, const IwVector3d& axis, double angle)
{
    IwAxis2Placement p;
    EXPECT_EQ(p.RotateAboutAxis(angle, axis), IW_SUCCESS);
    return p.GetXAxis() * v.x + p.GetYAxis() * v.y + p.GetZAxis() * v.z;
}

// Distance from the point to the nearest point of the model.
double DistanceToModel(const IwBrep& model, const IwVector3d& point)
{
    std::vector<IwSolution> solutions;
    EXPECT_EQ(IwTopologySolver::BrepPointSolve(model, point, IW_SO_MINIMIZE, IW_SR_ALL, 1e-9, 1e20, nullptr, solutions),
              IW_SUCCESS);
    // With no solution the distance reads 1e9, so a check for a small distance fails instead of
    // indexing an empty list.
    return solutions.empty() ? 1e9 : solutions[0].distance;
}

} // namespace

TEST(CadAlignmentMathTest, OrientLevelsTheDatumOntoItsNearestAxis)
{
    struct Case {
        const char* name;
        IwVector3d axis;
        IwVector3d target;
        // A negative value skips the angle check; it marks the cases whose tilt is not one plain
        // turn.
        double turned; ///< the angle between them, degrees
    };
    // The target is the axis nearest to the tilted datum, not the one it started from: 50 degrees
    // about X puts Z at (0, -0.766, 0.643), where Y is the largest, so it goes on to minus Y, 40
    // degrees away. The datum also keeps its sense: near minus X it ends on minus X, not on plus
    // X.
    const Case cases[] = {
        {"square already", {0, 0, 1}, {0, 0, 1}, 0},
        {"3 degrees about X", Turned({0, 0, 1}, {1, 0, 0}, 3 * kDeg), {0, 0, 1}, 3},
        {"50 degrees about X goes to Y", Turned({0, 0, 1}, {1, 0, 0}, 50 * kDeg), {0, -1, 0}, 40},
        {"compound tilt", Turned(Turned({0, 0, 1}, {1, 0, 0}, 7 * kDeg), {0, 1, 0}, -11 * kDeg), {0, 0, 1}, -1},
        {"near minus X", {-0.98, 0.1, 0.17}, {-1, 0, 0}, -1},
        {"near Y", {0.2, 0.95, -0.1}, {0, 1, 0}, -1},
    };
    const CadPcsFrame machine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IwAxis2Placement p = OrientPlacement(c.axis, machine);
        // The direction is made unit length here because {0.2, 0.95, -0.1} is only about 0.976
        // long, and its dot product with the target could not reach 1.
        const IwVector3d u = c.axis * (1.0 / c.axis.Length());
        const IwVector3d moved = p.GetXAxis() * u.x + p.GetYAxis() * u.y + p.GetZAxis() * u.z;
        // For two unit vectors a dot product of 1 means the same direction and the same sense. The
        // tolerance of 1e-12 on the cosine allows about 1.4e-6 radians.
        EXPECT_NEAR(moved.Dot(c.target), 1.0, 1e-12);
        if (c.turned >= 0) {
            // Rounding can lift the dot product slightly above 1, where acos gives NaN, hence the
            // cap.
            const double angle = std::acos(std::min(1.0, u.Dot(c.target))) / kDeg;
            EXPECT_NEAR(angle, c.turned, 1e-9);
        }
    }
}

TEST(CadAlignmentMathTest, AlignOffersOnlyAnglesThatAreNotZero)
{
    double angles[3];
    AlignAngles({0, 1, 0}, CadPcsFrame(), angles);
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[1], 0.0);
    EXPECT_EQ(angles[2], 0.0);
    // Y turned by -20 degrees about Z is (0.342, 0.940, 0), so the third angle is atan2(0.342,
    // 0.940) = 20 degrees, the turn that brings it back to Y. The other two can be compared with 0
    // exactly, because AlignAngles sets angles under 1e-9 radians to 0.
    AlignAngles(Turned({0, 1, 0}, {0, 0, 1}, -20 * kDeg), CadPcsFrame(), angles);
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[1], 0.0);
    EXPECT_NEAR(angles[2], 20 * kDeg, 1e-12);
}

namespace {

// The part on the machine is the model turned by 20 degrees about Z, tilted by 3 about X
// and moved to (10, 5, -2): the PCS that measuring it gives is that frame.
class CadAlignmentCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = testsupport::MakeTempDir("cadalign");
        m_host.dialogs.m_files = {WriteBlockIges(m_folder)};
        m_commands.OnImportIges();
        ASSERT_TRUE(m_commands.GetStore().HasModel());
        // The turn about Z comes first, then the tilt about the machine's X axis; swapped, they
        // would give another frame. The same frame goes into PCS 1, which the commands use, and
        // into m_axes and m_origin, from which OnPart computes the expected points.
        auto rotate = [&](const IwVector3d& v) { return Turned(Turned(v, {0, 0, 1}, 20 * kDeg), {1, 0, 0}, 3 * kDeg); };
        const IwVector3d axes[3] = {rotate({1, 0, 0}), rotate({0, 1, 0}), rotate({0, 0, 1})};
        for (int i = 0; i < 3; ++i) {
            axes[i].CopyTo(Pcs().Build(1).m_axes[i]);
            m_axes[i] = axes[i];
        }
        m_origin = IwVector3d(10, 5, -2);
        m_origin.CopyTo(Pcs().Build(1).m_origin);
        Pcs().Select(1);
    }

    // The plane face whose outward normal lies nearest the direction.
    std::uint32_t PlaneFacing(const IwVector3d& normal) const
    {
        const IwBrep* model = m_commands.GetModel();
        std::uint32_t best = 0;
        // Starting at 0.5 admits faces within 60 degrees of the wanted direction, which leaves
        // room for the turn of about 20 degrees still present when the front face is looked up.
        double bestDot = 0.5;
        for (int i = 0; i < model->GetFaceCount(); ++i) {
            IwCanonicalSurface s;
            if (model->GetFaceCanonical(i, s) == IW_SUCCESS && s.kind == IwSurfaceKind::Plane &&
                s.placement.GetZAxis().Dot(normal) > bestDot) {
                bestDot = s.placement.GetZAxis().Dot(normal);
                best = cadpick::kFaceFirst + static_cast<std::uint32_t>(i);
            }
        }
        EXPECT_NE(best, 0u) << "no plane faces that way";
        return best;
    }

    // Where the part's corner (x, y, z) sits on the machine.
    IwVector3d OnPart(double x, double y, double z) const { return m_origin + m_axes[0] * x + m_axes[1] * y + m_axes[2] * z; }

    std::string m_folder;
    CScriptedDriver m_driver;
    ScriptedCadHost m_host;
    CadCommands m_commands{m_host, m_host.document, m_host.window, m_host.dialogs, m_host.run, m_host.measured,
                           testsupport::MakeTempDir("cadalignbackup")};
    IwVector3d m_axes[3];
    IwVector3d m_origin;
};

} // namespace

TEST_F(CadAlignmentCommandTest, OrientAlignAndOriginRecoverThePartsPlacement)
{
    // Orient on the top face, Align on the front face about Z, Origin on the bottom, left
    // and front faces; the faces are found again after each move.
    m_host.picks = {PlaneFacing({0, 0, 1})};
    // Orient takes out the tilt. Without it the front face's normal would keep a component along
    // PCS Z, and Align would have more than the angle about Z to offer.
    m_commands.OnCommand(cmd::kCadOrient);
    m_host.picks = {PlaneFacing(m_axes[1] * -1.0)};
    // Only the Z axis is offered, and checked.
    m_driver.OnDialog(CCadAlignSelector::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(CCadAlignSelector::kAlignX));
        EXPECT_FALSE(d.IsEnabled(CCadAlignSelector::kAlignY));
        EXPECT_TRUE(d.IsEnabled(CCadAlignSelector::kAlignZ));
        EXPECT_EQ(d.GetCheck(CCadAlignSelector::kAlignZ), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(CCadAlignSelector::kOriginX));
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kCadAlign);
    // A plane offers just the PCS axis nearest to its normal and needs no dialog, so the three
    // faces fix Z, X and Y one after the other.
    m_host.picks = {PlaneFacing(m_axes[2] * -1.0)};
    m_commands.OnCommand(cmd::kCadOrigin);
    m_host.picks = {PlaneFacing(m_axes[0] * -1.0)};
    m_commands.OnCommand(cmd::kCadOrigin);
    m_host.picks = {PlaneFacing(m_axes[1] * -1.0)};
    m_commands.OnCommand(cmd::kCadOrigin);

    const IwBrep& model = *m_commands.GetModel();
    // The loops visit the eight corners of the 4 by 3 by 2 block, so an error in the turns shows
    // as well as one in the shift.
    for (double x : {0.0, 4.0})
        for (double y : {0.0, 3.0})
            for (double z : {0.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                EXPECT_LT(DistanceToModel(model, OnPart(x, y, z)), 1e-6);
            }
    // The bore's axis through the part's (2, 1.5).
    EXPECT_LT(DistanceToModel(model, OnPart(2.5, 1.5, 1.0)), 1e-6);
    EXPECT_EQ(m_driver.Remaining(), 0u);
    for (const std::string& e : m_driver.Errors())
        ADD_FAILURE() << e;

    // Five kind-939 records with the datum and the axes applied.
    int records = 0;
    // GetNext returns the entry at pos and moves pos on, so the loop has no step of its own. The
    // cast skips entries that are not an ent_tp.
    for (POSITION pos = m_host.store.Program()->m_featureList->GetHeadPosition(); pos;) {
        auto* f = dynamic_cast<ent_tp*>(m_host.store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::CadTransformStep) {
            ++records;
            ASSERT_NE(f->m_attributes, nullptr);
        }
    }
    // One Orient, one Align and three Origin moves make five.
    EXPECT_EQ(records, 5);
}

TEST_F(CadAlignmentCommandTest, TheRecordsRepeatTheMovesWithoutNewRecords)
{
    m_host.picks = {PlaneFacing({0, 0, 1})};
    m_commands.OnCommand(cmd::kCadOrient);
    m_host.picks = {PlaneFacing(m_axes[1] * -1.0)};
    m_driver.OnDialog(CCadAlignSelector::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_commands.OnCommand(cmd::kCadAlign);
    // Origin on the bore: a dialog offers X and Y; only X is kept.
    std::uint32_t bore = 0;
    for (int i = 0; i < m_commands.GetModel()->GetFaceCount(); ++i)
        if (ClassifyCadSurface(m_commands.GetModel(), i) == cadkind::kCylinder)
            bore = cadpick::kFaceFirst + static_cast<std::uint32_t>(i);
    ASSERT_NE(bore, 0u);
    m_host.picks = {bore};
    // The bore's axis runs along PCS Z and crosses the XY plane, so it can fix X and Y but says
    // nothing about Z. The Y box starts checked, so one click clears it.
    m_driver.OnDialog(CCadAlignSelector::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsEnabled(CCadAlignSelector::kOriginX));
        EXPECT_TRUE(d.IsEnabled(CCadAlignSelector::kOriginY));
        EXPECT_FALSE(d.IsEnabled(CCadAlignSelector::kOriginZ));
        EXPECT_FALSE(d.IsEnabled(CCadAlignSelector::kAlignZ));
        d.Click(CCadAlignSelector::kOriginY); // uncheck Y
        d.Click(IDOK);
    });
    m_commands.OnCommand(cmd::kCadOrigin);
    // This offset and the high corner saved further down are the reference for the replay.
    const IwVector3d moved = m_commands.GetStore().m_offset;
    ent_tp* origin = dynamic_cast<ent_tp*>(m_host.store.Program()->m_featureList->GetTail());
    ASSERT_NE(origin, nullptr);
    ASSERT_NE(origin->m_attributes, nullptr);
    EXPECT_NE(origin->m_attributes->HasPair(attr::kCadTransform, 1162), 0);
    EXPECT_EQ(origin->m_attributes->HasPair(attr::kCadTransform, 1163), 0);
    // The bore's axis now crosses the PCS YZ plane: its PCS x is 0, its y unchanged.
    IwVector3d low, high;
    ASSERT_TRUE(m_commands.GetModel()->GetBoundingBox(low, high));
    const IwVector3d after = high;

    // The rebuild of the loaded program repeats the three moves from the import on.
    const int count = m_host.store.Program()->m_featureList->GetCount();
    ASSERT_EQ(m_commands.OnTransformCadModel(cmd::kRevertCadOriginal), IW_SUCCESS);
    // The offset is zeroed by hand so that the sum checked at the end comes from the replay alone.
    m_commands.GetStore().m_offset = IwVector3d();
    // The records are replayed in list order, since turns and shifts done in another order would
    // end elsewhere.
    for (POSITION pos = m_host.store.Program()->m_featureList->GetHeadPosition(); pos;) {
        auto* f = dynamic_cast<ent_tp*>(m_host.store.Program()->m_featureList->GetNext(pos));
        if (f && f->m_kind == Kind::CadTransformStep)
            m_commands.ReplayCadAlignment(*f);
    }
    EXPECT_EQ(m_host.store.Program()->m_featureList->GetCount(), count);
    ASSERT_TRUE(m_commands.GetModel()->GetBoundingBox(low, high));
    EXPECT_NEAR((high - after).Length(), 0.0, 1e-9);
    EXPECT_NEAR((m_commands.GetStore().m_offset - moved).Length(), 0.0, 1e-9);
    EXPECT_FALSE(m_host.caption.empty());
}
