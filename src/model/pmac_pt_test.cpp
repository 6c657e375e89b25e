// CPmacPt: point types and option bits, equality, and its archive against hand-written bytes.
#include "model/pmac_pt.h"

#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

TEST(CPmacPtTest, NewPointIsAnAbsoluteInterimPoint)
{
    const CPmacPt p;
    EXPECT_EQ(p.m_flags, 0x9u);
    EXPECT_EQ(p.GetType(), CPmacPt::typeInterim);
    EXPECT_TRUE(p.IsAbsolute());
    EXPECT_FALSE(p.IsMetric());
    EXPECT_EQ(p.m_probe, 0);
    EXPECT_EQ(p.m_pcs, 0);
    EXPECT_EQ(p.m_assigned, 0);
    EXPECT_EQ(p.m_rotary, 0);
}

TEST(CPmacPtTest, SetTypeKeepsExactlyOneTypeBit)
{
    struct Case {
        const char* name;
        int type;
        bool ok;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"interim", 0, true, 0x09},     {"measured", 1, true, 0x0A}, {"stand-off", 2, true, 0x0C},
        {"general", 3, true, 0x88},     {"four", 4, false, 0x09},    {"minus one", -1, false, 0x09},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPmacPt p;
        EXPECT_EQ(p.SetType(c.type), c.ok);
        EXPECT_EQ(p.m_flags, c.flags);
        EXPECT_EQ(p.GetType(), c.ok ? c.type : CPmacPt::typeInterim);
        EXPECT_EQ(CPmacPt(c.type).GetType(), c.ok ? c.type : CPmacPt::typeInterim);
    }
}

TEST(CPmacPtTest, TypeIsReadInBitOrder)
{
    struct Case {
        std::uint32_t flags;
        int type;
    };
    for (const Case& c : {Case{0x86, CPmacPt::typeMeasured}, Case{0x84, CPmacPt::typeStandOff},
                          Case{0x80, CPmacPt::typeGeneral}, Case{0x83, CPmacPt::typeInterim},
                          Case{0x38, CPmacPt::typeNone}}) {
        SCOPED_TRACE(c.flags);
        CPmacPt p;
        p.m_flags = c.flags;
        EXPECT_EQ(p.GetType(), c.type);
    }
}

TEST(CPmacPtTest, AbsoluteRelativeAndMetricBits)
{
    CPmacPt p(CPmacPt::typeMeasured);
    p.SetAbsolute(false);
    EXPECT_EQ(p.m_flags, 0x12u);
    EXPECT_FALSE(p.IsAbsolute());
    p.SetMetric(true);
    EXPECT_EQ(p.m_flags, 0x32u);
    EXPECT_TRUE(p.IsMetric());
    p.SetAbsolute(true);
    p.SetMetric(false);
    EXPECT_EQ(p.m_flags, 0x0Au);
}

TEST(CPmacPtTest, EqualityIgnoresTheAssignedFlag)
{
    CPmacPt a, b;
    a.m_position[1] = 2.0;
    b.m_position[1] = 2.0;
    b.m_assigned = 1;
    EXPECT_TRUE(a == b);
    // Equal points: assignment leaves the target as it was, assigned flag included.
    a = b;
    EXPECT_EQ(a.m_assigned, 0);

    struct Case {
        const char* name;
        void (*change)(CPmacPt&);
    };
    const Case cases[] = {
        {"flags", [](CPmacPt& p) { p.SetType(2); }},
        {"position", [](CPmacPt& p) { p.m_position[2] = 1.0; }},
        {"tip vector", [](CPmacPt& p) { p.m_tipVector[0] = 0.1; }},
        {"rotary angle", [](CPmacPt& p) { p.m_rotaryAngle = 0.5; }},
        {"PCS", [](CPmacPt& p) { p.m_pcs = 3; }},
        {"probe", [](CPmacPt& p) { p.m_probe = 4; }},
        {"rotary flag", [](CPmacPt& p) { p.m_rotary = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPmacPt changed = b;
        c.change(changed);
        EXPECT_FALSE(changed == b);
        CPmacPt target;
        target = changed;
        EXPECT_TRUE(target == changed);
        EXPECT_EQ(target.m_assigned, 1);
    }
}

TEST(CPmacPtTest, StoresSeventyTwoBytesAndForgetsTheAssignedFlag)
{
    CPmacPt p(CPmacPt::typeStandOff);
    p.m_position[0] = 1.0;
    p.m_position[2] = -2.5;
    p.m_tipVector[1] = 0.5;
    p.m_rotaryAngle = 2.0;
    p.m_pcs = 3;
    p.m_probe = -1;
    p.m_rotary = 1;
    p.m_assigned = 1;
    CArchive out;
    out.WriteObject(&p);
    const Bytes body = Concat({Bits64(0x3FF0000000000000), Zeros(8), Bits64(0xC004000000000000), Zeros(8),
                               Bits64(0x3FE0000000000000), Zeros(8), Bits64(0x4000000000000000), Le32(0x0C),
                               Le32(3), Le32(-1), Le32(1)});
    ASSERT_EQ(body.size(), 72u);
    const Bytes expected = Concat({ClassRecord(0, "CPmacPt"), body});
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    std::unique_ptr<CPmacPt> back(ReadObjectAs<CPmacPt>(in));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == p);
    EXPECT_EQ(back->m_assigned, 0);
    EXPECT_EQ(back->GetType(), CPmacPt::typeStandOff);
}

TEST(CPmacPtTest, ClassRecordWithAnotherSchemaIsAFormatError)
{
    const Bytes bytes = Concat({ClassRecord(1, "CPmacPt"), Zeros(72)});
    CArchive in(bytes);
    try {
        std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(CPmacPtTest, EveryTruncationRaisesTheArchiveException)
{
    const Bytes full = Concat({ClassRecord(0, "CPmacPt"), Zeros(72)});
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}
