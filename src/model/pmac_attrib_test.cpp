// CPmacAttrib: equality, assignment and its 36-byte archive.
#include "model/pmac_attrib.h"

#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

TEST(CPmacAttribTest, NewAttributesAreZeroAndCopiesAreEqual)
{
    CPmacAttrib a;
    EXPECT_EQ(a.m_traverseSpeed, 0.0);
    EXPECT_EQ(a.m_overTravel, 0.0);
    EXPECT_EQ(a.m_blend, 0);
    CPmacAttrib b;
    b.m_probeSpeed = 0.5;
    b.m_blend = 1;
    // The two differ in probe speed (0.0 against 0.5) and in blending (0 against 1).
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    const CPmacAttrib c(b);
    EXPECT_TRUE(c == b);
}

TEST(CPmacAttribTest, StoresFourDoublesThenBlending)
{
    CPmacAttrib a;
    a.m_traverseSpeed = 2.0;
    a.m_probeSpeed = 0.5;
    a.m_standOff = 1.0;
    a.m_overTravel = -2.5;
    a.m_blend = 1;
    CArchive out;
    out.WriteObject(&a);
    // The doubles are spelled as IEEE 754 bit patterns, in member order: 2.0, 0.5, 1.0 and -2.5.
    const Bytes expected = Concat({ClassRecord(0, "CPmacAttrib"), Bits64(0x4000000000000000),
                                   Bits64(0x3FE0000000000000), Bits64(0x3FF0000000000000),
                                   Bits64(0xC004000000000000), Le32(1)});
    EXPECT_EQ(out.Buffer(), expected);
    // Reading starts from the hand-written bytes, so loading is checked apart from storing.
    CArchive in(expected);
    std::unique_ptr<CPmacAttrib> back(ReadObjectAs<CPmacAttrib>(in));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == a);

    Bytes otherSchema = expected;
    // Byte 2 belongs to the schema number in the class record, which then no longer matches the 0
    // given to IMPLEMENT_SERIAL.
    otherSchema[2] = 0x01;
    CArchive bad(otherSchema);
    EXPECT_THROW(std::unique_ptr<CObject>(bad.ReadObject(nullptr)), CArchiveException);
}
