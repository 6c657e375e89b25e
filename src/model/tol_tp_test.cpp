// tol_tp and a tolerance list against bytes written by hand from the archive rules.
#include "model/tol_tp.h"

#include "model/record_list.h"
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

// The item is allocated with new and belongs to the caller: the tests here hand it to a list or to
// a unique_ptr.
tol_tp* MakeTol(char letter, std::uint8_t flag, double value, double plus, double minus)
{
    auto* t = new tol_tp;
    t->m_letter = letter;
    t->m_flag = flag;
    t->m_value = value;
    t->m_plus = plus;
    t->m_minus = minus;
    return t;
}

} // namespace

TEST(tol_tpTest, ListOfThreeStoresOneClassRecordAndTwoReferences)
{
    CObList* list = new CObList;
    list->AddTail(MakeTol('X', 1, 1.0, 0.5, -0.5));
    list->AddTail(MakeTol('D', 0, 0.5, 2.0, -2.5));
    list->AddTail(MakeTol('Z', 1, -2.5, 0.0, 0.0));
    CArchive out;
    out.WriteObject(list);

    // These are the IEEE 754 bit patterns of 1.0, 0.5, -0.5, 2.0 and -2.5, written out so that the
    // expected bytes do not come from the code under test.
    const Bytes one = Bits64(0x3FF0000000000000), half = Bits64(0x3FE0000000000000);
    const Bytes minusHalf = Bits64(0xBFE0000000000000), two = Bits64(0x4000000000000000);
    const Bytes minusTwoHalf = Bits64(0xC004000000000000), zero = Zeros(8);
    // Index 1 the CObList class, 2 the list, 3 the tol_tp class, 4 to 6 the items.
    const Bytes expected = Concat({ClassRecord(0, "CObList"), {0x03, 0x00},
                                   ClassRecord(1, "tol_tp"), {'X', 0x01}, one, half, minusHalf,
                                   ClassRef(3), {'D', 0x00}, half, two, minusTwoHalf,
                                   ClassRef(3), {'Z', 0x01}, minusTwoHalf, zero, zero});
    EXPECT_EQ(out.Buffer(), expected);
    FreeRecordList(&list, 'T');

    // Reading starts from the handwritten bytes, not from the archive just written, so matching
    // mistakes in writer and reader cannot cancel out.
    CArchive in(expected);
    CObList* back = ReadObjectAs<CObList>(in);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetCount(), 3);
    POSITION pos = back->GetHeadPosition();
    const char letters[] = {'X', 'D', 'Z'};
    const double values[] = {1.0, 0.5, -2.5};
    const double minus[] = {-0.5, -2.5, 0.0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CObject* obj = back->GetNext(pos);
        // The class is asserted before the static_cast, which does no check of its own.
        ASSERT_TRUE(obj->IsKindOf(RUNTIME_CLASS(tol_tp)));
        const auto* t = static_cast<tol_tp*>(obj);
        EXPECT_EQ(t->m_letter, letters[i]);
        EXPECT_EQ(t->m_value, values[i]);
        EXPECT_EQ(t->m_minus, minus[i]);
    }
    FreeRecordList(&back, 'T');
}

TEST(tol_tpTest, AssignmentCopiesEveryFieldAndSelfAssignmentChangesNothing)
{
    std::unique_ptr<tol_tp> source(MakeTol('R', 1, 0.25, 0.01, -0.02));
    tol_tp copy;
    copy = *source;
    EXPECT_EQ(copy.m_letter, 'R');
    EXPECT_EQ(copy.m_flag, 1);
    EXPECT_EQ(copy.m_value, 0.25);
    EXPECT_EQ(copy.m_plus, 0.01);
    EXPECT_EQ(copy.m_minus, -0.02);

    // Assigning through a reference to the same object makes this a self-assignment, after which
    // the values must still be there.
    tol_tp& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.m_letter, 'R');
    EXPECT_EQ(copy.m_minus, -0.02);
}

TEST(tol_tpTest, EveryTruncationRaisesTheArchiveException)
{
    std::unique_ptr<tol_tp> t(MakeTol('A', 1, 1.0, 2.0, 3.0));
    CArchive out;
    out.WriteObject(t.get());
    const Bytes full = out.Buffer();
    // The 26 bytes are one for the letter, one for the flag and 3 * 8 for the doubles.
    ASSERT_EQ(full.size(), ClassRecord(1, "tol_tp").size() + 26);
    // Each proper prefix is tried, from no bytes to one byte short, so the cut falls in the class
    // record as well as in every field. The full length is left out because it would read
    // successfully. The unique_ptr frees the object if a read returns one instead of throwing.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}
