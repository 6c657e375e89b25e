// hit_tp against bytes written by hand from the archive rules.
#include "model/hit_tp.h"

#include "model/globals.h"
#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace testsupport;

namespace {

// 1.0, -2.5 and 0.5 as IEEE 754 bit patterns.
const Bytes kOne = Bits64(0x3FF0000000000000);
const Bytes kMinusTwoAndHalf = Bits64(0xC004000000000000);
const Bytes kHalf = Bits64(0x3FE0000000000000);

} // namespace

TEST(hit_tpTest, NewHitHasTagMinusOneAndNoApproach)
{
    const hit_tp hit;
    EXPECT_EQ(hit.m_tag, -1);
    EXPECT_EQ(hit.m_approachCode, 0);
    EXPECT_EQ(hit.m_position[0], 0.0);
    EXPECT_EQ(hit.m_position[1], 0.0);
    EXPECT_EQ(hit.m_position[2], 0.0);
}

TEST(hit_tpTest, StoresTagApproachThenPosition)
{
    hit_tp hit;
    hit.m_approachCode = '5';
    hit.m_position[0] = 1.0;
    hit.m_position[1] = -2.5;
    hit.m_position[2] = 0.5;
    CArchive out;
    out.WriteObject(&hit);
    // The untouched tag -1 is stored as FF FF and '5' as 35, followed by three 8-byte coordinates:
    // 27 bytes after the class record.
    const Bytes expected =
        Concat({ClassRecord(1, "hit_tp"), {0xFF, 0xFF, 0x35}, kOne, kMinusTwoAndHalf, kHalf});
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    std::unique_ptr<hit_tp> back(ReadObjectAs<hit_tp>(in));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_tag, -1);
    EXPECT_EQ(back->m_approachCode, '5');
    EXPECT_EQ(back->m_position[0], 1.0);
    EXPECT_EQ(back->m_position[1], -2.5);
    EXPECT_EQ(back->m_position[2], 0.5);
    // Nothing may be left over: a load that took too few bytes would put the next object in an
    // archive out of step.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(hit_tpTest, ReadsTheSameFieldsWhateverTheStoredSchema)
{
    // Serialize fetches the schema number and drops it, so each of these must load alike. The
    // tag's low byte comes first, so 07 00 reads as 7. Y differs from X and Z, which would expose
    // a shift by one coordinate.
    for (std::uint16_t schema : {0, 1, 2, 7}) {
        SCOPED_TRACE(schema);
        const Bytes bytes = Concat({ClassRecord(schema, "hit_tp"), {0x07, 0x00, '8'}, kHalf, kOne, kHalf});
        CArchive in(bytes);
        std::unique_ptr<hit_tp> back(ReadObjectAs<hit_tp>(in));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_tag, 7);
        EXPECT_EQ(back->m_approachCode, '8');
        EXPECT_EQ(back->m_position[1], 1.0);
    }
}

TEST(hit_tpTest, EveryTruncationRaisesTheArchiveException)
{
    const Bytes full = Concat({ClassRecord(1, "hit_tp"), {0x00, 0x00, 0x35}, kOne, kOne, kOne});
    // The cuts fall inside the class record, the tag, the approach code and each coordinate in
    // turn; the full length is left out because it loads. The unique_ptr frees the object if a
    // read wrongly succeeds.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}

namespace {

// PCS 3: origin (1, 2, 3), turned a quarter about Z (its X axis is machine +Y).
class hit_tpPcsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        view_tp& e = Pcs().Build(3);
        // Each row is one PCS axis in machine coordinates: X is machine +Y, Y is machine -X and Z
        // is unchanged.
        const double axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            e.m_origin[i] = i + 1.0;
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = axes[i][j];
        }
    }
    void TearDown() override { ResetProgramGlobals(); }
};

} // namespace

TEST_F(hit_tpPcsTest, ConvertPcsKeepsTheCoordinatesInTheNewSystem)
{
    // First case: (1, 3, 3) less the origin (1, 2, 3) is (0, 1, 0), whose products with the three
    // axes are (1, 0, 0). Second case: 1*(0, 1, 0) + 3*(-1, 0, 0) + 3*(0, 0, 1) is (-3, 1, 3), and
    // adding the origin gives (-2, 3, 6).
    struct Case {
        const char* name;
        std::int16_t from, to;
        double in[3], out[3];
    };
    const Case cases[] = {
        // (1, 3, 3) is (1, 0, 0) in PCS 3; as machine coordinates that is (1, 0, 0).
        {"PCS 3 to machine", 3, 0, {1, 3, 3}, {1, 0, 0}},
        // (1, 3, 3) read as PCS 3 coordinates: X*1 + Y*3 + Z*3 + origin.
        {"machine to PCS 3", 0, 3, {1, 3, 3}, {-2, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hit_tp hit;
        for (int k = 0; k < 3; ++k)
            hit.m_position[k] = c.in[k];
        EXPECT_EQ(hit.ConvertPcs(c.from, c.to), 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(hit.m_position[k], c.out[k], 1e-12);
    }
}

TEST_F(hit_tpPcsTest, ConvertingToTheSamePcsLeavesThePositionBitForBit)
{
    hit_tp hit;
    hit.m_position[0] = 0.1;
    hit.m_position[1] = 1.0 / 3.0;
    hit.m_position[2] = -7.77e-9;
    const hit_tp before = hit;
    EXPECT_EQ(hit.ConvertPcs(3, 3), 1);
    EXPECT_EQ(std::memcmp(hit.m_position, before.m_position, sizeof hit.m_position), 0);
}

namespace {

// X carries the whole number and the tag its remainder, so hit 2345 has X 2345 and tag 345. Two
// fields far apart in the object make an overlap of neighbours easier to notice.
hit_tp* NumberedPoolHit(int n)
{
    auto* hit = new hit_tp;
    hit->m_position[0] = n;
    hit->m_tag = static_cast<std::int16_t>(n % 1000);
    return hit;
}

void ExpectNumberedPoolHit(const hit_tp* hit, int n)
{
    EXPECT_EQ(hit->m_position[0], n);
    EXPECT_EQ(hit->m_tag, n % 1000);
}

// A hit with more fields than the blocks' slots hold.
class CWideHit : public hit_tp {
public:
    // These make the object larger than hit_tp, so operator new gets a different size and goes to
    // the global heap.
    double m_extra[4] = {1, 2, 3, 4};
};

} // namespace

TEST(hit_tpTest, HitsFromBlocksLiveAndDieInAnyOrder)
{
    // Several blocks' worth, every other one deleted early, then more made: no two live
    // hits share memory and each keeps its fields until it is deleted.
    std::vector<hit_tp*> hits;
    // A hit's fields alone take 27 bytes, so a 16 KiB block holds at most 606 hits and 2000 need
    // at least four blocks.
    for (int i = 0; i < 2000; ++i)
        hits.push_back(NumberedPoolHit(i));
    // The odd hits stay, so blocks have to outlive the deletion of their neighbours.
    for (int i = 0; i < 2000; i += 2) {
        delete hits[static_cast<std::size_t>(i)];
        hits[static_cast<std::size_t>(i)] = nullptr;
    }
    for (int i = 2000; i < 3000; ++i)
        hits.push_back(NumberedPoolHit(i));
    std::set<const hit_tp*> live;
    for (int i = 0; i < 3000; ++i) {
        const hit_tp* hit = hits[static_cast<std::size_t>(i)];
        if (!hit)
            continue;
        // insert reports false for an address already in the set, that is, for two live hits in
        // one slot.
        EXPECT_TRUE(live.insert(hit).second);
        ExpectNumberedPoolHit(hit, i);
    }
    // 1000 odd hits of the first batch and 1000 new ones.
    EXPECT_EQ(live.size(), 2000u);
    for (hit_tp* hit : hits)
        delete hit;
}

TEST(hit_tpTest, HitsCrossThreadsAndOutliveTheThreadThatMadeThem)
{
    std::vector<hit_tp*> made;
    // When this thread ends, it gives up its current block with the slots it never handed out; the
    // hits still alive must keep that block's memory. The join comes before made is read, as the
    // vector has no lock.
    std::thread maker([&made] {
        for (int i = 0; i < 1000; ++i)
            made.push_back(NumberedPoolHit(i));
    });
    maker.join();
    ASSERT_EQ(made.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ExpectNumberedPoolHit(made[static_cast<std::size_t>(i)], i);
    for (hit_tp* hit : made)
        delete hit;

    std::vector<hit_tp*> mine;
    for (int i = 0; i < 1000; ++i)
        mine.push_back(NumberedPoolHit(i));
    // The other way round: this thread only deletes. Its deletes gather in a count of its own, and
    // the last of them reach the block when the thread ends.
    std::thread deleter([&mine] {
        for (hit_tp* hit : mine)
            delete hit;
    });
    deleter.join();
}

TEST(hit_tpTest, WiderDerivedHitsTakeTheHeap)
{
    std::vector<std::unique_ptr<hit_tp>> hits;
    for (int i = 0; i < 300; ++i) {
        // Odd places get the wide class and even ones a block slot, so both kinds of memory are in
        // use together. The cast gives both branches the same pointer type.
        hits.emplace_back(i % 2 ? static_cast<hit_tp*>(new CWideHit) : NumberedPoolHit(i));
        hits.back()->m_position[0] = i;
    }
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(hits[static_cast<std::size_t>(i)]->m_position[0], i);
        if (i % 2) {
            // The last extra field would be the first to suffer if the object had been given a
            // slot of hit_tp's size. The virtual destructor passes the true size to operator
            // delete, which sends these objects back to the heap.
            EXPECT_EQ(static_cast<CWideHit*>(hits[static_cast<std::size_t>(i)].get())->m_extra[3], 4);
        }
    }
}
