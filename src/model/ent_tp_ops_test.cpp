/*
 * Exercises copying, assignment, reference counting and the predicates of a feature record.
 * FullCircle fills a record with one of each sub-record it can own, and the copy and assignment
 * tests then check that the values match and, for the copy, that the objects are separate. The
 * predicate tests mostly run through tables in which each row sets only the fields the answer
 * depends on. Approach codes are checked in the order the method decides them: no hit list, an
 * empty one, the last hit, and finally a vector point, which needs a PCS in the global table.
 */
#include "model/ent_tp.h"

#include "model/data_array.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/offset_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/spctag_tp.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"

#include "support/stored_word.h"
#include <gtest/gtest.h>

#include <cstring>

namespace {

class EntTpOpsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    // PCS 2, built and selected by the approach test, lives in program-wide state and would
    // otherwise still be current in the next test.
    void TearDown() override { ResetProgramGlobals(); }
};

// The hit is not deleted by the tests: once added to a record's list it is owned by that record.
hit_tp* NewHit(double x, char approach)
{
    auto* hit = new hit_tp;
    hit->m_position[0] = x;
    hit->m_approachCode = approach;
    return hit;
}

// A circle with one of everything a record can own.
ent_tp* FullCircle()
{
    // Allocated on the heap so that a test can delete it while a copy is still alive; the caller
    // owns the result.
    auto* record = new ent_tp;
    record->m_kind = Kind::Circle;
    record->m_creationCode = 'M';
    record->m_label = "Bore";
    record->m_featureNumber = 7;
    record->m_location[2] = 1.5;
    record->m_reportOffsets[9] = 0.25;
    // Whole words are stored so that the copy can be compared in one step through GetWord,
    // covering every bit and not just the named flags.
    record->m_formatFlags = testsupport::StoredWord<Bitflags>(0x811u);
    record->m_spcFlags = testsupport::StoredWord<SPCflags>(3u);
    record->m_runVector[1] = 2.0;
    record->m_geometry.circle.radius = 0.5;
    record->m_geometry.circle.count = 12;
    record->m_referenceCount = 2;
    record->m_uniqueId = 99;
    record->m_hitList = new CObList;
    record->m_hitList->AddTail(NewHit(1.0, '2'));
    record->m_hitList->AddTail(NewHit(2.0, '8'));
    record->m_tolList = new CObList;
    auto* tol = new tol_tp;
    tol->m_letter = 'D';
    tol->m_plus = 0.001;
    record->m_tolList->AddTail(tol);
    record->m_offsetList = new CObList;
    auto* offset = new offset_tp;
    offset->m_text = "offset";
    record->m_offsetList->AddTail(offset);
    record->m_spcTagList = new CObList;
    auto* tag = new spctag_tp;
    tag->m_name = "Diameter";
    record->m_spcTagList->AddTail(tag);
    record->m_attributes = new CDataArray;
    record->m_attributes->SetInt(202, 5);
    record->m_motionPath = new CPmacArray;
    record->m_motionPath->Add(new CPmacPt);
    return record;
}

} // namespace

// CopyFrom sets the owned pointers to null before it looks at the source, so what is absent there
// stays null in the copy and does not become an empty list.
TEST_F(EntTpOpsTest, CopyOfABareRecordOwnsNothing)
{
    ent_tp source;
    source.m_kind = Kind::Plane;
    const ent_tp copy(source);
    EXPECT_EQ(copy.m_hitList, nullptr);
    EXPECT_EQ(copy.m_tolList, nullptr);
    EXPECT_EQ(copy.m_offsetList, nullptr);
    EXPECT_EQ(copy.m_spcTagList, nullptr);
    EXPECT_EQ(copy.m_attributes, nullptr);
    EXPECT_EQ(copy.m_motionPath, nullptr);
}

TEST_F(EntTpOpsTest, CopyOwnsNewSubRecordsWithTheSameValues)
{
    ent_tp* source = FullCircle();
    const ent_tp copy(*source);

    ASSERT_NE(copy.m_hitList, nullptr);
    ASSERT_EQ(copy.m_hitList->GetCount(), 2);
    // Different addresses with equal values are what tell a deep copy from a shared pointer.
    EXPECT_NE(copy.m_hitList->GetHead(), source->m_hitList->GetHead());
    EXPECT_EQ(static_cast<hit_tp*>(copy.m_hitList->GetTail())->m_position[0], 2.0);
    ASSERT_EQ(copy.m_tolList->GetCount(), 1);
    EXPECT_NE(copy.m_tolList->GetHead(), source->m_tolList->GetHead());
    EXPECT_EQ(static_cast<tol_tp*>(copy.m_tolList->GetHead())->m_letter, 'D');
    ASSERT_EQ(copy.m_offsetList->GetCount(), 1);
    EXPECT_EQ(static_cast<offset_tp*>(copy.m_offsetList->GetHead())->m_text, "offset");
    ASSERT_EQ(copy.m_spcTagList->GetCount(), 1);
    EXPECT_EQ(static_cast<spctag_tp*>(copy.m_spcTagList->GetHead())->m_name, "Diameter");
    ASSERT_NE(copy.m_attributes, nullptr);
    EXPECT_NE(copy.m_attributes, source->m_attributes);
    EXPECT_EQ(copy.m_attributes->GetInt(202), 5);
    ASSERT_NE(copy.m_motionPath, nullptr);
    EXPECT_EQ(copy.m_motionPath->GetSize(), 1);

    EXPECT_EQ(copy.m_kind, Kind::Circle);
    EXPECT_EQ(copy.m_label, "Bore");
    EXPECT_EQ(copy.m_featureNumber, 7);
    EXPECT_EQ(copy.m_location[2], 1.5);
    EXPECT_EQ(copy.m_reportOffsets[9], 0.25);
    EXPECT_EQ(copy.m_formatFlags.GetWord(), 0x811u);
    EXPECT_EQ(copy.m_spcFlags.GetWord(), 3u);
    EXPECT_EQ(copy.m_runVector[1], 2.0);
    // The count and the id are copied like plain values. A copy therefore starts with the same id
    // as its source and with references that were taken on the source.
    EXPECT_EQ(copy.m_referenceCount, 2);
    EXPECT_EQ(copy.m_uniqueId, 99u);

    // The copy survives the source.
    delete source;
    // A hit list shared with the source would be freed by now; reading the first hit's position
    // shows that the copy has its own.
    EXPECT_EQ(static_cast<hit_tp*>(copy.m_hitList->GetHead())->m_position[0], 1.0);
}

TEST_F(EntTpOpsTest, CopyCarriesTheGeometryTheKindUses)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        std::size_t bytes;
    };
    // The sizes are the leading geometry bytes that belong to each kind. Kind 3 is not a known
    // kind and carries none, so its copy has zeros throughout.
    const Case cases[] = {
        {"circle", Kind::Circle, 80},          {"coordinate-system step", Kind::PcsState, 6},
        {"program step", Kind::ProgramStep, 272}, {"digitized cloud", Kind::PointCloud, 88},
        {"angle", Kind::Angle, 8},             {"unknown kind", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp source;
        source.m_kind = c.kind;
        // Filling the whole block, and not just the part in use, makes any excess visible. For a
        // circle, bytes 0 to 79 must be 0xAB in the copy and byte 80 onwards 0, because the copy
        // constructor clears the block before it copies.
        std::memset(source.m_geometry.bytes, 0xAB, sizeof source.m_geometry.bytes);
        const ent_tp copy(source);
        for (std::size_t i = 0; i < sizeof copy.m_geometry.bytes; ++i) {
            ASSERT_EQ(copy.m_geometry.bytes[i], i < c.bytes ? 0xAB : 0) << "byte " << i;
        }
    }
}

TEST_F(EntTpOpsTest, AssignmentReplacesWhatTheTargetOwned)
{
    ent_tp* source = FullCircle();
    ent_tp target;
    // The target begins with a hit and an attribute array of its own, so assignment has something
    // to free. The old hit at 9.0 must be gone afterwards, not joined by the two new ones.
    target.m_hitList = new CObList;
    target.m_hitList->AddTail(NewHit(9.0, '4'));
    target.m_attributes = new CDataArray;
    target = *source;
    ASSERT_EQ(target.m_hitList->GetCount(), 2);
    EXPECT_EQ(static_cast<hit_tp*>(target.m_hitList->GetHead())->m_position[0], 1.0);
    EXPECT_EQ(target.m_attributes->GetInt(202), 5);
    // Without the early return for the same object, the record would free its lists and then try
    // to copy from them.
    target = target;  // self-assignment keeps everything
    EXPECT_EQ(target.m_hitList->GetCount(), 2);
    delete source;
}

TEST_F(EntTpOpsTest, ReferencesAndDeletion)
{
    ent_tp record;
    EXPECT_TRUE(record.CanDelete());
    record.AddReference();
    EXPECT_FALSE(record.CanDelete());
    record.ReleaseReference();
    EXPECT_TRUE(record.CanDelete());
    // At zero the soft assertion in ReleaseReference returns before the decrement, so a surplus
    // release leaves the count at 0.
    record.ReleaseReference();  // never below zero
    EXPECT_EQ(record.m_referenceCount, 0);
    // Being linked blocks deletion on its own, even with no references left.
    record.m_linked = 1;
    EXPECT_FALSE(record.CanDelete());
}

TEST_F(EntTpOpsTest, MeasuredAndGeometryKinds)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char code;
        std::int32_t subtype;
        bool measured, geometry;
    };
    // Lines follow a rule of their own. Code 'D' counts as measured for a point but not for a
    // line, while subtype 521, a scanned polyline, is measured even with code 'C'. A point cloud
    // is geometry but not a measurable kind, so 'M' does not make it measured.
    const Case cases[] = {
        {"measured circle", Kind::Circle, 'M', 0, true, true},
        {"digitized point", Kind::Point, 'D', 0, true, true},
        {"constructed circle", Kind::Circle, 'C', 0, false, true},
        {"measured slot", Kind::Intersect4, 'M', 0, true, true},
        {"measured line", Kind::Line, 'M', 0, true, true},
        {"digitized line", Kind::Line, 'D', 0, false, true},
        {"scanned cloud", Kind::Line, 'C', 521, true, true},
        {"point cloud", Kind::PointCloud, 'M', 0, false, true},
        {"program step", Kind::ProgramStep, 'M', 0, false, false},
        {"angle", Kind::Angle, 'M', 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp record;
        record.m_kind = c.kind;
        record.m_creationCode = c.code;
        record.m_subtype = c.subtype;
        EXPECT_EQ(record.IsMeasured(), c.measured);
        EXPECT_EQ(record.IsGeometryFeature(), c.geometry);
    }
}

TEST_F(EntTpOpsTest, ApproachCode)
{
    ent_tp point;
    point.m_kind = Kind::Point;
    // The two codes differ so that the result shows which one was used: without a hit list a point
    // answers with its plane code, a line with its axis code and a sphere with '5'.
    point.m_planeCode = '8';
    point.m_axisCode = '2';
    EXPECT_EQ(point.GetApproachCode(), '8');
    ent_tp line;
    line.m_kind = Kind::Line;
    line.m_axisCode = '4';
    EXPECT_EQ(line.GetApproachCode(), '4');
    ent_tp sphere;
    sphere.m_kind = Kind::Sphere;
    sphere.m_planeCode = '8';
    EXPECT_EQ(sphere.GetApproachCode(), '5');

    // An empty list has no last hit to ask, so the answer is '5' and does not fall back on the
    // plane code '8'.
    sphere.m_hitList = new CObList;
    EXPECT_EQ(sphere.GetApproachCode(), '5');
    sphere.m_hitList->AddTail(NewHit(0, '6'));
    sphere.m_hitList->AddTail(NewHit(0, '9'));
    // The last hit decides, so '9' is expected and not the '6' of the first one.
    EXPECT_EQ(sphere.GetApproachCode(), '9');

    // A vector point hands out its direction in machine axes (PCS 2 turns X into Y).
    view_tp& pcs = Pcs().Build(2);
    const double axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    std::memcpy(pcs.m_axes, axes, sizeof axes);
    // The direction is converted from the currently selected PCS, not from the record's own PCS
    // number, so building PCS 2 is not enough.
    Pcs().Select(2);
    ent_tp vectorPoint;
    vectorPoint.m_kind = Kind::Point;
    vectorPoint.m_creationCode = 'E';
    vectorPoint.m_geometry.point.direction[0] = 1.0;
    // The list is required: without one the method returns the plane code early and never fills
    // the vector. The hit's own code '2' is not used, because the vector point case is decided
    // before the hits are looked at.
    vectorPoint.m_hitList = new CObList;
    vectorPoint.m_hitList->AddTail(NewHit(0, '2'));
    // The sevens show that all three components are written. Direction (1, 0, 0) along the PCS X
    // axis becomes (0, 1, 0) in machine axes.
    double approach[3] = {7, 7, 7};
    EXPECT_EQ(vectorPoint.GetApproachCode(approach), '5');
    EXPECT_NEAR(approach[0], 0.0, 1e-15);
    EXPECT_NEAR(approach[1], 1.0, 1e-15);
    EXPECT_NEAR(approach[2], 0.0, 1e-15);
}
