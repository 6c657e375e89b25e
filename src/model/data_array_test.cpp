// The attribute bag: its operations, its edge cases and its archive.
#include "model/data_array.h"

#include "model/data_attrib.h"
#include "model/hit_tp.h"
#include "model/profile_band_hook.h"
#include "model/view_attrib.h"
#include "platform/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace testsupport;

namespace {

// The cast gives null for an element that is not a CDataAttrib, so a caller must know what sits at
// index i before it dereferences the result.
const CDataAttrib* AttribAt(const CDataArray& bag, int i)
{
    return dynamic_cast<const CDataAttrib*>(bag.GetAt(i));
}

// Feature numbers by unique id for the reference lists.
CDataArray::FeatureNumberById Numbers(std::map<std::uint32_t, int> table)
{
    // The table is captured by value because the returned function outlives the parameter. An
    // unknown id gives -1, which differs from 0, the number a known but unnumbered feature has in
    // these tests.
    return [table](std::uint32_t id) {
        auto it = table.find(id);
        return it == table.end() ? -1 : it->second;
    };
}

} // namespace

TEST(CDataArrayTest, PartEdgeCases)
{
    {
        SCOPED_TRACE("diameter sub-id doubles the triple");
        CDataArray bag;
        bag.SetTriple(1088, 1088, 0.25, 0.0, 0.0);
        double out[3];
        ASSERT_TRUE(bag.GetTriple(1088, 1088, out));
        // Both 0.25 and its double are exact in binary, so plain equality holds here.
        EXPECT_EQ(out[0], 0.5);
    }
    {
        SCOPED_TRACE("precision");
        CDataArray bag;
        EXPECT_EQ(bag.GetPrecision(4), 4);
        // A stored 0 counts as no setting, so the caller's default of 4 comes back. Then 12 is
        // held as 8, and -1 leaves the reading at 8.
        bag.SetPrecision(0);
        EXPECT_EQ(bag.GetPrecision(4), 4);
        bag.SetPrecision(12);
        EXPECT_EQ(bag.GetInt(761), 8);
        bag.SetPrecision(-1);
        EXPECT_EQ(bag.GetPrecision(4), 8);
        bag.SetPrecision(3);
        EXPECT_EQ(bag.GetPrecision(4), 3);
        // Five readings and four SetPrecision calls later there is still a single 761 attribute,
        // because the setter replaces instead of appending.
        EXPECT_EQ(bag.CountId(761), 1);
    }
    {
        SCOPED_TRACE("pair stored with sub-id 0 reads as absent");
        CDataArray bag;
        bag.AddPair(288, 0);
        EXPECT_TRUE(bag.HasId(288));
        // HasPair answers with the matching sub-id itself, not with a yes or no. A pair whose
        // sub-id is 0 therefore looks the same as no pair, and HasId is the call that can tell
        // them apart.
        EXPECT_EQ(bag.HasPair(288, 0), 0);
        bag.AddPair(939, 1162);
        EXPECT_EQ(bag.HasPair(939, 1162), 1162);
        EXPECT_EQ(bag.HasPair(939, 1163), 0);
    }
    {
        SCOPED_TRACE("n-th scalar past the end gives the default");
        CDataArray bag;
        bag.AddScalar(1268, 5.0);
        // n counts from 1: with one value stored, n = 1 finds 5.0, while 0 and 2 both fall back to
        // -1.0.
        EXPECT_EQ(bag.GetNthScalar(1268, 2, -1.0), -1.0);
        EXPECT_EQ(bag.GetNthScalar(1268, 1, -1.0), 5.0);
        EXPECT_EQ(bag.GetNthScalar(1268, 0, -1.0), -1.0);
    }
    {
        SCOPED_TRACE("view vectors gain the missing 10002");
        CDataArray bag;
        // This 10000 attribute exists beforehand with sub-id 2, while 10002 and 10003 do not.
        // SetMeasureVectors has to reuse the first, changing its sub-id to 5 and its nines to
        // vector a, and append the other two.
        bag.SetTriple(10000, 2, 9.0, 9.0, 9.0);
        const double a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, c[3] = {0, 0, 1};
        bag.SetMeasureVectors(5, a, b, c);
        EXPECT_EQ(bag.CountId(10000), 1);
        EXPECT_EQ(bag.GetInt(10000), 5);
        EXPECT_EQ(bag.CountId(10002), 1);
        EXPECT_EQ(bag.CountId(10003), 1);
        double x[3], y[3], z[3];
        bag.GetMeasureVectors(x, y, z);
        EXPECT_EQ(x[0], 1.0);
        EXPECT_EQ(y[1], 1.0);
        EXPECT_EQ(z[2], 1.0);
        EXPECT_EQ(x[1], 0.0);
    }
}

TEST(CDataArrayTest, ReferenceListFormats)
{
    CDataArray bag;
    // Each reference is its own 1268 attribute, with the feature's unique id held as a double in
    // the first value.
    for (double id : {10.0, 11.0, 12.0})
        bag.AddScalar(1268, id);
    const auto numbers = Numbers({{10, 4}, {11, 7}, {12, 9}});

    struct Case {
        const char* name;
        unsigned caption;
        int maximum;
        bool parentheses;
        const char* expected;
    };
    // Three references are stored. A maximum of 2 lists 4 and 7 and marks the rest with dots; a
    // maximum of 3 lists all of them and adds no dots; a maximum of 0 leaves only the caption and
    // the dots.
    const Case cases[] = {
        {"maximum two", 0, 2, false, "4,7..."},
        {"caption and parentheses", 1268, 2, true, "( Ref. Feature No. 4,7... )"},
        {"all fit", 0, 3, false, "4,7,9"},
        {"caption only when nothing is listed", 1268, 0, false, "Ref. Feature No. ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bag.FormatRefList(c.caption, 1268, c.maximum, c.parentheses, numbers), c.expected);
    }
}

TEST(CDataArrayTest, ReferenceListSkipsUnnumberedAndForeignIds)
{
    CDataArray bag;
    bag.AddScalar(1268, 3.9);        // cut towards zero: id 3
    bag.AddScalar(1268, 20.0);       // no such feature
    bag.AddScalar(1268, -1.0);       // outside the id range
    // Converting NaN or 1e300 to an integer is undefined in C++, so the range has to be checked
    // before the cast.
    bag.AddScalar(1268, std::nan(""));
    bag.AddScalar(1268, 1e300);
    bag.AddScalar(1268, 21.0);       // unnumbered (0)
    bag.AddScalar(1268, 22.0);
    const auto numbers = Numbers({{3, 2}, {21, 0}, {22, 5}});
    // Of the seven references only id 3 (number 2) and id 22 (number 5) have a usable number. The
    // five skipped ones add no dots, since dots stand for numbers left out by the maximum.
    EXPECT_EQ(bag.FormatRefList(0, 1268, 10, false, numbers), "2,5");
    EXPECT_EQ(bag.FormatRefList(1268, 1268, 1, false, numbers), "Ref. Feature No. 2...");

    CDataArray none;
    // With nothing to list and no caption the result is empty even though parentheses are asked
    // for; a caption keeps them.
    EXPECT_EQ(none.FormatRefList(0, 1268, 5, true, numbers), "");
    EXPECT_EQ(none.FormatRefList(1268, 1268, 5, true, numbers), "( Ref. Feature No. )");
}

TEST(CDataArrayTest, SetOperationsReplaceTheFirstOrAppend)
{
    CDataArray bag;
    // The return value is the index of the attribute written. Sub-id 0 does not match 461, so the
    // second call appends at 1, and the third finds the exact pair again at 0.
    EXPECT_EQ(bag.SetTriple(461, 461, 1, 2, 3), 0);
    EXPECT_EQ(bag.SetTriple(461, 0, 4, 5, 6), 1);
    EXPECT_EQ(bag.SetTriple(461, 461, 7, 8, 9), 0);
    double out[3];
    ASSERT_TRUE(bag.GetTriple(461, 461, out));
    EXPECT_EQ(out[2], 9.0);
    // The first flag turns inches into millimetres, so 4.0 reads as 101.6; setting the second flag
    // as well leaves the first value at 4.0.
    EXPECT_TRUE(bag.GetTripleScaled(461, 0, true, false, out));
    EXPECT_DOUBLE_EQ(out[0], 4.0 * 25.4);
    EXPECT_TRUE(bag.GetTripleScaled(461, 0, true, true, out));
    EXPECT_EQ(out[0], 4.0);
    EXPECT_FALSE(bag.GetTriple(461, 9, out));
    // A failed lookup clears the output, which still held 4.0 from the call before.
    EXPECT_EQ(out[0], 0.0);

    bag.SetTripleById(461, -1, -2, -3); // first with the id, whatever its sub-id
    EXPECT_EQ(bag.GetVector(461).x, -1.0);
    // The sub-id is still 461, so SetTripleById changed only the values of the attribute at index
    // 0. When it has to create one, as for 5643 below, the sub-id is 0.
    EXPECT_EQ(bag.GetInt(461), 461);
    bag.SetTripleById(5643, 1, 1, 1);
    EXPECT_EQ(bag.GetInt(5643), 0);
    EXPECT_EQ(bag.GetVector(5644).y, 0.0);

    bag.SetScalar(461, 0.5); // values 2 and 3 kept
    EXPECT_EQ(bag.GetVector(461).y, -2.0);
    EXPECT_EQ(bag.GetScalar(461), 0.5);
    EXPECT_EQ(bag.GetScalar(997), 0.0);
    bag.SetScalar(997, 12.0);
    EXPECT_EQ(bag.GetScalar(997), 12.0);

    bag.SetInt(1000, 3);
    bag.SetInt(1000, 4);
    EXPECT_EQ(bag.GetInt(1000), 4);
    EXPECT_EQ(bag.CountOf(1000), 1);

    // The second argument picks the string used when no text is stored: 0 gives an empty one, 1648
    // gives the string of that id. Once a text is stored it wins.
    EXPECT_EQ(bag.GetText(1648, 0), "");
    EXPECT_EQ(bag.GetText(1648, 1648), "File Name");
    bag.SetText(1648, "part.igs");
    bag.SetText(1648, "part2.igs");
    EXPECT_EQ(bag.GetText(1648, 1648), "part2.igs");
    EXPECT_EQ(bag.CountId(1648), 1);
}

TEST(CDataArrayTest, RemoveAndCount)
{
    CDataArray bag;
    bag.AddScalar(1088, 1.0);
    bag.AddPair(939, 1162);
    bag.AddScalar(1088, 2.0);
    bag.AddPair(939, 1162); // exists: not added again
    bag.AddPair(939, 1198);
    bag.AddScalar(1088, 3.0);
    // Six calls leave five elements, because the repeated pair (939, 1162) is refused.
    EXPECT_EQ(bag.GetSize(), 5);
    EXPECT_EQ(bag.CountId(1088), 3);
    EXPECT_TRUE(bag.RemovePair(939, 1198));
    EXPECT_FALSE(bag.RemovePair(939, 1198));
    // With the pair (939, 1198) gone, the last two 1088 attributes are neighbours. A loop that
    // stepped forward after each removal would skip the second of them and return 2.
    EXPECT_EQ(bag.RemoveId(1088), 3);
    EXPECT_EQ(bag.RemoveId(1088), 0);
    ASSERT_EQ(bag.GetSize(), 1);
    EXPECT_EQ(AttribAt(bag, 0)->m_subId, 1162);
    bag.DeleteAll();
    EXPECT_TRUE(bag.IsEmpty());
}

TEST(CDataArrayTest, ProcessControlAndReferenceOffsets)
{
    CDataArray bag;
    // Three answers are possible: -1 while nothing is stored, 0 after 593 and 1 after 592.
    // Switching replaces the one attribute with id 600.
    EXPECT_EQ(bag.GetPctActive(), -1);
    bag.SetPctActive(593);
    EXPECT_EQ(bag.GetPctActive(), 0);
    bag.SetPctActive(592);
    EXPECT_EQ(bag.GetPctActive(), 1);
    EXPECT_EQ(bag.CountId(600), 1);

    bag.AddScalar(1268, 4.0);
    bag.AddScalar(1088, 4.0);
    bag.AddScalar(1268, 6.0);
    // Only 1268 values are ids of other features and move by 10, so 4 becomes 14 and 6 becomes 16.
    // The 1088 value is also 4 but must stay.
    bag.OffsetRefs(10);
    EXPECT_EQ(bag.GetNthScalar(1268, 1, 0), 14.0);
    EXPECT_EQ(bag.GetNthScalar(1268, 2, 0), 16.0);
    EXPECT_EQ(bag.GetScalar(1088), 4.0);
}

TEST(CDataArrayTest, AbsentBagReportsAbsence)
{
    const CDataArray* absent = nullptr;
    // OrEmpty turns a null pointer into a reference to an empty bag, so readers get the usual
    // defaults without a null test of their own.
    const CDataArray& bag = CDataArray::OrEmpty(absent);
    EXPECT_FALSE(bag.HasId(154));
    EXPECT_EQ(bag.GetPrecision(4), 4);
    EXPECT_EQ(bag.GetPctActive(), -1);
    EXPECT_EQ(bag.GetText(1648, 1648), "File Name");

    CDataArray real;
    real.SetInt(154, 1);
    // The addresses are compared because a bag that exists must come back itself, not as a copy.
    EXPECT_EQ(&CDataArray::OrEmpty(&real), &real);
}

TEST(CDataArrayTest, CopyTakesAttributesOnlyAndSelfAssignmentChangesNothing)
{
    CDataArray source;
    source.SetText(1648, "cad.igs");
    source.Add(new hit_tp); // an element of another class stays behind
    source.SetInt(1000, 2);

    CDataArray target;
    target.SetScalar(997, 1.0);
    target = source;
    // Two of the three source elements arrive, and the 997 that the target held before is gone.
    ASSERT_EQ(target.GetSize(), 2);
    EXPECT_FALSE(target.HasId(997));
    EXPECT_EQ(target.GetText(1648, 0), "cad.igs");
    EXPECT_EQ(target.GetInt(1000), 2);
    // The attributes are duplicated, not shared, so changing or deleting one in either bag leaves
    // the other bag intact.
    EXPECT_NE(target.GetAt(0), source.GetAt(0));

    CDataArray& alias = target;
    // Here the source and the target are the same object. An assignment that emptied the target
    // before reading the source would lose both attributes.
    target = alias;
    EXPECT_EQ(target.GetSize(), 2);
    EXPECT_EQ(target.GetText(1648, 0), "cad.igs");

    const CDataArray copy(source);
    EXPECT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetInt(1000), 2);
}

namespace {

// Returns a new object that the caller has to hand to a bag or delete.
CViewAttrib* MakeView(std::int32_t key, const std::string& name)
{
    auto* v = new CViewAttrib;
    v->m_key = key;
    v->m_name = name;
    return v;
}

} // namespace

TEST(CDataArrayTest, StoredViewsAreFoundRenamedAndRemovedByKey)
{
    CDataArray bag;
    bag.SetInt(1000, 2);
    // The result is the element's index in the bag, counted together with the attribute already at
    // 0; a null view gives -1 and adds nothing.
    EXPECT_EQ(bag.AddViewAttrib(MakeView(1, "Top")), 1);
    EXPECT_EQ(bag.AddViewAttrib(MakeView(2, "Side")), 2);
    EXPECT_EQ(bag.AddViewAttrib(nullptr), -1);

    ASSERT_NE(bag.FindViewAttrib(2), nullptr);
    EXPECT_EQ(bag.FindViewAttrib(2)->m_name, "Side");
    EXPECT_EQ(bag.FindViewAttrib(3), nullptr);
    EXPECT_EQ(bag.FindViewAttrib(0), nullptr); // attributes are not views

    EXPECT_EQ(bag.SetViewAttribText(1, "Front"), 1);
    EXPECT_EQ(bag.FindViewAttrib(1)->m_name, "Front");
    EXPECT_EQ(bag.SetViewAttribText(9, "None"), -1);

    // The index the view had is returned, and a second try finds no such key. The attribute and
    // view 2 remain.
    EXPECT_EQ(bag.RemoveViewAttrib(1), 1);
    EXPECT_EQ(bag.RemoveViewAttrib(1), -1);
    EXPECT_EQ(bag.GetSize(), 2);
    EXPECT_EQ(bag.GetInt(1000), 2); // attribute operations skip the views
    EXPECT_FALSE(bag.HasId(0));
}

TEST(CDataArrayTest, CopyingAFirstRecordBagLeavesItsStoredViewsBehind)
{
    CDataArray source;
    source.SetText(1648, "part.igs");
    source.AddViewAttrib(MakeView(1, "Top"));
    // This attribute stands after the view, so the copy has to pass over the view and carry on,
    // not stop there.
    source.SetInt(202, 1);
    CDataArray copy;
    copy = source;
    EXPECT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.FindViewAttrib(1), nullptr);
    EXPECT_EQ(copy.GetInt(202), 1);
    EXPECT_EQ(copy.GetText(1648, 0), "part.igs");
}

TEST(CDataArrayTest, StoredViewsTravelInTheArchive)
{
    CDataArray bag;
    bag.SetInt(1000, 1);
    bag.AddViewAttrib(MakeView(1, "Top"));
    CArchive out;
    out.WriteObject(&bag);
    CArchive in(out.Buffer());
    std::unique_ptr<CDataArray> back(ReadObjectAs<CDataArray>(in));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetSize(), 2);
    // Unlike assignment, the archive keeps the views: writing and reading the bag gives back both
    // elements.
    ASSERT_NE(back->FindViewAttrib(1), nullptr);
    EXPECT_EQ(back->FindViewAttrib(1)->m_name, "Top");
    EXPECT_EQ(back->GetInt(1000), 1);
}

TEST(CDataArrayTest, StoresAsAnObjectArrayOfAttributes)
{
    CDataArray bag;
    bag.SetInt(761, 3);
    bag.SetText(1648, "a");
    CArchive out;
    out.WriteObject(&bag);
    // Index 1 the CDataArray class, 2 the bag, 3 the CDataAttrib class, 4 and 5 the attributes.
    const Bytes expected = Concat({ClassRecord(0, "CDataArray"), {0x02, 0x00},
                                   ClassRecord(0, "CDataAttrib"), Le32(761), ShortText(""), Le32(3), Zeros(24),
                                   ClassRef(3), Le32(1648), ShortText("a"), Le32(0), Zeros(24)});
    // The class name is written once; the second attribute refers back to it by index 3. The
    // element count takes two bytes, and each run of 24 zeros is the three doubles.
    EXPECT_EQ(out.Buffer(), expected);

    // Loading starts from the hand-built bytes, not from the output above, so a mistake shared by
    // storing and loading would still show.
    CArchive in(expected);
    std::unique_ptr<CDataArray> back(ReadObjectAs<CDataArray>(in));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSize(), 2);
    EXPECT_EQ(back->GetPrecision(4), 3);
    EXPECT_EQ(back->GetText(1648, 0), "a");
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(CDataArrayTest, RefusesElementsOfOtherClasses)
{
    // Both cases begin with this valid attribute, so the refusal has to come from the second
    // element.
    const Bytes attrib = Concat({ClassRecord(0, "CDataAttrib"), Le32(1), ShortText(""), Le32(0), Zeros(24)});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a hit", Concat({ClassRecord(0, "CDataArray"), {0x02, 0x00}, attrib,
                          ClassRecord(1, "hit_tp"), {0xFF, 0xFF, 0x35}, Zeros(24)})},
        {"an absent element", Concat({ClassRecord(0, "CDataArray"), {0x02, 0x00}, attrib, {0x00, 0x00}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(c.bytes);
        try {
            std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
            // Reached only if the load succeeds. ADD_FAILURE does not leave the test, so the other
            // case still runs, and the unique_ptr frees the object.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    }
}

TEST(CDataArrayTest, EveryTruncationRaisesTheArchiveException)
{
    CDataArray bag;
    bag.SetText(1648, "name");
    bag.SetTriple(461, 461, 0.001, -0.001, 200.0);
    CArchive out;
    out.WriteObject(&bag);
    const Bytes full = out.Buffer();
    // Every proper prefix is tried, from no bytes up to one short of the whole; the full length is
    // left out because it loads.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
}

namespace {

// A scripted editor: records what it was shown, then answers with `s_answer`.
ProfileBandSettings s_shown;
ProfileBandSettings s_answer;
// These statics keep their values from test to test, so a test that installs the editor must set
// s_confirm itself.
bool s_confirm = true;

bool ScriptedEditor(ProfileBandSettings& settings)
{
    // Taken before the answer overwrites the argument, so s_shown holds what the bag offered.
    s_shown = settings;
    if (s_confirm)
        settings = s_answer;
    return s_confirm;
}

// Installs the scripted editor for one test and restores the previous one after it.
class EditorScope {
public:
    // The setter returns the editor it replaces, which is what the destructor puts back.
    EditorScope() : m_previous(SetProfileBandEditor(&ScriptedEditor)) {}
    ~EditorScope() { SetProfileBandEditor(m_previous); }

private:
    ProfileBandEditor m_previous;
};

} // namespace

TEST(CDataArrayTest, EditProfileBandShowsDefaultsForANewCloud)
{
    EditorScope scope;
    s_confirm = false;
    CDataArray bag;
    EXPECT_FALSE(bag.EditProfileBand(true));
    // The default band is 0.001 inch either way, shown to the editor as 0.0254 millimetres; the
    // whisker length is not converted.
    EXPECT_DOUBLE_EQ(s_shown.upperBand, 0.0254);
    EXPECT_DOUBLE_EQ(s_shown.lowerBand, -0.0254);
    EXPECT_EQ(s_shown.whiskerLength, 200.0);
    EXPECT_EQ(s_shown.controlTolerance, 0.0);
    EXPECT_FALSE(s_shown.displayAnalysis);
    EXPECT_TRUE(bag.IsEmpty()); // cancel changes nothing
}

TEST(CDataArrayTest, EditProfileBandStoresTheConfirmedValues)
{
    EditorScope scope;
    CDataArray bag;
    // The bag keeps the band in inches, so the editor sees 0.0508 and -0.0762 millimetres, with
    // 150 passed on as it is.
    bag.SetTriple(461, 461, 0.002, -0.003, 150.0);
    bag.SetScalar(59161, 0.7);
    bag.SetScalar(980, 5.0);
    bag.SetScalar(981, 0.0);
    // 981 and 1936 hold 0.0, yet two flags are shown as on below: the presence of the attribute is
    // the flag, not its value.
    bag.SetScalar(1936, 0.0);
    bag.SetScalar(1936, 0.0);

    s_confirm = true;
    // Starts from the defaults, so flags not named below are off and nothing is left from another
    // test.
    s_answer = ProfileBandSettings{};
    s_answer.upperBand = 0.127; // millimetres: 0.005 inch
    s_answer.lowerBand = -0.254;
    s_answer.whiskerLength = 300.0;
    s_answer.controlTolerance = 0.8;
    s_answer.clipping = 6.0;
    s_answer.displayAnalysis = true;
    s_answer.showWhiskers = true;
    ASSERT_TRUE(bag.EditProfileBand(true));

    EXPECT_DOUBLE_EQ(s_shown.upperBand, 0.002 * 25.4);
    EXPECT_DOUBLE_EQ(s_shown.lowerBand, -0.003 * 25.4);
    EXPECT_EQ(s_shown.whiskerLength, 150.0);
    EXPECT_EQ(s_shown.controlTolerance, 0.7);
    EXPECT_EQ(s_shown.clipping, 5.0);
    EXPECT_TRUE(s_shown.showDisks);
    EXPECT_TRUE(s_shown.reportVectorPoints);
    EXPECT_FALSE(s_shown.useClipping);

    double band[3];
    ASSERT_TRUE(bag.GetTriple(461, 461, band));
    // Confirming converts back to inches: 0.127 / 25.4 = 0.005 and -0.254 / 25.4 = -0.01.
    EXPECT_DOUBLE_EQ(band[0], 0.005);
    EXPECT_DOUBLE_EQ(band[1], -0.01);
    EXPECT_EQ(band[2], 300.0);
    EXPECT_EQ(bag.GetScalar(59161), 0.8);
    EXPECT_EQ(bag.GetScalar(980), 6.0);
    struct Flag {
        std::int32_t id;
        bool on;
    };
    // Flags that were confirmed gain their attribute, 961 and 983, while 981 and 1936 were in the
    // bag before and have to be removed.
    for (const Flag& f : {Flag{961, true}, Flag{983, true}, Flag{981, false}, Flag{982, false}, Flag{967, false},
                          Flag{1936, false}}) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(bag.HasId(f.id), f.on);
    }
}

TEST(CDataArrayTest, EditProfileBandWithoutEditorChangesNothing)
{
    // EditorScope cannot be used here, as it installs the scripted editor. The previous one is
    // restored by hand, and the EXPECT checks between do not return early.
    const ProfileBandEditor previous = SetProfileBandEditor(nullptr);
    CDataArray bag;
    EXPECT_FALSE(bag.EditProfileBand(false));
    EXPECT_TRUE(bag.IsEmpty());
    SetProfileBandEditor(previous);
}
