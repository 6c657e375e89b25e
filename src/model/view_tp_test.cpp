// The coordinate-system entry against bytes written by hand from its 162-byte layout.
#include "model/view_tp.h"

#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::initializer_list<std::uint8_t> bytes)
{
    b.insert(b.end(), bytes);
}

void PutZeros(Bytes& b, std::size_t count)
{
    b.insert(b.end(), count, 0);
}

// The value goes through an unsigned type so that the shifts work on plain bits: -1 becomes four
// 0xFF bytes, and 2 becomes 02 00 00 00.
void PutInt32(Bytes& b, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    Put(b, {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)});
}

// The default entry as the layout table spells it out.
Bytes DefaultEntryBytes()
{
    // The bytes are spelled out by hand rather than taken from Serialize, so a change of layout
    // cannot alter both sides of a comparison at once. The parts add up to 4 + 96 + 24 + 12 + 1 +
    // 24 + 1 = 162.
    Bytes b;
    Put(b, {0xFF, 0xFF, 0xFF, 0xFF}); // first number -1, serial -1
    PutZeros(b, 96);                  // origin and axes
    PutZeros(b, 24);                  // axis and origin flags
    // Three axis indices of -1, four bytes each.
    Put(b, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Put(b, {0x00});                   // datum plane code
    PutZeros(b, 24);                  // datum values
    Put(b, {0x50});                   // 'P'
    return b;
}

// The entry is taken by value because Serialize is not const, which lets callers pass const
// entries and temporaries.
Bytes Store(view_tp entry)
{
    CArchive ar;
    entry.Serialize(ar);
    return ar.Buffer();
}

TEST(view_tpTest, DefaultEntryIsTheDocumented162Bytes)
{
    const Bytes expected = DefaultEntryBytes();
    // The size is asserted first, so a slip in the hand-written bytes is reported as such and not
    // as a Serialize mismatch.
    ASSERT_EQ(expected.size(), 162u);
    EXPECT_EQ(Store(view_tp()), expected);
}

TEST(view_tpTest, DefaultValues)
{
    const view_tp e;
    EXPECT_EQ(e.m_firstNumber, -1);
    EXPECT_EQ(e.m_serial, -1);
    EXPECT_EQ(e.m_primaryAxis, -1);
    EXPECT_EQ(e.m_secondaryAxis, -1);
    EXPECT_EQ(e.m_thirdAxis, -1);
    EXPECT_EQ(e.m_type, 'P');
    EXPECT_EQ(e.m_datumPlaneCode, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.m_origin[i], 0.0);
        EXPECT_EQ(e.m_axisFlags[i], 0);
        EXPECT_EQ(e.m_originFlags[i], 0);
        EXPECT_EQ(e.m_datumValues[i], 0.0);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(e.m_axes[i][j], 0.0);
    }
    // All six flags start at 0, so a new entry is not complete.
    EXPECT_FALSE(e.IsComplete());
}

view_tp SampleEntry()
{
    view_tp e;
    e.m_firstNumber = 7;
    e.m_serial = 3;
    e.m_origin[0] = 1.5;
    e.m_origin[1] = -2.25;
    e.m_origin[2] = 10.0;
    // Gives 0.5 to 8.5 row by row, each element different, so swapped rows and columns would show.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e.m_axes[i][j] = i * 3 + j + 0.5;
    // The axis flags become 1, 0, 1 and the origin flags 0, 1, 0, so exchanging the two arrays
    // changes the bytes.
    e.m_axisFlags[0] = 1;
    e.m_axisFlags[2] = 1;
    e.m_originFlags[1] = 1;
    e.m_primaryAxis = 2;
    e.m_secondaryAxis = 0;
    e.m_thirdAxis = 1;
    e.m_datumPlaneCode = 'A';
    e.m_datumValues[2] = 0.004;
    e.m_type = 'F';
    return e;
}

TEST(view_tpTest, FieldsGoInLayoutOrder)
{
    const view_tp e = SampleEntry();
    Bytes expected;
    Put(expected, {0x07, 0x00, 0x03, 0x00});
    auto putDouble = [&](double v) {
        std::uint8_t raw[8];
        // Copies the double in the byte order of the machine running the test, which equals the
        // stored order on a little-endian one.
        std::memcpy(raw, &v, 8);
        expected.insert(expected.end(), raw, raw + 8);
    };
    putDouble(1.5);
    putDouble(-2.25);
    putDouble(10.0);
    for (int k = 0; k < 9; ++k)
        putDouble(k + 0.5);
    // Nine 32-bit numbers in a row: the axis flags 1, 0, 1, the origin flags 0, 1, 0, then the
    // primary, secondary and third axis 2, 0, 1.
    for (std::int32_t v : {1, 0, 1, 0, 1, 0, 2, 0, 1})
        PutInt32(expected, v);
    Put(expected, {'A'});
    putDouble(0.0);
    putDouble(0.0);
    putDouble(0.004);
    Put(expected, {'F'});
    EXPECT_EQ(Store(e), expected);
}

TEST(view_tpTest, RoundTripsEveryField)
{
    const view_tp e = SampleEntry();
    const Bytes bytes = Store(e);
    CArchive ar(bytes);
    view_tp read;
    read.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
    // Storing the loaded entry again compares all the serialized fields at once; the checks after
    // it name a few values directly.
    EXPECT_EQ(Store(read), bytes);
    EXPECT_EQ(read.m_serial, 3);
    // Row 2, column 1 was set to 2 * 3 + 1 + 0.5 = 7.5.
    EXPECT_EQ(read.m_axes[2][1], 7.5);
    EXPECT_EQ(read.m_type, 'F');
}

TEST(view_tpTest, AssignmentCopiesEveryField)
{
    const view_tp e = SampleEntry();
    view_tp copy;
    copy = e;
    EXPECT_EQ(Store(copy), Store(e));
}

TEST(view_tpTest, CompleteOnlyWithAllSixFlags)
{
    view_tp e;
    for (int i = 0; i < 3; ++i)
        e.m_axisFlags[i] = e.m_originFlags[i] = 1;
    EXPECT_TRUE(e.IsComplete());
    // One cleared flag out of six is enough to make the entry incomplete.
    e.m_originFlags[2] = 0;
    EXPECT_FALSE(e.IsComplete());
}

TEST(view_tpTest, EveryTruncationRaisesEndOfFile)
{
    const Bytes full = DefaultEntryBytes();
    // Cuts the entry at each length from 0 to 161, so the data ends once before and once inside
    // each field.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive ar(std::span(full.data(), n));
        view_tp e;
        try {
            // Reaching the line after this call means that a short entry was accepted, which
            // counts as a failure.
            e.Serialize(ar);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& ex) {
            EXPECT_EQ(ex.m_cause, CArchiveException::endOfFile);
        }
    }
}

// The record is 6 + 7 = 13 bytes: the new-class tag, the schema, the name length and the name.
Bytes ViewClassRecord(std::uint16_t schema)
{
    Bytes b = {0xFF, 0xFF, static_cast<std::uint8_t>(schema), static_cast<std::uint8_t>(schema >> 8), 7, 0};
    for (char c : std::string("view_tp"))
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

TEST(view_tpTest, AsAnObjectCarriesSchemaOne)
{
    CArchive out;
    const view_tp e;
    out.WriteObject(&e);
    // The schema is 1, the number given to IMPLEMENT_SERIAL, and the same 162 bytes follow as in a
    // direct Serialize call.
    Bytes expected = ViewClassRecord(1);
    const Bytes body = DefaultEntryBytes();
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    std::unique_ptr<view_tp> read(ReadObjectAs<view_tp>(in));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_type, 'P');
}

TEST(view_tpTest, RejectsAClassRecordWithAnotherSchema)
{
    // Covers the neighbours below and above schema 1, and the largest 15-bit number.
    for (std::uint16_t schema : {0, 2, 0x7FFF}) {
        SCOPED_TRACE(schema);
        Bytes bytes = ViewClassRecord(schema);
        const Bytes body = DefaultEntryBytes();
        bytes.insert(bytes.end(), body.begin(), body.end());
        CArchive in(bytes);
        try {
            std::unique_ptr<view_tp> read(ReadObjectAs<view_tp>(in));
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& ex) {
            // The body is complete and valid, so the cause must be the schema and not an early end
            // of the data.
            EXPECT_EQ(ex.m_cause, CArchiveException::badSchema);
        }
    }
}

} // namespace
