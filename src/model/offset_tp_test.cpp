// offset_tp against bytes written by hand from the archive rules.
#include "model/offset_tp.h"

#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

// The 57 bytes are six 4-byte integers (24), four 8-byte doubles (32) and a single zero byte for
// the empty text. Each field has its own value except the middle vector component, so two swapped
// fields would change the bytes.
TEST(offset_tpTest, EmptyTextRecordTakesFiftySevenBytes)
{
    offset_tp rec;
    rec.m_int1 = 1;
    rec.m_vector[0] = 1.0;
    rec.m_vector[2] = -2.5;
    rec.m_int2 = -2;
    rec.m_int3 = 3;
    rec.m_value = 0.5;
    // Four different bytes make the order visible: the low byte 04 is expected first.
    rec.m_int4 = 0x01020304;
    rec.m_int5 = 5;
    rec.m_int6 = -6;
    CArchive out;
    out.WriteObject(&rec);
    const Bytes header = ClassRecord(1, "offset_tp");
    const Bytes expected = Concat({header, Le32(1), Bits64(0x3FF0000000000000), Zeros(8),
                                   Bits64(0xC004000000000000), Le32(-2), Le32(3), Bits64(0x3FE0000000000000),
                                   {0x04, 0x03, 0x02, 0x01}, Le32(5), Le32(-6), {0x00}});
    ASSERT_EQ(expected.size(), header.size() + 57);
    EXPECT_EQ(out.Buffer(), expected);

    // Loading starts from the hand-built bytes, not from the stored buffer, so an error shared by
    // storing and loading cannot cancel out.
    CArchive in(expected);
    std::unique_ptr<offset_tp> back(ReadObjectAs<offset_tp>(in));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_int1, 1);
    EXPECT_EQ(back->m_vector[0], 1.0);
    EXPECT_EQ(back->m_vector[1], 0.0);
    EXPECT_EQ(back->m_vector[2], -2.5);
    EXPECT_EQ(back->m_int2, -2);
    EXPECT_EQ(back->m_int3, 3);
    EXPECT_EQ(back->m_value, 0.5);
    EXPECT_EQ(back->m_int4, 0x01020304);
    EXPECT_EQ(back->m_int5, 5);
    EXPECT_EQ(back->m_int6, -6);
    EXPECT_TRUE(back->m_text.empty());
}

TEST(offset_tpTest, TextFollowsTheNumbersAndSurvivesCopy)
{
    offset_tp rec;
    rec.m_text = "Datum \xB0";
    CArchive out;
    out.WriteObject(&rec);
    const Bytes expected = Concat({ClassRecord(1, "offset_tp"), Zeros(56), ShortText("Datum \xB0")});
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    std::unique_ptr<offset_tp> back(ReadObjectAs<offset_tp>(in));
    ASSERT_TRUE(back);
    offset_tp copy;
    copy = *back;
    // The source is destroyed before the check, so the copy has to own its text.
    back.reset();
    EXPECT_EQ(copy.m_text, "Datum \xB0");
}

// The cut moves through the class header, the numbers and the text. The full length is left out
// because that record is complete.
TEST(offset_tpTest, EveryTruncationRaisesTheArchiveException)
{
    const Bytes full = Concat({ClassRecord(1, "offset_tp"), Zeros(56), ShortText("abc")});
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        // The unique_ptr frees the object if a read wrongly succeeds.
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}
