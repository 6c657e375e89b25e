// The motion path: queries over its items, its edge cases and its archive.
#include "model/pmac_array.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace testsupport;

namespace {

// Owns a path for a test and frees its items.
struct Path {
    CPmacArray array;
    // The array's destructor leaves its items alone, so they are freed here, even when an
    // assertion ends the test early.
    ~Path() { array.DeleteAll(); }
};

// Builds a path from letters: I interim, M measured, S stand-off, G general point,
// A motion attributes. Point i has probe `probes[i]` (or 1) and lies at x = i.
void Fill(CPmacArray& path, const std::string& items, const std::string& probes = "")
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == 'A') {
            path.Add(new CPmacAttrib);
            continue;
        }
        // The position of the letter is used directly as the type number, so the order in "IMSG"
        // must match the values of the point types in CPmacPt.
        const int type = std::string("IMSG").find(items[i]);
        auto* p = new CPmacPt(type);
        p->m_position[0] = static_cast<double>(i);
        // An attribute also uses up a place in both strings, so probes[i] always belongs to
        // items[i]. A digit character becomes its number; a missing one becomes probe 1.
        p->m_probe = i < probes.size() ? probes[i] - '0' : 1;
        path.Add(p);
    }
}

// Compares addresses, not contents, so equal points at different places stay distinct and a test
// can state the position it expects.
int IndexOf(const CPmacArray& path, const CObject* item)
{
    for (int i = 0; i < path.GetSize(); ++i)
        if (path.GetAt(i) == item)
            return i;
    return -1;
}

} // namespace

TEST(CPmacArrayTest, MeasuredPointsAreCountedWithoutTheLastItem)
{
    struct Case {
        const char* items;
        int measured;
        int motion;
    };
    // In "SM" the measured point is last and is not counted, while the two stand-offs of "SMS"
    // both count as motion points. "IMAMG" has measured points at 1 and 3 but just one motion
    // point, since neither measured nor general points count as such.
    for (const Case& c : {Case{"SMS", 1, 2}, Case{"SM", 0, 1}, Case{"", 0, 0}, Case{"M", 0, 0},
                          Case{"IMAMG", 2, 1}, Case{"MMM", 2, 0}}) {
        SCOPED_TRACE(c.items);
        Path path;
        Fill(path.array, c.items);
        EXPECT_EQ(path.array.CountMeasured(), c.measured);
        EXPECT_EQ(path.array.CountMotionPoints(), c.motion);
    }
}

TEST(CPmacArrayTest, PointQueries)
{
    Path path;
    // The items by index are A0 I1 M2 S3 A4 M5 G6 S7. Each point's probe equals its index, so a
    // returned probe shows which point was used.
    Fill(path.array, "AIMSAMGS", "01234567");
    const CPmacArray& a = path.array;
    EXPECT_EQ(IndexOf(a, a.GetFirstPoint()), 1);
    EXPECT_EQ(IndexOf(a, a.GetLastPoint()), 7);
    EXPECT_EQ(IndexOf(a, a.FindFirstStandOff()), 3);
    EXPECT_EQ(a.IndexOfFirstStandOff(), 3);
    EXPECT_EQ(a.IndexOfMeasured(1), 2);
    EXPECT_EQ(a.IndexOfMeasured(2), 5);
    EXPECT_EQ(a.IndexOfMeasured(3), -1);
    // Measured points are numbered from 1, so 0 finds nothing, just like 3 when there are only
    // two.
    EXPECT_EQ(a.IndexOfMeasured(0), -1);
    EXPECT_EQ(a.GetMeasuredProbe(1), 2);
    EXPECT_EQ(a.GetMeasuredProbe(2), 5);
    EXPECT_EQ(a.GetMeasuredProbe(3), -1);
    EXPECT_EQ(a.GetMeasuredProbe(0), -1);
    EXPECT_EQ(a.GetMeasuredAt(5), a.GetAt(5));
    EXPECT_EQ(a.GetMeasuredAt(3), nullptr);
    EXPECT_EQ(a.GetMeasuredAt(0), nullptr);
    // An index far outside the path must give null instead of reading past the array.
    EXPECT_EQ(a.GetMeasuredAt(99), nullptr);
    EXPECT_EQ(IndexOf(a, a.FindStandOffNear(5, true)), 3);
    EXPECT_EQ(IndexOf(a, a.FindStandOffNear(5, false)), 7);
    // The search includes its starting index, so a stand-off there is its own nearest.
    EXPECT_EQ(IndexOf(a, a.FindStandOffNear(3, false)), 3);
    EXPECT_EQ(a.FindStandOffNear(2, true), nullptr);
    // 50 is clamped to the last item, 7, whereas -1 searching backwards has nothing to look at.
    EXPECT_EQ(IndexOf(a, a.FindStandOffNear(50, true)), 7);
    EXPECT_EQ(a.FindStandOffNear(-1, true), nullptr);
    EXPECT_FALSE(a.UsesSingleProbe());
}

TEST(CPmacArrayTest, StandOffQueriesLeaveOutTheLastItem)
{
    Path path;
    Fill(path.array, "IMS");
    EXPECT_EQ(path.array.FindFirstStandOff(), nullptr);
    // This 0 means that none was found: item 0 is an interim point.
    EXPECT_EQ(path.array.IndexOfFirstStandOff(), 0);
    // The nearest-stand-off search does look at the last item, so it finds the point that the two
    // queries above leave out.
    EXPECT_EQ(path.array.FindStandOffNear(0, false), path.array.GetAt(2));

    Path empty;
    EXPECT_EQ(empty.array.GetFirstPoint(), nullptr);
    EXPECT_EQ(empty.array.GetLastPoint(), nullptr);
    // An empty path gives 0 here, not the -1 of a path that merely lacks the point.
    EXPECT_EQ(empty.array.IndexOfMeasured(1), 0);
    EXPECT_FALSE(empty.array.UsesSingleProbe());
}

TEST(CPmacArrayTest, ProbeChangesAndSingleProbe)
{
    struct Case {
        const char* name;
        const char* items;
        const char* probes;
        bool single;
        // Expected results of GetProbeChange for k = 2 and k = 3: the probe of the following
        // measured point if it differs, else -1.
        int change2;
        int change3;
    };
    // In the first and last cases only the last item has another probe, 9 or 8, so the path still
    // counts as using a single one. In "111131" the measured probes are 1, 1, 1, 3, so the change
    // shows at k = 3.
    const Case cases[] = {
        {"one probe", "SMMMS", "11119", true, -1, -1},
        {"change after the second", "SMMMMS", "111221", false, 2, -1},
        {"change after the third", "SMMMMS", "111131", false, -1, 3},
        {"last item not examined", "MMI", "118", true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path path;
        Fill(path.array, c.items, c.probes);
        EXPECT_EQ(path.array.UsesSingleProbe(), c.single);
        // k = 1 gives -1 whatever the probes are.
        EXPECT_EQ(path.array.GetProbeChange(1), -1);
        EXPECT_EQ(path.array.GetProbeChange(2), c.change2);
        EXPECT_EQ(path.array.GetProbeChange(3), c.change3);
    }
}

TEST(CPmacArrayTest, PopLeadingInterim)
{
    struct Case {
        const char* name;
        const char* items;
        int returned; // original index of the returned point, -1 for none
        int left;
    };
    // With n items there are n - 1 rounds. "ISM" has two: the first drops the interim, the second
    // returns the stand-off. In "AIM" the attribute uses up both, so the interim behind it
    // survives, and a single item is not examined at all.
    const Case cases[] = {
        {"two interims then measured", "IIM", -1, 1},
        {"interim then stand-off", "ISM", 1, 2},
        {"measured first", "MIS", 0, 3},
        {"attribute first stays", "AIM", -1, 3},
        {"single item", "I", -1, 1},
        {"empty", "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path path;
        Fill(path.array, c.items);
        const CPmacPt* p = path.array.PopLeadingInterim();
        if (c.returned < 0) {
            EXPECT_EQ(p, nullptr);
        } else {
            ASSERT_NE(p, nullptr);
            // Fill put each point at x equal to its index, so x still gives the original index
            // after items were removed in front of it.
            EXPECT_EQ(p->m_position[0], c.returned);
        }
        EXPECT_EQ(path.array.GetSize(), c.left);
    }
}

TEST(CPmacArrayTest, RecalcStandOffsKeepsEachSideAtTheDistance)
{
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "inch");
        Path path;
        Fill(path.array, "SMSMS");
        auto* so0 = static_cast<CPmacPt*>(path.array.GetAt(0));
        auto* mp1 = static_cast<CPmacPt*>(path.array.GetAt(1));
        auto* so2 = static_cast<CPmacPt*>(path.array.GetAt(2));
        auto* mp3 = static_cast<CPmacPt*>(path.array.GetAt(3));
        // Measured points at (1, 1, 0) and (3, 0, 0); stand-offs above and beside.
        mp1->m_position[1] = 1.0;
        so0->m_position[1] = 2.0;
        so2->m_position[2] = 4.0;
        mp1->SetMetric(metric);
        mp3->SetMetric(metric);
        // 5.08 mm is 0.2 inch, so both passes must lead to the same positions.
        path.array.RecalcStandOffs(metric ? 5.08 : 0.2);

        // The last stand-off is the last item: its measured point is examined, so it moves too.
        const CPmacPt* so4 = static_cast<CPmacPt*>(path.array.GetAt(4));
        struct Check {
            const CPmacPt* so;
            const CPmacPt* mp;
            double dir[3];
        };
        // The first stand-off is offset by (-1, 1, 0) from its measured point, a vector of length
        // root 2, hence the division.
        const double r = std::sqrt(2.0);
        const Check checks[] = {
            {so0, mp1, {-1 / r, 1 / r, 0}},
            // so2 lies between both measured points: it was moved for mp1, then for mp3.
            {so4, mp3, {1, 0, 0}},
        };
        for (const Check& c : checks) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(c.so->m_position[k], c.mp->m_position[k] + 0.2 * c.dir[k], 1e-12);
        }
        // Placing this stand-off for the first measured point leaves it near (1.047, 0.953,
        // 0.189); the second then pulls it to 0.2 from (3, 0, 0). Its direction therefore depends
        // on the first move, so only the distance and the side are checked.
        double d2[3];
        for (int k = 0; k < 3; ++k)
            d2[k] = so2->m_position[k] - mp3->m_position[k];
        EXPECT_NEAR(std::sqrt(d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2]), 0.2, 1e-12);
        EXPECT_GT(so2->m_position[2], 0.0); // still on its own side, above the part
    }
}

TEST(CPmacArrayTest, RecalcStandOffsLeavesAStandOffOnItsMeasuredPoint)
{
    Path path;
    Fill(path.array, "SMS");
    // The offset is now zero, so normalising it would be 0 / 0 and put NaN into the position.
    static_cast<CPmacPt*>(path.array.GetAt(0))->m_position[0] = 1.0; // same as the measured point
    path.array.RecalcStandOffs(0.2);
    const auto* so0 = static_cast<CPmacPt*>(path.array.GetAt(0));
    EXPECT_EQ(so0->m_position[0], 1.0);
    EXPECT_FALSE(std::isnan(so0->m_position[1]));
}

TEST(CPmacArrayTest, CopyIsDeepAndSelfAssignmentChangesNothing)
{
    Path source;
    Fill(source.array, "SAM");
    source.array.Add(new hit_tp); // not a path item: not copied
    Path target;
    // The target starts with two points of its own, so the size of 3 below shows that they are
    // replaced, not kept in front of the copies.
    Fill(target.array, "II");
    target.array = source.array;
    ASSERT_EQ(target.array.GetSize(), 3);
    // Different addresses prove that the items were copied; with shared ones both paths would free
    // the same items.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(target.array.GetAt(i), source.array.GetAt(i));
    EXPECT_TRUE(*static_cast<CPmacPt*>(target.array.GetAt(2)) == *static_cast<CPmacPt*>(source.array.GetAt(2)));
    EXPECT_TRUE(target.array.GetAt(1)->IsKindOf(RUNTIME_CLASS(CPmacAttrib)));

    // The reference names the same object, so the assignment below is a self-assignment; the three
    // items must survive it.
    CPmacArray& alias = target.array;
    target.array = alias;
    EXPECT_EQ(target.array.GetSize(), 3);

    Path copy;
    copy.array = target.array;
    const CPmacArray constructed(copy.array);
    EXPECT_EQ(constructed.GetSize(), 3);
    const_cast<CPmacArray&>(constructed).DeleteAll();
}

TEST(CPmacArrayTest, DeletingThePathLeavesItsItems)
{
    auto* path = new CPmacArray;
    auto* point = new CPmacPt(CPmacPt::typeMeasured);
    path->Add(point);
    delete path;
    // Reading the point after its path is gone is valid only because the array's destructor does
    // not free it. The test still owns it and deletes it below.
    EXPECT_EQ(point->GetType(), CPmacPt::typeMeasured); // still alive
    delete point;
}

TEST(CPmacArrayTest, StoresItemsWithClassRecordsThenReferences)
{
    Path path;
    Fill(path.array, "AMS");
    CArchive out;
    out.WriteObject(&path.array);
    // Index 1 the CPmacArray class, 2 the path, 3 the CPmacAttrib class, 4 the attributes,
    // 5 the CPmacPt class, 6 and 7 the points.
    const Bytes expected = Concat({ClassRecord(0, "CPmacArray"), {0x03, 0x00},
                                   ClassRecord(0, "CPmacAttrib"), Zeros(32), Le32(0),
                                   ClassRecord(0, "CPmacPt"), Bits64(0x3FF0000000000000), Zeros(48),
                                   Le32(0x0A), Le32(0), Le32(1), Le32(0),
                                   ClassRef(5), Bits64(0x4000000000000000), Zeros(48),
                                   Le32(0x0C), Le32(0), Le32(1), Le32(0)});
    EXPECT_EQ(out.Buffer(), expected);

    // Loading starts from the expected bytes, so reading is checked independently of what was
    // written above.
    CArchive in(expected);
    std::unique_ptr<CPmacArray> back(ReadObjectAs<CPmacArray>(in));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetSize(), 3);
    EXPECT_EQ(back->CountMeasured(), 1);
    EXPECT_EQ(back->GetLastPoint()->GetType(), CPmacPt::typeStandOff);
    // The smart pointer frees only the array, so its items have to be deleted first.
    back->DeleteAll();
}

TEST(CPmacArrayTest, RefusesForeignItemsAndOtherSchemas)
{
    // A valid point placed ahead of the bad item, so the refusal comes when one item has already
    // been read and must be freed.
    const Bytes point = Concat({ClassRecord(0, "CPmacPt"), Zeros(56), Le32(0x0A), Zeros(12)});
    struct Case {
        const char* name;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    // The first two items are readable but not allowed, so the path refuses them after loading.
    // The last two fail on the schema number in a class record, one for the path itself and one
    // for an attribute in the middle of its items.
    const Case cases[] = {
        {"a hit among the points",
         Concat({ClassRecord(0, "CPmacArray"), {0x02, 0x00}, point, ClassRecord(1, "hit_tp"), {0, 0, '5'}, Zeros(24)}),
         CArchiveException::badClass},
        {"an absent item", Concat({ClassRecord(0, "CPmacArray"), {0x02, 0x00}, point, {0x00, 0x00}}),
         CArchiveException::badClass},
        {"path of schema 1", Concat({ClassRecord(1, "CPmacArray"), {0x01, 0x00}, point}),
         CArchiveException::badSchema},
        {"attribute of schema 2",
         Concat({ClassRecord(0, "CPmacArray"), {0x02, 0x00}, point, ClassRecord(2, "CPmacAttrib"), Zeros(36)}),
         CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(c.bytes);
        try {
            std::unique_ptr<CObject> obj(in.ReadObject(RUNTIME_CLASS(CPmacArray)));
            // Reached only when loading succeeds, which is a failure for all of these inputs.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}

TEST(CPmacArrayTest, EveryTruncationRaisesTheArchiveException)
{
    Path path;
    Fill(path.array, "SAMS");
    CArchive out;
    out.WriteObject(&path.array);
    const Bytes full = out.Buffer();
    // Every proper prefix is tried, including the empty one. The full length is left out because
    // it loads.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}

TEST(CPmacArrayPcsTest, EveryMotionPointIsReExpressedEvenASingleOne)
{
    ResetProgramGlobals();
    // PCS 5: origin (0, 0, 1), axes those of the machine.
    Pcs().Build(5).m_origin[2] = 1.0;
    for (int i = 0; i < 3; ++i)
        Pcs().Build(5).m_axes[i][i] = 1.0;
    // "M" is a path whose only item is also its last, which the examined queries would skip; the
    // conversion must still reach it. "AMS" adds an attribute that has to be passed over.
    for (const char* items : {"M", "AMS"}) {
        SCOPED_TRACE(items);
        Path path;
        Fill(path.array, items);
        path.array.ConvertToPcs(5);
        for (int i = 0; i < path.array.GetSize(); ++i) {
            const CObject* e = path.array.GetAt(i);
            if (!e->IsKindOf(RUNTIME_CLASS(CPmacPt)))
                continue;
            const auto* p = static_cast<const CPmacPt*>(e);
            EXPECT_EQ(p->m_pcs, 5);
            EXPECT_EQ(p->m_position[0], i);
            // The points start at z = 0 and the origin lies at z = 1, so the offset is -1. The
            // axes match the machine's, so x keeps the index it had from Fill.
            EXPECT_EQ(p->m_position[2], -1.0);
        }
    }
    // The coordinate-system table is shared by the whole program, so entry 5 must not stay behind
    // for other tests.
    ResetProgramGlobals();
}
