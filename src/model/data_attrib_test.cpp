// CDataAttrib against bytes written by hand from the archive rules.
#include "model/data_attrib.h"

#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

TEST(CDataAttribTest, NewAttributeIsEmpty)
{
    const CDataAttrib a;
    EXPECT_TRUE(a.m_text.empty());
    EXPECT_EQ(a.m_id, 0);
    EXPECT_EQ(a.m_subId, 0);
    EXPECT_EQ(a.m_values[0], 0.0);
    EXPECT_EQ(a.m_values[2], 0.0);
}

TEST(CDataAttribTest, StoresIdTextSubIdThenValues)
{
    CDataAttrib a(1268, -3, 1.0, 0.5, -2.5);
    a.m_text = "ab";
    CArchive out;
    out.WriteObject(&a);
    // The last three items are the IEEE 754 bit patterns of 1.0, 0.5 and -2.5, written out so that
    // the test does not depend on the code's own conversion. The negative sub-id shows that the
    // sign survives the four-byte field.
    const Bytes expected = Concat({ClassRecord(0, "CDataAttrib"), Le32(1268), ShortText("ab"), Le32(-3),
                                   Bits64(0x3FF0000000000000), Bits64(0x3FE0000000000000),
                                   Bits64(0xC004000000000000)});
    EXPECT_EQ(out.Buffer(), expected);

    // Any stored schema reads the same fields.
    Bytes other = expected;
    // Changes only the schema number in the class record, which was 0; the class name and the
    // fields stay the same, so both inputs must load alike.
    other[2] = 0x05;
    const Bytes* inputs[] = {&expected, &other};
    for (const Bytes* bytes : inputs) {
        CArchive in(*bytes);
        std::unique_ptr<CDataAttrib> back(ReadObjectAs<CDataAttrib>(in));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_id, 1268);
        EXPECT_EQ(back->m_text, "ab");
        EXPECT_EQ(back->m_subId, -3);
        EXPECT_EQ(back->m_values[0], 1.0);
        EXPECT_EQ(back->m_values[1], 0.5);
        EXPECT_EQ(back->m_values[2], -2.5);
    }
}
