// hit_tp against bytes written by hand from the archive rules.
#include "model/hit_tp.h"

#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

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
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(hit_tpTest, ReadsTheSameFieldsWhateverTheStoredSchema)
{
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
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}
