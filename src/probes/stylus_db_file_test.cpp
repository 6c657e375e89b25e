// The stylus database file against bytes written here from the format rules: tip 0 alone,
// a qualified tip with an offset, a master and an active tip with a long label; truncated
// and bit-flipped files.
#include "probes/stylus_db_file.h"

#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::ByteWriter;

namespace {

// Field values of one tip, used both to write its bytes and to build the same tip in memory. The
// defaults are those of tip 0 in a fresh database, so TipFields{} stands for tip 0 in the tests
// below: -999 for an angle not set, -1 for rack, bay and type.
struct TipFields {
    double diameter = 0.0;
    double centre[3] = {0, 0, 0};
    double angleA = -999.0;
    double angleB = -999.0;
    std::int32_t rack = -1;
    std::int32_t bay = -1;
    std::uint8_t headIndexed = 0;
    std::string label;
    std::int32_t number = 0;
    std::int32_t type = -1;
};

// Lays out one tip: 103 bytes of fixed fields, the label with its length in front, then three
// 4-byte words. An empty label takes one byte, which makes 103 + 1 + 12 = 116, the figure the
// tests build their offsets from.
void WriteTip(ByteWriter& w, const TipFields& t)
{
    w.F64(t.diameter).I32(-1).F64(t.centre[0]).F64(t.centre[1]).F64(t.centre[2]).F64(t.angleA).F64(t.angleB);
    w.I32(t.rack).I32(t.bay).I32(-1).U8(t.headIndexed).U8(0).I32(-1).U8(0).F64(0).F64(0).F64(0).F64(0);
    w.Text(t.label).I32(t.number).I32(t.type).I32(-1);
}

// Builds a whole file: a 16-bit count, the tips and a 44-byte tail. The tail holds a double, the
// sphere's centre, a word and the numbers of the master and active tips, where -1 means none.
// StylusDbBytes has no part in it, so an error in the writer cannot slip into the expected bytes.
std::vector<std::uint8_t> FileOf(const std::vector<TipFields>& tips, const double sphere[3], std::int32_t master,
                                 std::int32_t active)
{
    ByteWriter w;
    w.U16(static_cast<std::uint16_t>(tips.size()));
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // The first tip brings the class header, 15 bytes of tag, schema, name length and name;
        // later tips refer back to class 1 in 2 bytes.
        if (i == 0)
            w.NewClass(1, "Stylus_tp");
        else
            w.ClassRef(1);
        WriteTip(w, tips[i]);
    }
    w.F64(0).F64(sphere[0]).F64(sphere[1]).F64(sphere[2]).I32(-1).I32(master).I32(active);
    return w.Bytes();
}

// The fields must be complete before ReplaceTip, because the first tip added beside tip 0 becomes
// the master and gives the sphere its centre. The database takes the tip over, so no test deletes
// it.
Stylus_tp* AddTip(StylusDb& db, const TipFields& t)
{
    auto* tip = new Stylus_tp(t.number, t.type);
    tip->m_diameter = t.diameter;
    std::memcpy(tip->m_centre, t.centre, sizeof t.centre);
    tip->m_angleA = t.angleA;
    tip->m_angleB = t.angleB;
    tip->m_rack = t.rack;
    tip->m_bay = t.bay;
    tip->m_headIndexed = t.headIndexed;
    tip->m_label = t.label;
    db.ReplaceTip(tip);
    return tip;
}

void ExpectTip(const Stylus_tp* tip, const TipFields& t)
{
    // A failed assertion leaves this helper only; the calling test goes on. The doubles below
    // compare exactly, since they are stored as their 8 bytes and come back bit for bit.
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_tipNumber, t.number);
    EXPECT_EQ(tip->m_probeType, t.type);
    EXPECT_EQ(tip->m_diameter, t.diameter);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tip->m_centre[i], t.centre[i]);
    EXPECT_EQ(tip->m_angleA, t.angleA);
    EXPECT_EQ(tip->m_angleB, t.angleB);
    EXPECT_EQ(tip->m_rack, t.rack);
    EXPECT_EQ(tip->m_bay, t.bay);
    EXPECT_EQ(tip->m_headIndexed, t.headIndexed);
    EXPECT_EQ(tip->m_label, t.label);
}

class StylusDbFileTest : public ::testing::Test {
protected:
    // tip 1: the master, qualified on the sphere; tip 3: a second ball whose centre lies
    // (0.5, 0, -1) from the master's.
    TipFields m_master{0.11803, {10, 20, -5}, -999, -999, -1, -1, 0, "Master", 1, 0};
    TipFields m_offsetTip{0.0787, {9.5, 20, -4}, 90, 45, 0, 3, 1, "", 3, 0};
    // Equal to the master's centre, because a database built with AddTip takes its sphere from
    // there.
    double m_sphere[3] = {10, 20, -5};
};

TEST_F(StylusDbFileTest, DefaultDatabaseIs177Bytes)
{
    const double origin[3] = {0, 0, 0};
    const std::vector<std::uint8_t> expected = FileOf({TipFields{}}, origin, -1, -1);
    // 2 for the count, 15 for the class header, 116 for tip 0 and 44 for the tail make 177.
    ASSERT_EQ(expected.size(), 177u);
    StylusDb db;
    const std::vector<std::uint8_t> bytes = StylusDbBytes(db);
    EXPECT_EQ(bytes, expected);
    // An angle not set is -999 as the bytes 00 00 00 00 00 38 8F C0 (after the count, the
    // class header, the diameter, a word and the centre).
    const std::uint8_t notSet[] = {0, 0, 0, 0, 0, 0x38, 0x8F, 0xC0};
    EXPECT_EQ(std::memcmp(bytes.data() + 2 + 15 + 8 + 4 + 24, notSet, 8), 0);

    StylusDb read;
    // A tip is active beforehand, so the null checked below shows that reading -1 clears it.
    read.SetActiveTip(0, 0);
    ASSERT_TRUE(ParseStylusDb(expected, read).Ok());
    EXPECT_EQ(read.GetCount(), 1);
    ExpectTip(read.FindTip(0), TipFields{});
    EXPECT_EQ(read.m_activeTip, nullptr);
    EXPECT_EQ(read.m_masterTip, nullptr);
}

TEST_F(StylusDbFileTest, QualifiedTipWithOffsetWritesAndReadsFieldForField)
{
    const std::vector<std::uint8_t> expected = FileOf({TipFields{}, m_master, m_offsetTip}, m_sphere, 1, -1);
    StylusDb db;
    AddTip(db, m_master);  // first into tip 0 alone: the master, its centre the sphere's
    AddTip(db, m_offsetTip);
    ASSERT_EQ(db.m_masterTip, db.FindTip(1));
    EXPECT_EQ(StylusDbBytes(db), expected);

    StylusDb read;
    ASSERT_TRUE(ParseStylusDb(expected, read).Ok());
    ASSERT_EQ(read.GetCount(), 3);
    ExpectTip(read.FindTip(1), m_master);
    ExpectTip(read.FindTip(3), m_offsetTip);
    EXPECT_EQ(read.m_masterTip, read.FindTip(1));
    read.ComputeTipOffset(3);
    // The offset is the reference centre less the tip's: 10 - 9.5 = 0.5 and -5 - (-4) = -1.
    EXPECT_DOUBLE_EQ(read.m_tipOffset[0], 0.5);
    EXPECT_DOUBLE_EQ(read.m_tipOffset[2], -1.0);
    double centre[3];
    read.GetRefSphereCentre(centre);
    EXPECT_EQ(centre[1], 20.0);
}

TEST_F(StylusDbFileTest, MasterAndActiveTipWithLongLabel)
{
    TipFields active = m_offsetTip;
    active.number = 2;
    // Too long for a length of one byte, so the wider form of the length must appear.
    active.label = std::string(300, 'L');
    const std::vector<std::uint8_t> expected = FileOf({TipFields{}, m_master, active}, m_sphere, 1, 2);
    StylusDb db;
    AddTip(db, m_master);
    AddTip(db, active);
    db.SetActiveTip(2, 0);
    const std::vector<std::uint8_t> bytes = StylusDbBytes(db);
    EXPECT_EQ(bytes, expected);
    // The second tip carries only the class reference; the long label 0xFF and 16 bits.
    // After the count, tip 0 with its class header, and the master (tag, fields, "Master").
    const std::size_t third = 2 + (15 + 116) + (2 + 103 + 7 + 12);
    // The low byte comes first: 01 80 is 0x8001, where the top bit marks a class reference and the
    // rest names class 1.
    EXPECT_EQ(bytes[third], 0x01);
    EXPECT_EQ(bytes[third + 1], 0x80);
    EXPECT_EQ(bytes[third + 2 + 103], 0xFF);
    // 300 is 0x012C, stored as 2C 01. The shift binds tighter than the |, so the high byte is
    // moved up before the two are joined.
    EXPECT_EQ(bytes[third + 2 + 104] | bytes[third + 2 + 105] << 8, 300);

    StylusDb read;
    ASSERT_TRUE(ParseStylusDb(expected, read).Ok());
    ExpectTip(read.FindTip(2), active);
    EXPECT_EQ(read.GetCurrentTipNumber(), 2);
    EXPECT_EQ(read.m_masterTip, read.FindTip(1));
}

TEST_F(StylusDbFileTest, AnySchemaIsReadAndUnknownNumbersBindNothing)
{
    ByteWriter w;
    // The file holds tip 1 alone under schema 7, and the master and active number 42 below belongs
    // to no tip in it.
    w.U16(1).NewClass(7, "Stylus_tp");
    WriteTip(w, m_master);
    w.F64(0).F64(0).F64(0).F64(0).I32(-1).I32(42).I32(42);
    StylusDb read;
    ASSERT_TRUE(ParseStylusDb(w.Bytes(), read).Ok());
    EXPECT_TRUE(read.HasTip(0)) << "tip 0 comes back when the file lacks it";
    EXPECT_TRUE(read.HasTip(1));
    EXPECT_EQ(read.m_masterTip, nullptr);
    EXPECT_EQ(read.m_activeTip, nullptr);
}

TEST_F(StylusDbFileTest, EveryTruncationIsRefusedAndLeavesTheDatabase)
{
    const std::vector<std::uint8_t> good = FileOf({TipFields{}, m_master, m_offsetTip}, m_sphere, 1, 3);
    // Goes from the empty file to one that lacks just its last byte. Each round starts from two
    // tips with tip 1 active, so a read that stopped halfway after changing something would show.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        StylusDb db;
        AddTip(db, m_master);
        db.SetActiveTip(1, 0);
        EXPECT_FALSE(ParseStylusDb(std::span(good.data(), n), db).Ok());
        EXPECT_EQ(db.GetCount(), 2);
        EXPECT_EQ(db.GetCurrentTipNumber(), 1);
    }
}

TEST_F(StylusDbFileTest, StructuralDamageIsRefusedWithItsPlace)
{
    const std::vector<std::uint8_t> good = FileOf({TipFields{}, m_master}, m_sphere, 1, 1);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        const char* mentions;
    };
    // The second tip's tag follows the count, the class header and tip 0, at byte 133.
    const std::size_t secondTag = 2 + 15 + 116;
    // Each case changes one byte. A count of 0x60 claims 96 tips where 2 follow; a label length of
    // 0xF0 claims 240 characters where 62 bytes are left.
    const Case cases[] = {
        {"class tag flipped", 2, 0xFE, "tag"},
        {"class name", 8, 'T', "class"},
        {"reference to a class never defined", secondTag, 0x02, "tag"},
        {"back reference in place of a tip", secondTag + 1, 0x00, "tag"},
        {"count beyond the bytes", 0, 0x60, "byte"},
        {"label longer than the file", secondTag + 2 + 103, 0xF0, "byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bad = good;
        bad[c.at] = c.value;
        StylusDb db;
        const StylusDbParseResult result = ParseStylusDb(bad, db);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
        EXPECT_EQ(db.GetCount(), 1);
    }
}

TEST_F(StylusDbFileTest, DuplicateNumbersAndTrailingBytesAreRefused)
{
    // Same number as the master but another label, so the number alone must cause the refusal.
    TipFields twice = m_master;
    twice.label = "Again";
    StylusDb db;
    EXPECT_FALSE(ParseStylusDb(FileOf({TipFields{}, m_master, twice}, m_sphere, 1, 1), db).Ok());
    std::vector<std::uint8_t> longer = FileOf({TipFields{}}, m_sphere, -1, -1);
    longer.push_back(0);
    EXPECT_FALSE(ParseStylusDb(longer, db).Ok());
}

TEST_F(StylusDbFileTest, EveryBitFlipEitherFailsOrKeepsTheInvariants)
{
    // The file has 419 bytes, which makes 3352 flips. Many only alter a value and still parse,
    // hence the two permitted outcomes.
    const std::vector<std::uint8_t> good = FileOf({TipFields{}, m_master, m_offsetTip}, m_sphere, 1, 3);
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> bad = good;
            bad[i] ^= static_cast<std::uint8_t>(1u << bit);
            StylusDb db;
            if (!ParseStylusDb(bad, db).Ok()) {
                // A refused file must leave the fresh database with its tip 0 alone.
                ASSERT_EQ(db.GetCount(), 1);
                continue;
            }
            ASSERT_TRUE(db.HasTip(0)) << "byte " << i << " bit " << bit;
            // A master or active pointer must be null or name a tip in the list, whatever number
            // the flip produced.
            ASSERT_TRUE(!db.m_activeTip || db.Find(db.m_activeTip));
            ASSERT_TRUE(!db.m_masterTip || db.Find(db.m_masterTip));
        }
    }
}

} // namespace
