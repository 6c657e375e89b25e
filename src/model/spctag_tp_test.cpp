// spctag_tp: its start values and its archive against bytes written by hand.
#include "model/spctag_tp.h"

#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

// The bytes of a new tag: code 0, four zero values, five (1, 0.0), flag 1, the seven
// start integers, then the name.
Bytes NewTagBytes(const std::string& name)
{
    // Together with the last line this gives 4 + 32 + 5 * 9 + 1 + 7 * 4 = 110 bytes before the
    // name.
    Bytes b = Concat({Le32(0), Zeros(32)});
    for (int i = 0; i < 5; ++i)
        b = Concat({b, {0x01}, Zeros(8)});
    return Concat({b, {0x01}, Le32(0), Le32(1), Le32(1), Le32(0), Le32(1), Le32(2), Le32(-1), ShortText(name)});
}

} // namespace

TEST(spctag_tpTest, NewTagHasTheStartValues)
{
    const spctag_tp tag;
    EXPECT_EQ(tag.m_code, 0);
    for (double v : tag.m_values)
        EXPECT_EQ(v, 0.0);
    for (int i = 0; i < spctag_tp::kPairCount; ++i) {
        EXPECT_EQ(tag.m_pairFlags[i], 1);
        EXPECT_EQ(tag.m_pairValues[i], 0.0);
    }
    EXPECT_EQ(tag.m_flag, 1);
    const std::int32_t ints[] = {0, 1, 1, 0, 1, 2, -1};
    for (int i = 0; i < spctag_tp::kIntCount; ++i)
        EXPECT_EQ(tag.m_ints[i], ints[i]);
    EXPECT_TRUE(tag.m_name.empty());
}

TEST(spctag_tpTest, NewTagStoresOneHundredTenBytesAndItsName)
{
    spctag_tp tag;
    tag.m_name = "Dia";
    CArchive out;
    // The object is the first of its class in this archive, so a class record precedes the body in
    // the expected bytes.
    out.WriteObject(&tag);
    const Bytes body = NewTagBytes("Dia");
    // The 1 + 3 is the length byte and the three letters of "Dia".
    ASSERT_EQ(body.size(), 110u + 1 + 3);
    EXPECT_EQ(out.Buffer(), Concat({ClassRecord(1, "spctag_tp"), body}));
}

TEST(spctag_tpTest, RoundTripKeepsEveryField)
{
    spctag_tp tag;
    // Each value set here differs from its start value, and several sit in the last element of
    // their array, so a loop that stops short would show.
    tag.m_code = 17;
    tag.m_values[3] = -0.125;
    tag.m_pairFlags[4] = 0;
    tag.m_pairValues[2] = 3.5;
    tag.m_flag = 0;
    tag.m_ints[6] = 42;
    // 300 characters are more than a one-byte length can count, so this name leaves the short form
    // that the byte tests use.
    tag.m_name = std::string(300, 'n');
    CArchive out;
    out.WriteObject(&tag);
    CArchive in(out.Buffer());
    std::unique_ptr<spctag_tp> back(ReadObjectAs<spctag_tp>(in));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_code, 17);
    EXPECT_EQ(back->m_values[3], -0.125);
    EXPECT_EQ(back->m_pairFlags[4], 0);
    // An untouched neighbour of a changed element must still hold its start value, which catches a
    // shift by one.
    EXPECT_EQ(back->m_pairFlags[3], 1);
    EXPECT_EQ(back->m_pairValues[2], 3.5);
    EXPECT_EQ(back->m_flag, 0);
    EXPECT_EQ(back->m_ints[5], 2);
    EXPECT_EQ(back->m_ints[6], 42);
    EXPECT_EQ(back->m_name, tag.m_name);

    spctag_tp copy;
    copy = *back;
    EXPECT_EQ(copy.m_name, tag.m_name);
    EXPECT_EQ(copy.m_pairValues[2], 3.5);
}

TEST(spctag_tpTest, EveryTruncationRaisesTheArchiveException)
{
    const Bytes full = Concat({ClassRecord(1, "spctag_tp"), NewTagBytes("ab")});
    // The bound leaves out the full length: n runs from an empty archive to one that lacks just
    // the last byte of the name.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}
