// The flag words: start values, bit operations and their archive bytes.
#include "model/flag_words.h"
#include "model/program_flags.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "platform/archive.h"
#include "support/stored_word.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A class record as the archive writes it for a new class: the new-class tag, the
// schema, the name length and the name.
Bytes FlagClassRecord(std::uint16_t schema, const std::string& name)
{
    // Both 16-bit fields go low byte first. The high byte of the name length is fixed at 0, so the
    // record is right only for names of up to 255 characters. For schema 1 and "PEflags" the
    // result is FF FF 01 00 07 00 followed by the seven letters.
    Bytes b = {0xFF, 0xFF, static_cast<std::uint8_t>(schema), static_cast<std::uint8_t>(schema >> 8),
               static_cast<std::uint8_t>(name.size()), 0};
    for (char c : name)
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

// Takes the first sequence by value, so the caller's record stays unchanged while the copy grows.
Bytes Append(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stores through a fresh archive on each call, so no class written earlier can affect the bytes
// and the full class record comes first.
template <typename T>
Bytes StoreObject(const T& object)
{
    CArchive ar;
    ar.WriteObject(&object);
    return ar.Buffer();
}

// The archive hands back a raw pointer, and the unique_ptr takes ownership of it. The callers
// assert that it is not null before they read the word.
template <typename T>
std::unique_ptr<T> LoadObject(const Bytes& bytes)
{
    CArchive ar(bytes);
    return std::unique_ptr<T>(ReadObjectAs<T>(ar));
}

TEST(CFlagWordTest, StartValuesPerClass)
{
    // Three classes do not start at zero: Bitflags has bit 7 set, CMMflags has bits 1 and 12, and
    // ReportFlags has the whole low half.
    EXPECT_EQ(Bitflags().GetWord(), 0x80u);
    EXPECT_EQ(SPCflags().GetWord(), 0u);
    EXPECT_EQ(PEflags().GetWord(), 0u);
    EXPECT_EQ(Offflags().GetWord(), 0u);
    EXPECT_EQ(CMMflags().GetWord(), 0x1002u);
    EXPECT_EQ(SCRflags().GetWord(), 0u);
    EXPECT_EQ(ReportFlags().GetWord(), 0xFFFFu);
}

TEST(CFlagWordTest, SelectingACharacteristicTouchesOnlyItsBit)
{
    SPCflags flags;
    flags.Select(31);
    flags.Select(3);
    // Bit 31 gives 0x80000000 and bit 3 gives 0x8. The highest bit is used on purpose, since it is
    // the one a signed shift would get wrong.
    EXPECT_EQ(flags.GetWord(), 0x80000008u);
    EXPECT_TRUE(flags.IsBitSet(31));
    EXPECT_FALSE(flags.IsBitSet(30));
    flags.Deselect(31);
    EXPECT_EQ(flags.GetWord(), 0x8u);
    // Numbers outside 0..31 read clear and change nothing.
    flags.Select(32);
    flags.Select(-1);
    EXPECT_EQ(flags.GetWord(), 0x8u);
    EXPECT_FALSE(flags.IsBitSet(32));
    EXPECT_FALSE(flags.IsBitSet(-1));
}

TEST(CFlagWordTest, CopyAssignmentAndEqualityFollowTheWord)
{
    Bitflags a;
    // The temporary switches object works on the word it is given, so the new value stays in the
    // flags object after the temporary is gone. Take replaces the whole word, including the start
    // value 0x80.
    FormatSwitches(a).Take(0x1000003u);
    Bitflags b(a);
    EXPECT_EQ(b.GetWord(), 0x1000003u);
    EXPECT_TRUE(a == b);
    // A fresh object holds 0x80 and not 0x1000003, so the two must differ until the assignment.
    Bitflags c;
    EXPECT_FALSE(a == c);
    c = a;
    EXPECT_TRUE(a == c);

    PEflags p;
    p = testsupport::StoredWord<PEflags>(0x7FFFu);
    PEflags q;
    q = p;
    EXPECT_TRUE(p == q);

    CMMflags o;
    OptionSwitches(o).Take(0xFFFFFFFFu);
    EXPECT_EQ(o.GetWord(), 0xFFFFFFFFu);
}

TEST(BitflagsTest, HasToleranceFormatLooksAtBitsSevenToTen)
{
    struct Case { const char* name; std::uint32_t word; bool expected; };
    // The four format bits together make the mask 0x780. The last word, 0x840, sets bits 6 and 11,
    // just outside both ends of that range, so a mask one bit too wide would be caught.
    const Case cases[] = {{"none", 0x0, false},         {"bilateral", 0x80, true}, {"MMC", 0x100, true},
                          {"LMC", 0x200, true},         {"RFS", 0x400, true},      {"neighbours only", 0x840, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitflags flags;
        FormatSwitches(flags).Take(c.word);
        EXPECT_EQ(flags.HasToleranceFormat(), c.expected);
    }
}

TEST(BitflagsTest, ApplyToleranceFormatLeavesExactlyOneFormat)
{
    struct Case { const char* name; std::uint32_t target; std::uint32_t source; std::uint32_t expected; };
    // The lowest set bit among 7, 8 and 9 of the source wins, and bit 10 is the fallback when none
    // of them is set. In the first case source 0x300 has bits 8 and 9, so the target loses 0x400
    // and gains 0x100. In the last case target 0x1903 loses 0x100, keeps 0x1803 and gains 0x80.
    const Case cases[] = {
        {"MMC and LMC onto RFS gives MMC", 0x400, 0x300, 0x100},
        {"source without 7 to 9 gives RFS", 0x80, 0x0, 0x400},
        {"source RFS alone gives RFS", 0x100, 0x400, 0x400},
        {"bilateral wins over the rest", 0x0, 0x780, 0x80},
        {"LMC alone", 0x780, 0x200, 0x200},
        {"other bits of the target stay", 0x1803 | 0x100, 0x80 | 0x1, 0x1803 | 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitflags target;
        FormatSwitches(target).Take(c.target);
        Bitflags source;
        FormatSwitches(source).Take(c.source);
        target.ApplyToleranceFormat(source);
        EXPECT_EQ(target.GetWord(), c.expected);
    }
}

TEST(PEflagsTest, CountBitsCountsCharacteristicBitsOnly)
{
    struct Case { const char* name; std::uint32_t word; int expected; };
    // Bit 10 lies within the low fifteen bits but is not counted, so 0x7FFF gives 14 and 0x400
    // gives 0. Bits 15 to 31 are not counted either.
    const Case cases[] = {{"all fifteen low bits", 0x7FFF, 14}, {"bit 10 alone", 0x400, 0},
                          {"none", 0x0, 0},                     {"bits above 14", 0xFFFF8000, 0},
                          {"bits 0 and 14", 0x4001, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PEflags flags;
        flags = testsupport::StoredWord<PEflags>(c.word);
        EXPECT_EQ(flags.CountBits(), c.expected);
    }
}

TEST(CFlagWordTest, RawFormWritesTheWordLittleEndian)
{
    // The raw form has no class record in front, only the four bytes of the word. Reading it back
    // must use up exactly those four, which the check on the remaining bytes confirms.
    Bitflags flags;
    FormatSwitches(flags).Take(0x1000003u);
    CArchive ar;
    flags.WriteRaw(ar);
    EXPECT_EQ(ar.Buffer(), (Bytes{0x03, 0x00, 0x00, 0x01}));

    CArchive in(ar.Buffer());
    Bitflags read;
    read.ReadRaw(in);
    EXPECT_EQ(read.GetWord(), 0x1000003u);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(CFlagWordTest, StoredAloneEachClassWritesItsClassRecordAndWord)
{
    Bitflags bit;
    FormatSwitches(bit).Take(0x1000003u);
    SPCflags spc;
    spc = testsupport::StoredWord<SPCflags>(0x12345678u);
    PEflags pe;
    pe = testsupport::StoredWord<PEflags>(0x4001u);
    Offflags off;
    off = testsupport::StoredWord<Offflags>(0x80000000u);
    SCRflags scr;
    scr = testsupport::StoredWord<SCRflags>(0xFFFu);
    // Left at its start word 0xFFFF, which is still written as four bytes, with the upper two
    // zero.
    ReportFlags report;
    CMMflags cmm;
    // The high half is filled so that its loss shows: 0xABCD1234 is stored as 34 12, two bytes
    // where the other classes write four.
    OptionSwitches(cmm).Take(0xABCD1234u);

    struct Case { const char* name; Bytes stored; Bytes expected; };
    const Case cases[] = {
        {"Bitflags", StoreObject(bit), Append(FlagClassRecord(0, "Bitflags"), {0x03, 0x00, 0x00, 0x01})},
        {"SPCflags", StoreObject(spc), Append(FlagClassRecord(0, "SPCflags"), {0x78, 0x56, 0x34, 0x12})},
        {"PEflags", StoreObject(pe), Append(FlagClassRecord(0, "PEflags"), {0x01, 0x40, 0x00, 0x00})},
        {"Offflags", StoreObject(off), Append(FlagClassRecord(0, "Offflags"), {0x00, 0x00, 0x00, 0x80})},
        {"SCRflags", StoreObject(scr), Append(FlagClassRecord(0, "SCRflags"), {0xFF, 0x0F, 0x00, 0x00})},
        {"ReportFlags", StoreObject(report), Append(FlagClassRecord(0, "ReportFlags"), {0xFF, 0xFF, 0x00, 0x00})},
        {"CMMflags keeps the low half only", StoreObject(cmm), Append(FlagClassRecord(0, "CMMflags"), {0x34, 0x12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stored, c.expected);
    }
}

TEST(CFlagWordTest, LoadsEachClassFromHandWrittenBytes)
{
    // The bytes are spelled out here and not produced by StoreObject, so a mistake made alike in
    // writing and reading cannot cancel itself out.
    auto spc = LoadObject<SPCflags>(Append(FlagClassRecord(0, "SPCflags"), {0x78, 0x56, 0x34, 0x12}));
    ASSERT_TRUE(spc);
    EXPECT_EQ(spc->GetWord(), 0x12345678u);

    auto report = LoadObject<ReportFlags>(Append(FlagClassRecord(0, "ReportFlags"), {0x01, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->GetWord(), 0x1u);

    auto off = LoadObject<Offflags>(Append(FlagClassRecord(0, "Offflags"), {0x00, 0x00, 0x00, 0x80}));
    ASSERT_TRUE(off);
    EXPECT_EQ(off->GetWord(), 0x80000000u);
}

TEST(CMMflagsTest, ReadingChangesOnlyTheLowHalf)
{
    CMMflags flags;
    // Sets the high half before the read. The two bytes 34 12 then replace only the low half, and
    // 0xABCD must survive.
    OptionSwitches(flags).Take(0xABCD0000u);
    const Bytes raw = {0x34, 0x12};
    CArchive in(raw);
    flags.ReadRaw(in);
    EXPECT_EQ(flags.GetWord(), 0xABCD1234u);

    // A loaded object starts from the constructor's word, whose high half is 0.
    auto loaded = LoadObject<CMMflags>(Append(FlagClassRecord(0, "CMMflags"), {0xFF, 0xFF}));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWord(), 0xFFFFu);
}

TEST(CFlagWordTest, RejectsTruncatedAndForeignSchemaInput)
{
    struct Case { const char* name; Bytes bytes; CArchiveException::Cause cause; };
    // The first two inputs each stop one byte short: three bytes of a four-byte word, and one byte
    // of the two that CMMflags reads. The schema case carries a complete word, so only the schema
    // number can be the reason for its exception.
    const Case cases[] = {
        {"word cut short", Append(FlagClassRecord(0, "Bitflags"), {0x03, 0x00, 0x00}), CArchiveException::endOfFile},
        {"CMMflags cut short", Append(FlagClassRecord(0, "CMMflags"), {0x03}), CArchiveException::endOfFile},
        {"schema 1", Append(FlagClassRecord(1, "PEflags"), {0, 0, 0, 0}), CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive ar(c.bytes);
        try {
            // No expected class is passed, so the record's name picks the type. The unique_ptr
            // frees the object if the read succeeds against expectation, and the next line then
            // reports the failure.
            std::unique_ptr<CObject> object(ar.ReadObject(nullptr));
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}

TEST(CFlagWordTest, ReadingAsTheWrongClassIsRefused)
{
    // The record and its word are complete and valid for SPCflags, so the mismatch with the
    // requested class is the only cause for the exception.
    const Bytes bytes = Append(FlagClassRecord(0, "SPCflags"), {0, 0, 0, 0});
    CArchive ar(bytes);
    EXPECT_THROW(std::unique_ptr<Bitflags>(ReadObjectAs<Bitflags>(ar)), CArchiveException);
}

TEST(BitflagsTest, AssignFromCanKeepTheProgramOffLineBit)
{
    struct Case { const char* name; std::uint32_t source; std::uint32_t program; bool keep; std::uint32_t expected; };
    // With keep set, bit 5 (0x20) comes from the program-wide format word and every other bit from
    // the source. So 0x1081 becomes 0x10A1 when the program has the bit, and 0x10A1 becomes 0x1081
    // when the program word is 0x81. Without keep, the program word plays no part.
    const Case cases[] = {
        {"plain copy", 0x1081, 0x20, false, 0x1081},
        {"plain copy drops nothing", 0x10A1, 0x0, false, 0x10A1},
        {"keep sets bit 5 from the program word", 0x1081, 0x20, true, 0x10A1},
        {"keep clears bit 5 when the program word lacks it", 0x10A1, 0x81, true, 0x1081},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramGlobals();
        g_globalData.Format().Take(c.program);
        Bitflags source;
        FormatSwitches(source).Take(c.source);
        Bitflags target;
        // Starting with all bits set shows that nothing of the target's old word survives the
        // assignment.
        FormatSwitches(target).Take(0xFFFFFFFFu);
        EXPECT_EQ(target.AssignFrom(source, c.keep), c.expected);
        EXPECT_EQ(target.GetWord(), c.expected);
    }
    // The format word is shared by the whole process, so it is put back for the tests that run
    // later.
    ResetProgramGlobals();
}

} // namespace
