// The stored view against bytes written by hand from its layout.
#include "model/view_attrib.h"

#include "platform/archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A new class is announced by the tag 0xFFFF, followed by the schema and the name length as 16-bit
// little-endian numbers and the name without a terminator: 6 + 11 = 17 bytes.
Bytes AttribClassRecord(std::uint16_t schema)
{
    Bytes b = {0xFF, 0xFF, static_cast<std::uint8_t>(schema), static_cast<std::uint8_t>(schema >> 8), 11, 0};
    for (char c : std::string("CViewAttrib"))
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

// Key 3, name "Top", default values: 4 + 1 + 3 + 104 = 112 bytes after the class record.
Bytes KeyThreeTopBody()
{
    // The key takes four bytes, low byte first, and the name a single length byte before its
    // characters.
    Bytes b = {0x03, 0x00, 0x00, 0x00, 0x03, 'T', 'o', 'p'};
    // As an IEEE double 1.0 is 0x3FF0000000000000 and 0.5 is 0x3FE0000000000000, written here low
    // byte first.
    const Bytes one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    const Bytes half = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    for (int i = 0; i < 4; ++i)
        b.insert(b.end(), one.begin(), one.end());
    for (int i = 0; i < 3; ++i)
        b.insert(b.end(), half.begin(), half.end());
    b.insert(b.end(), 6 * 8, 0);
    return b;
}

TEST(CViewAttribTest, DefaultValues)
{
    const CViewAttrib v;
    EXPECT_EQ(v.m_key, 0);
    EXPECT_TRUE(v.m_name.empty());
    const double expected[13] = {1.0, 1.0, 1.0, 1.0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(v.m_values[i], expected[i]) << i;
}

TEST(CViewAttribTest, StoresKeyNameAndValuesAfterItsClassRecord)
{
    CViewAttrib v;
    v.m_key = 3;
    v.m_name = "Top";
    CArchive out;
    // WriteObject puts the class record in front of what Serialize writes, so the expected bytes
    // are built from both parts.
    out.WriteObject(&v);

    const Bytes body = KeyThreeTopBody();
    ASSERT_EQ(body.size(), 112u);
    Bytes expected = AttribClassRecord(0);
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(out.Buffer(), expected);
}

TEST(CViewAttribTest, LoadsWhateverSchemaTheClassRecordNames)
{
    for (std::uint16_t schema : {0, 1, 9}) {
        SCOPED_TRACE(schema);
        Bytes bytes = AttribClassRecord(schema);
        const Bytes body = KeyThreeTopBody();
        bytes.insert(bytes.end(), body.begin(), body.end());
        CArchive in(bytes);
        std::unique_ptr<CViewAttrib> v(ReadObjectAs<CViewAttrib>(in));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->m_key, 3);
        EXPECT_EQ(v->m_name, "Top");
        EXPECT_EQ(v->m_values[3], 1.0);
        EXPECT_EQ(v->m_values[6], 0.5);
        EXPECT_EQ(v->m_values[12], 0.0);
        // Nothing may be left over, which shows that the schema number does not change how many
        // bytes are read.
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(CViewAttribTest, RoundTripsAndCopies)
{
    CViewAttrib v;
    v.m_key = -12;
    // 300 characters are more than one length byte can count, so this also covers the longer form
    // of the length prefix.
    v.m_name = std::string(300, 'x');
    // The values run from -3 to 12 in steps of 1.25, all different and exact in binary, so a
    // swapped or lost element shows up.
    for (int i = 0; i < 13; ++i)
        v.m_values[i] = i * 1.25 - 3;
    CArchive out;
    out.WriteObject(&v);
    CArchive in(out.Buffer());
    std::unique_ptr<CViewAttrib> read(ReadObjectAs<CViewAttrib>(in));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_key, -12);
    EXPECT_EQ(read->m_name, v.m_name);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(read->m_values[i], v.m_values[i]);

    CViewAttrib copy;
    copy = *read;
    EXPECT_EQ(copy.m_name, v.m_name);
    EXPECT_EQ(copy.m_values[12], v.m_values[12]);
}

TEST(CViewAttribTest, EveryTruncationRaisesTheArchiveException)
{
    Bytes full = AttribClassRecord(0);
    const Bytes body = KeyThreeTopBody();
    full.insert(full.end(), body.begin(), body.end());
    // The full record is 17 + 112 = 129 bytes, so the cuts from 0 to 128 fall inside the class
    // record, the key, the name and the values.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CViewAttrib>(ReadObjectAs<CViewAttrib>(in)), CArchiveException);
    }
}

} // namespace
