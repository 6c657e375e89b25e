// The object archive against byte sequences written by hand from the format rules.
#include "platform/archive.h"
#include "platform/ob_array.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A small record of fixed schema 2 holding one 32-bit value.
class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    // Must be spelled out, because the constructor taking a value suppresses the implicit one. A
    // loaded item starts from 0 and gets its value from Serialize.
    CTestItem() = default;
    explicit CTestItem(std::int32_t v) : value(v) {}
    void Serialize(CArchive& ar) override
    {
        // Exactly four bytes follow the object's tag, low byte first, which is what the Le32
        // pieces of the expected sequences stand for.
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    std::int32_t value = 0;
};
IMPLEMENT_SERIAL(CTestItem, CObject, 2)

// A versionable record that remembers the schema it was read with.
class CTestVersioned : public CObject {
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        // Neither direction moves any bytes, so a stored object of this class is its tag alone.
        // The schema can be asked for only while the object is being loaded.
        if (ar.IsLoading())
            schema = ar.GetObjectSchema();
    }
    unsigned schema = 0;
};
// The flag lets records with another schema number be read, where CTestItem's fixed 2 accepts only
// 2. Storing still writes 5, without the flag.
IMPLEMENT_SERIAL(CTestVersioned, CObject, 5 | VERSIONABLE_SCHEMA)

// A record owning a list, as the feature records own theirs.
class CTestOwner : public CObject {
    DECLARE_SERIAL(CTestOwner)
public:
    ~CTestOwner() override
    {
        // The list does not own its elements, so they are deleted first and the list last. After a
        // load that threw before the assignment in Serialize, list is still null and there is
        // nothing to free here.
        if (list) {
            while (!list->IsEmpty())
                delete list->RemoveHead();
            delete list;
        }
    }
    void Serialize(CArchive& ar) override
    {
        // A null list is stored as the absent object, two zero bytes, so no separate flag is
        // needed.
        if (ar.IsStoring())
            ar.WriteObject(list);
        else
            list = ReadObjectAs<CObList>(ar);
    }
    CObList* list = nullptr;
};
IMPLEMENT_SERIAL(CTestOwner, CObject, 0)

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes ClassRecord(std::uint16_t schema, const std::string& name)
{
    // A new class is the tag FF FF, the schema in 16 bits, the name's length in 16 bits, then the
    // name without a terminator. The length's high byte is fixed at 0, so names must stay under
    // 256 characters. CTestItem with schema 2 gives FF FF 02 00 09 00 and nine letters, 15 bytes
    // in all.
    Bytes b = {0xFF, 0xFF, static_cast<std::uint8_t>(schema), static_cast<std::uint8_t>(schema >> 8),
               static_cast<std::uint8_t>(name.size()), 0};
    for (char c : name)
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

Bytes Le32(std::int32_t v)
{
    // Going through the unsigned type makes the shifts bring in zeros for negative values too: 7
    // becomes 07 00 00 00 and -1 becomes FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

} // namespace

// Lengths up to 254 take one byte. FF announces a 16-bit length, used up to 65533, and FF FF FF
// announces a 32-bit one. The cases sit on both sides of each change: 65533 is FD FF after the
// first FF, while 65534 already needs the long form, although it would fit in 16 bits.
TEST(CArchiveTest, TextLengthPrefixes)
{
    struct Case {
        const char* name;
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {"empty", 0, {0x00}},
        {"254 characters", 254, {0xFE}},
        {"255 characters", 255, {0xFF, 0xFF, 0x00}},
        {"65533 characters", 65533, {0xFF, 0xFD, 0xFF}},
        {"65534 characters", 65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"65535 characters", 65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.length, 'q');
        CArchive out;
        out << text;
        const Bytes& bytes = out.Buffer();
        // Has to hold before the next line, which takes the prefix by its expected size and would
        // otherwise run past the end of a shorter buffer.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);

        CArchive in(bytes);
        std::string back;
        in >> back;
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(CArchiveTest, ListOfObjectsUsesClassRecordThenClassReference)
{
    // Lists here only point at their elements, so items on the stack can be added to one and
    // outlive it.
    CObList list;
    CTestItem a(7), b(-1);
    list.AddTail(&a);
    list.AddTail(&b);
    CArchive out;
    out.WriteObject(&list);
    // Index 1 CObList class, 2 the list, 3 CTestItem class, 4 item a, 5 item b.
    const Bytes expected = Concat({ClassRecord(0, "CObList"), {0x02, 0x00}, ClassRecord(2, "CTestItem"), Le32(7),
                                   {0x03, 0x80}, Le32(-1)});
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    std::unique_ptr<CObList> back(ReadObjectAs<CObList>(in));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetCount(), 2);
    POSITION pos = back->GetHeadPosition();
    EXPECT_EQ(static_cast<CTestItem*>(back->GetNext(pos))->value, 7);
    EXPECT_EQ(static_cast<CTestItem*>(back->GetNext(pos))->value, -1);
    EXPECT_EQ(pos, nullptr);
    // Loaded elements belong to the caller. The unique_ptr frees only the list object, so the
    // items are deleted by hand.
    while (!back->IsEmpty())
        delete back->RemoveHead();
}

TEST(CArchiveTest, ElementsKeptInAVectorReadAndWriteAsAList)
{
    // Item c is written after the list in both archives. Its class reference and the absent list
    // that follows come out equal only if the vector took the same indices as a real list.
    CTestItem a(7), b(-1), c(4);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    CArchive asList;
    asList.WriteObject(&list);
    asList.WriteObject(&c);
    asList.WriteObject(nullptr);
    const std::vector<CTestItem*> items = {&a, &b};
    // The vector form writes the class record of CObList and uses up an index for a list object
    // that does not exist in memory. Without that index, later back references would be off by
    // one.
    CArchive asVector;
    asVector.WriteObjectList(&items);
    asVector.WriteObject(&c);
    asVector.WriteObjectList<CTestItem>(nullptr);
    // The same bytes, and the same index for what follows the list.
    EXPECT_EQ(asVector.Buffer(), asList.Buffer());

    CArchive in(asList.Buffer());
    std::vector<CObject*> read = {nullptr}; // appended to, what was there stays
    ASSERT_TRUE(in.ReadObjectList(read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], nullptr);
    // The elements are the caller's from here on, so they are put under owners before any further
    // check can leave the test.
    std::unique_ptr<CObject> first(read[1]), second(read[2]);
    EXPECT_EQ(static_cast<CTestItem*>(first.get())->value, 7);
    EXPECT_EQ(static_cast<CTestItem*>(second.get())->value, -1);
    std::unique_ptr<CTestItem> after(ReadObjectAs<CTestItem>(in));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->value, 4);
    // False means that the absent object was read and the vector left alone. An empty list returns
    // true instead, as the check further down shows, so callers can tell the two apart.
    EXPECT_FALSE(in.ReadObjectList(read)) << "the absent list";
    EXPECT_EQ(read.size(), 3u);

    // Every cut of the bytes fails and leaves nothing allocated (the sanitizer build checks).
    const Bytes full = asList.Buffer();
    // The bound is 2 + 13 + 8 = 23, so the cuts leave 0 to 22 bytes. They fall within the list's
    // 13-byte class record, its two-byte count, and the class record of the first element, which
    // starts at byte 15.
    for (size_t n = 0; n < 2 + ClassRecord(0, "CObList").size() + 8; ++n) {
        SCOPED_TRACE(n);
        CArchive cut(std::span<const std::uint8_t>(full.data(), n));
        std::vector<CObject*> elements;
        EXPECT_THROW((void)cut.ReadObjectList(elements), CArchiveException);
        EXPECT_TRUE(elements.empty());
    }

    // A second reference to a list read into place is refused, as for any object.
    const Bytes twice = Concat({ClassRecord(0, "CObList"), {0x00, 0x00}, {0x02, 0x00}});
    CArchive again(twice);
    // The class took index 1 and the empty list index 2, although no CObList was created. The tag
    // 02 00 therefore names an object that cannot be returned, and the error must say so.
    std::vector<CObject*> none;
    ASSERT_TRUE(again.ReadObjectList(none));
    EXPECT_TRUE(none.empty());
    try {
        (void)again.ReadObject(nullptr);
        ADD_FAILURE() << "a second reference was accepted";
    } catch (const CArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find("object 2 is referenced a second time"), std::string::npos) << e.what();
    }

    // Something other than a list is refused as ReadObjectAs<CObList> refuses it.
    CArchive item;
    item.WriteObject(&c);
    CArchive notAList(item.Buffer());
    EXPECT_THROW((void)notAList.ReadObjectList(none), CArchiveException);
}

TEST(CArchiveTest, AbsentObjectAndBackReference)
{
    CTestItem item(3);
    CArchive out;
    out.WriteObject(nullptr);
    out.WriteObject(&item);
    out.WriteObject(&item);
    // The absent object takes no index: the class is 1 and the item 2, so the second write of the
    // item shrinks to the tag 02 00.
    const Bytes expected = Concat({{0x00, 0x00}, ClassRecord(2, "CTestItem"), Le32(3), {0x02, 0x00}});
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    EXPECT_EQ(in.ReadObject(nullptr), nullptr);
    std::unique_ptr<CObject> first(in.ReadObject(nullptr));
    // A second owner of one object would free it twice: refused unless asked for.
    EXPECT_THROW((void)in.ReadObject(nullptr), CArchiveException);

    CArchive shared(expected);
    // With sharing on, a back reference returns the pointer handed out earlier. Only one of the
    // two results may go into an owner, which is why the second is merely compared.
    shared.SetSharedObjectsAllowed(true);
    EXPECT_EQ(shared.ReadObject(nullptr), nullptr);
    std::unique_ptr<CObject> one(shared.ReadObject(nullptr));
    EXPECT_EQ(shared.ReadObject(nullptr), one.get());

    // Allowed only before the first object: the objects read before were not kept.
    CArchive late(expected);
    EXPECT_EQ(late.ReadObject(nullptr), nullptr);
    std::unique_ptr<CObject> early(late.ReadObject(nullptr));
    EXPECT_THROW(late.SetSharedObjectsAllowed(true), CArchiveException);
}

TEST(CArchiveTest, BackReferencesWithoutSharingNameTheirFault)
{
    struct Case {
        const char* name;
        // Tags are 16 bits, low byte first, and the top bit marks a class: 02 00 names object 2,
        // 02 80 names class 2. FF 7F announces a 32-bit index, so 40 9C 00 00 after it reads as
        // 40000.
        Bytes tag;
        const char* message;
    };
    // Index 1 is the class, 2 the item; 3 is not given yet.
    const Case cases[] = {
        {"the item again", {0x02, 0x00}, "object 2 is referenced a second time"},
        {"the class as an object", {0x01, 0x00}, "object reference 1 names no object"},
        {"an index not given", {0x03, 0x00}, "object reference 3 names no object"},
        {"a long index not given", {0xFF, 0x7F, 0x40, 0x9C, 0x00, 0x00}, "object reference 40000 names no object"},
        {"a class reference to the item", {0x02, 0x80}, "class reference 2 names no class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four zero bytes follow the tag under test. If it were wrongly accepted as the start of
        // an item, the value could still be read, and the case would not be hidden behind an
        // endOfFile.
        const Bytes bytes = Concat({ClassRecord(2, "CTestItem"), Le32(3), c.tag, Le32(0)});
        CArchive in(bytes);
        // This read gives out indices 1 and 2 and has to succeed. The item is kept alive while the
        // tag that may refer to it is read.
        std::unique_ptr<CObject> first(in.ReadObject(nullptr));
        try {
            std::unique_ptr<CObject> second(in.ReadObject(nullptr));
            ADD_FAILURE() << "accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Past index 0x7FFE the tags take the long form: 0x7FFF, then 32 bits, with the top bit
// for a class. Every index of a large save must stay the one its first record took.
TEST(CArchiveTest, IndicesPastSixteenBitsTakeTheLongForm)
{
    // More than 0x7FFE, which is 32766, so the item indices cross from the short to the long form
    // part way through the loop.
    constexpr int kItems = 40000;
    std::vector<std::unique_ptr<CTestItem>> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(std::make_unique<CTestItem>(i));
    CTestVersioned first, second;
    CArchive out;
    for (const auto& item : items)
        out.WriteObject(item.get());
    out.WriteObject(&first);
    out.WriteObject(&second);
    // The form depends on the index named and not on how far the archive has got. The first item
    // has index 2 and still takes the short 02 00, while the last item, 40001, and the first
    // versioned record, 40003, take the long form.
    out.WriteObject(items.front().get());
    out.WriteObject(items.back().get());
    out.WriteObject(&first);

    // Index 1 CTestItem class, 2 to 40001 the items, 40002 CTestVersioned class,
    // 40003 and 40004 the two versioned records.
    Bytes expected = Concat({ClassRecord(2, "CTestItem"), Le32(0)});
    // Each item after the first is six bytes, a class reference and a value. The class keeps index
    // 1, so its tag stays short even where the items' own indices no longer fit.
    for (int i = 1; i < kItems; ++i) {
        const Bytes item = Concat({{0x01, 0x80}, Le32(i)});
        expected.insert(expected.end(), item.begin(), item.end());
    }
    const Bytes bigTag = {0xFF, 0x7F};
    // The first versioned record is its class record alone. The second is only a long class
    // reference, FF 7F and then 40002 with bit 31 set. The three back references follow.
    const Bytes tail = Concat({ClassRecord(5, "CTestVersioned"), bigTag,
                               Le32(static_cast<std::int32_t>(0x80000000u | 40002u)), {0x02, 0x00}, bigTag,
                               Le32(40001), bigTag, Le32(40003)});
    expected.insert(expected.end(), tail.begin(), tail.end());
    ASSERT_EQ(out.Buffer().size(), expected.size());
    EXPECT_EQ(out.Buffer(), expected);

    CArchive in(expected);
    // Needed before the first read, since the archive must keep the pointers of all objects to
    // resolve the three back references at the end.
    in.SetSharedObjectsAllowed(true);
    std::vector<std::unique_ptr<CObject>> read;
    // Reads the 40000 items and both versioned records, which puts the items at 0 to 39999 and the
    // records at 40000 and 40001. The back references read afterwards stay raw pointers, because
    // the objects already have owners in this vector.
    for (int i = 0; i < kItems + 2; ++i)
        read.emplace_back(in.ReadObject(nullptr));
    EXPECT_EQ(static_cast<CTestItem*>(read[kItems - 1].get())->value, kItems - 1);
    ASSERT_TRUE(read[kItems + 1]->IsKindOf(RUNTIME_CLASS(CTestVersioned)));
    EXPECT_EQ(static_cast<CTestVersioned*>(read[kItems + 1].get())->schema, 5u);
    EXPECT_EQ(in.ReadObject(nullptr), read.front().get());
    EXPECT_EQ(in.ReadObject(nullptr), read[kItems - 1].get());
    EXPECT_EQ(in.ReadObject(nullptr), read[kItems].get());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(CArchiveTest, ObjectsMetAgainAfterTheFirstBackReference)
{
    // The first object met again builds the search for indices; objects stored after
    // it must be found as well.
    CTestItem a(1), b(2), c(3);
    CArchive out;
    // The order is a, b, a, c, c, b. The second a is the first repeat. After it, c is new and must
    // get index 4, its own repeat must find 4, and b, stored before the first repeat, must still
    // be found as 3.
    for (CObject* object : {&a, &b, static_cast<CTestItem*>(&a), &c, &c, &b})
        out.WriteObject(object);
    // Index 1 the class, 2 a, 3 b, 4 c.
    const Bytes expected = Concat({ClassRecord(2, "CTestItem"), Le32(1), {0x01, 0x80}, Le32(2), {0x02, 0x00},
                                   {0x01, 0x80}, Le32(3), {0x04, 0x00}, {0x03, 0x00}});
    EXPECT_EQ(out.Buffer(), expected);
}

TEST(CArchiveTest, SchemaRules)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        // Compared only where ok is false; the accepted rows carry none as a filler.
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"fixed schema matches", Concat({ClassRecord(2, "CTestItem"), Le32(1)}), true, CArchiveException::none},
        {"fixed schema differs", Concat({ClassRecord(3, "CTestItem"), Le32(1)}), false, CArchiveException::badSchema},
        {"versionable older", ClassRecord(1, "CTestVersioned"), true, CArchiveException::none},
        {"unknown class", Concat({ClassRecord(0, "CNoSuchThing")}), false, CArchiveException::badClass},
        {"class reference to nothing", {0x05, 0x80}, false, CArchiveException::badIndex},
        {"object reference to nothing", {0x09, 0x00}, false, CArchiveException::badIndex},
        {"truncated object", Concat({ClassRecord(2, "CTestItem"), {0x01, 0x02}}), false, CArchiveException::endOfFile},
    };
    // The two references to nothing come first in their input, when no index has been given out at
    // all. The truncated item has a valid class record and then two of the four bytes of its
    // value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(c.bytes);
        if (c.ok) {
            std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
            EXPECT_TRUE(obj);
        } else {
            try {
                // Held by an owner so that an object returned against expectation is freed before
                // the failure is reported.
                std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
                ADD_FAILURE() << "no exception";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, c.cause) << e.what();
            }
        }
    }
}

TEST(CArchiveTest, VersionableClassReadsStoredSchemaForEveryObject)
{
    // Only the first record carries the schema, here 1 instead of the class's own 5. The second
    // object is the bare class reference 01 80, so the archive has to remember the stored schema
    // along with the class to report 1 again.
    const Bytes bytes = Concat({ClassRecord(1, "CTestVersioned"), {0x01, 0x80}});
    CArchive in(bytes);
    std::unique_ptr<CTestVersioned> a(static_cast<CTestVersioned*>(in.ReadObject(nullptr)));
    std::unique_ptr<CTestVersioned> b(static_cast<CTestVersioned*>(in.ReadObject(nullptr)));
    EXPECT_EQ(a->schema, 1u);
    EXPECT_EQ(b->schema, 1u);
}

TEST(CArchiveTest, RequiredClassIsEnforced)
{
    const Bytes bytes = Concat({ClassRecord(2, "CTestItem"), Le32(1)});
    CArchive in(bytes);
    try {
        // The item's bytes are valid in themselves. What fails is the class asked for, and the
        // error must be badClass before the item is handed out as a list.
        std::unique_ptr<CObList> list(ReadObjectAs<CObList>(in));
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(CArchiveTest, HugeCountsAndTextLengthsFailBeforeAllocating)
{
    // FF FF in place of the 16-bit count announces a 32-bit one, here 0x7FFFFFFF, or 2147483647
    // elements, with no byte left after it. The count has to be held against the remaining input
    // before room is made for the elements.
    const Bytes count = Concat({ClassRecord(0, "CObList"), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}});
    CArchive a(count);
    EXPECT_THROW((void)a.ReadObject(nullptr), CArchiveException);

    // The same length in the long text form, with a single character behind it.
    const Bytes text = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    CArchive b(text);
    std::string s;
    EXPECT_THROW(b >> s, CArchiveException);
}

TEST(CArchiveTest, DeepNestingIsRefused)
{
    // Lists inside lists: each level is a one-element list holding the next.
    CArchive out;
    std::vector<std::unique_ptr<CObList>> lists;
    // Four lists more than the depth allowed, so the limit is passed before the innermost list is
    // reached. Storing such a chain is accepted; only the load refuses it.
    for (int i = 0; i < CArchive::kMaxDepth + 4; ++i)
        lists.push_back(std::make_unique<CObList>());
    // The last list stays empty and ends the chain. The cast makes the next list a single element:
    // in MFC's CObList, passing a list pointer to AddTail appends that list's elements instead.
    for (size_t i = 0; i + 1 < lists.size(); ++i)
        lists[i]->AddTail(static_cast<CObject*>(lists[i + 1].get()));
    out.WriteObject(lists[0].get());
    CArchive in(out.Buffer());
    EXPECT_THROW((void)in.ReadObject(nullptr), CArchiveException);
}

TEST(CArchiveTest, EveryPrefixOfAnOwnedTreeFailsCleanly)
{
    CTestOwner owner;
    // From here the owner frees both the list and the items, in its destructor.
    owner.list = new CObList;
    for (int i = 0; i < 5; ++i)
        owner.list->AddTail(new CTestItem(i));
    CArchive out;
    out.WriteObject(&owner);
    const Bytes full = out.Buffer();
    // Covers each length short of the whole. A cut inside the fourth item, for example, comes when
    // three items, the list and the owner already exist. The caller gets no pointer to any of
    // them, so the archive must clean up what it had built.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CArchive in(std::span<const std::uint8_t>(full.data(), n));
        EXPECT_THROW(std::unique_ptr<CObject>(in.ReadObject(nullptr)), CArchiveException);
    }
    // The uncut bytes must load, which shows that the failures above came from the cuts and not
    // from the data.
    CArchive in(full);
    std::unique_ptr<CTestOwner> back(ReadObjectAs<CTestOwner>(in));
    ASSERT_TRUE(back && back->list);
    EXPECT_EQ(back->list->GetCount(), 5);
}

TEST(CArchiveTest, FixedTextFieldsAreCutAndPadded)
{
    CArchive out;
    // The field's width includes a closing zero: width 4 keeps three characters of "abcdef", and
    // "x" in width 3 is filled up with two zeros.
    out.WriteFixedText("abcdef", 4);
    out.WriteFixedText("x", 3);
    EXPECT_EQ(out.Buffer(), (Bytes{'a', 'b', 'c', 0, 'x', 0, 0}));

    // Reading does not rely on that zero. A field filled to its last byte gives all its characters
    // and stops at the width.
    const Bytes unterminated = {'a', 'b', 'c', 'd'};
    CArchive in(unterminated);
    EXPECT_EQ(in.ReadFixedText(4), "abcd");
}

namespace {

// A source of the first `available` of the bytes, at most `piece` bytes a call.
CArchive::Source PiecesOf(const Bytes& bytes, std::size_t piece, std::size_t available)
{
    // The position is shared because a std::function may be copied, and all copies must go on from
    // the same byte. The bytes themselves are captured by reference and have to outlive the
    // source.
    auto at = std::make_shared<std::size_t>(0);
    return [&bytes, piece, available, at](std::uint8_t* buffer, std::size_t size) {
        // Once the available bytes are used up this is 0, which the archive takes as the end of
        // the input. With pieces of 3, a request for 7 bytes is met by calls giving 3, 3 and 1.
        const std::size_t n = std::min({size, piece, available - *at});
        std::memcpy(buffer, bytes.data() + *at, n);
        *at += n;
        return n;
    };
}

Bytes OwnedTree()
{
    CTestOwner owner;
    owner.list = new CObList;
    for (int i = 0; i < 5; ++i)
        owner.list->AddTail(new CTestItem(10 + i));
    CArchive out;
    out.WriteObject(&owner);
    return out.Buffer();
}

} // namespace

TEST(CArchiveTest, ASourceReadInPiecesReadsAsTheWholeBytes)
{
    CArchive out;
    out << std::string() << std::string(254, 'a') << std::string(300, 'b'); // the last longer than small windows
    out.WriteFixedText("fixed", 8);
    const Bytes tree = OwnedTree();
    out.Write(tree.data(), tree.size());
    out << std::int32_t{-7} << 2.5;
    const Bytes bytes = out.Buffer();

    // The window is what the archive holds at once, and the piece is the most the source gives per
    // call. Small values make numbers, tags and texts straddle refills, and a window of one byte
    // splits every field longer than that.
    struct Case {
        const char* name;
        std::size_t window;
        std::size_t piece;
    };
    const Case cases[] = {
        {"a byte at a time", 1, 1},
        {"a window of 7 filled 3 bytes a call", 7, 3},
        {"a window of 64", 64, 64},
        {"the default window", CArchive::kDefaultWindow, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in(bytes.size(), PiecesOf(bytes, c.piece, bytes.size()), c.window);
        std::string empty, a, b;
        in >> empty >> a >> b;
        EXPECT_EQ(empty, "");
        EXPECT_EQ(a, std::string(254, 'a'));
        EXPECT_EQ(b, std::string(300, 'b'));
        EXPECT_EQ(in.ReadFixedText(8), "fixed");
        // The 12 bytes are the integer and the double stored after the tree. In front of it stand
        // 1 + 255 + 303 + 8 = 567 bytes, for the three texts with their prefixes and the fixed
        // field.
        EXPECT_EQ(in.Position(), bytes.size() - tree.size() - 12);
        std::unique_ptr<CTestOwner> back(ReadObjectAs<CTestOwner>(in));
        ASSERT_TRUE(back && back->list);
        ASSERT_EQ(back->list->GetCount(), 5);
        EXPECT_EQ(static_cast<CTestItem*>(back->list->GetTail())->value, 14);
        std::int32_t i = 0;
        double d = 0;
        in >> i >> d;
        EXPECT_EQ(i, -7);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(in.Position(), bytes.size());
        EXPECT_EQ(in.Remaining(), 0u);
        // At the stated size a read has to fail, even though the position and the remaining count
        // were right until then.
        EXPECT_THROW(in >> i, CArchiveException);
    }
}

TEST(CArchiveTest, ASourceThatEndsEarlyOrFailsFailsTheRead)
{
    const Bytes full = OwnedTree();
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        // Cut where the span ends: the same error at the same byte.
        std::string spanError, sourceError;
        try {
            CArchive cut(std::span<const std::uint8_t>(full.data(), n));
            std::unique_ptr<CObject> object(cut.ReadObject(nullptr));
        } catch (const CArchiveException& e) {
            spanError = e.what();
        }
        try {
            // The stated size n and the bytes available agree here, so the source behaves like the
            // span above. Pieces of 3 and a window of 4 must not change where the error is
            // reported.
            CArchive cut(n, PiecesOf(full, 3, n), 4);
            std::unique_ptr<CObject> object(cut.ReadObject(nullptr));
        } catch (const CArchiveException& e) {
            sourceError = e.what();
        }
        // Without this check, two reads that both wrongly succeeded would compare equal as empty
        // texts.
        EXPECT_FALSE(spanError.empty());
        EXPECT_EQ(sourceError, spanError);

        // The whole size promised and fewer bytes given, as a file cut while it is read.
        CArchive shorter(full.size(), PiecesOf(full, 5, n), 4);
        // A check against the stated size passes here, because that size is the full one. Only the
        // source returning 0 shows that the bytes are gone, so the failure has to come from the
        // refill.
        try {
            std::unique_ptr<CObject> object(shorter.ReadObject(nullptr));
            ADD_FAILURE() << "read past what the source gave";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_NE(std::string(e.what()).find("the input ended"), std::string::npos) << e.what();
        }
    }

    // An error of the source reaches the caller, with nothing read left allocated.
    auto failAfter = [&full](std::size_t given) {
        auto at = std::make_shared<std::size_t>(0);
        return [&full, given, at](std::uint8_t* buffer, std::size_t size) -> std::size_t {
            // Thrown only by a call made after the given bytes were delivered, so a last short
            // piece still gets through first.
            if (*at >= given)
                throw CFileException(CFileException::hardIO, "tree", EIO, "cannot read tree");
            const std::size_t n = std::min(size, given - *at);
            std::memcpy(buffer, full.data() + *at, n);
            *at += n;
            return n;
        };
    };
    // The error strikes at the very first fill, then inside the class name of the outermost
    // object, which covers bytes 6 to 15, and last when a single byte of the final item's value is
    // missing.
    for (std::size_t given : {std::size_t{0}, std::size_t{9}, full.size() - 1}) {
        SCOPED_TRACE(given);
        CArchive failing(full.size(), failAfter(given), 4);
        EXPECT_THROW(std::unique_ptr<CObject>(failing.ReadObject(nullptr)), CFileException);
    }
}

TEST(CArchiveTest, AListReadIntoPlaceTellsItsFirstElementOfAnotherClass)
{
    CTestItem a(1), b(2);
    CTestVersioned v;
    struct Case {
        const char* name;
        std::vector<CObject*> elements;
        const CRuntimeClass* elementClass;
        // Position of the first element that is null or not of the class asked for, counted from
        // the start of this list. It equals the number of elements when there is none: two items
        // give 2, and the empty list gives 0.
        std::size_t firstOther;
    };
    const Case cases[] = {
        {"all of the class", {&a, &b}, RUNTIME_CLASS(CTestItem), 2},
        {"an absent element", {&a, nullptr, &b}, RUNTIME_CLASS(CTestItem), 1},
        {"another class, then the absent one", {&a, &v, nullptr}, RUNTIME_CLASS(CTestItem), 1},
        {"derived from the class asked", {&a, &v}, RUNTIME_CLASS(CObject), 2},
        {"the empty list", {}, RUNTIME_CLASS(CTestItem), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObList list;
        for (CObject* element : c.elements)
            list.AddTail(element);
        CArchive out;
        out.WriteObject(&list);
        CArchive in(out.Buffer());
        std::vector<CObject*> read = {nullptr}; // appended to: positions count from what was there
        // A value that no case expects, so a call that left it unset would be noticed.
        std::size_t other = 99;
        ASSERT_TRUE(in.ReadObjectList(read, c.elementClass, other));
        EXPECT_EQ(other, c.firstOther);
        ASSERT_EQ(read.size(), 1 + c.elements.size());
        // Starts at 1 to pass over the null that was there before. The loaded copies are deleted
        // here, and deleting a null element does nothing.
        for (std::size_t i = 1; i < read.size(); ++i) {
            EXPECT_EQ(read[i] == nullptr, c.elements[i - 1] == nullptr) << i;
            delete read[i];
        }
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

namespace {

// Keeps what a storing archive hands over, and can refuse a hand-over.
class CollectingArchiveSink final : public CArchiveSink {
public:
    void Put(std::span<const std::uint8_t> bytes) override
    {
        // Counts the hand-overs already kept, so a value of 2 accepts two and refuses the third.
        if (m_failAt == m_puts.size())
            throw CFileException(CFileException::diskFull, "sink.dat", 28, "the sink is full");
        // Copied, because the span only refers to bytes that the archive holds.
        m_puts.emplace_back(bytes.begin(), bytes.end());
    }
    [[nodiscard]] Bytes All() const
    {
        Bytes all;
        for (const Bytes& put : m_puts)
            all.insert(all.end(), put.begin(), put.end());
        return all;
    }
    std::vector<Bytes> m_puts;
    // The largest size_t, a count that is not reached, so by default nothing is refused.
    std::size_t m_failAt = static_cast<std::size_t>(-1);
};

// Many small objects, one text longer than a chunk, and more objects.
void StoreSinkSample(CArchive& ar, const std::vector<std::unique_ptr<CTestItem>>& items, const std::string& text)
{
    for (std::size_t i = 0; i < items.size() / 2; ++i)
        ar.WriteObject(items[i].get());
    ar << text;
    for (std::size_t i = items.size() / 2; i < items.size(); ++i)
        ar.WriteObject(items[i].get());
}

} // namespace

TEST(CArchiveTest, ASinkGetsTheBytesOfTheBufferAChunkAtATime)
{
    std::vector<std::unique_ptr<CTestItem>> items;
    // At six bytes each, apart from the first with its class record, the items take 360013 bytes.
    // The text adds 100007, its length needing the seven-byte prefix.
    for (int i = 0; i < 60000; ++i)
        items.push_back(std::make_unique<CTestItem>(i));
    const std::string text(100000, 't');
    CArchive whole;
    StoreSinkSample(whole, items, text);
    const Bytes expected = whole.Buffer();

    CollectingArchiveSink sink;
    CArchive out(sink);
    StoreSinkSample(out, items, text);
    EXPECT_GT(sink.m_puts.size(), 3u);
    // An archive with a sink holds back its last, partly filled chunk. Without the call to Flush,
    // that tail would be missing from the sink.
    EXPECT_FALSE(out.Buffer().empty()); // the tail waits for Flush
    out.Flush();
    EXPECT_TRUE(out.Buffer().empty());
    EXPECT_EQ(sink.All(), expected);
    // The last hand-over is left out, since Flush passes on whatever remains, however little. The
    // others must have at least 32768 bytes, which rules out a hand-over for each small object.
    for (std::size_t i = 0; i + 1 < sink.m_puts.size(); ++i)
        EXPECT_GE(sink.m_puts[i].size(), std::size_t{1} << 15) << "hand-over " << i << " is small";

    // A refused hand-over reaches the caller; the bytes before it were handed over whole.
    CollectingArchiveSink full;
    full.m_failAt = 2;
    CArchive refused(full);
    EXPECT_THROW(StoreSinkSample(refused, items, text), CFileException);
    ASSERT_EQ(full.m_puts.size(), 2u);
    const Bytes before = full.All();
    // Compares only as many bytes as were kept, so the two accepted hand-overs must be an unbroken
    // start of the full output.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), expected.begin()));
}

TEST(CArchiveTest, ClassReferencesTakeTheClassTheyName)
{
    // Index 1 CTestItem, 2 an item, 3 CTestVersioned, 4 a versioned record; then records
    // naming the two classes in turn, each object read with the class and schema its
    // reference names, and a class another requires refused.
    const Bytes bytes = Concat({ClassRecord(2, "CTestItem"), Le32(10), ClassRecord(5, "CTestVersioned"),
                                {0x01, 0x80}, Le32(11), {0x03, 0x80}, {0x03, 0x80}, {0x01, 0x80}, Le32(12),
                                {0x01, 0x80}, Le32(13)});
    CArchive in(bytes);
    const CRuntimeClass* item = RUNTIME_CLASS(CTestItem);
    const CRuntimeClass* versioned = RUNTIME_CLASS(CTestVersioned);
    // The number is the value of an item or the schema of a versioned record. Six objects are read
    // this way, and the seventh, the item holding 13, is left for the check of the required class
    // below.
    const std::pair<const CRuntimeClass*, int> expected[] = {{item, 10},     {versioned, 5}, {item, 11},
                                                             {versioned, 5}, {versioned, 5}, {item, 12}};
    for (const auto& [cls, value] : expected) {
        std::unique_ptr<CObject> object(in.ReadObject(nullptr));
        ASSERT_TRUE(object);
        ASSERT_EQ(object->GetRuntimeClass(), cls);
        if (cls == item)
            EXPECT_EQ(static_cast<CTestItem*>(object.get())->value, value);
        else
            EXPECT_EQ(static_cast<CTestVersioned*>(object.get())->schema, static_cast<unsigned>(value));
    }
    try {
        // The tag 01 80 is a valid reference to CTestItem, so the refusal has to come from
        // comparing the class it names with the one required.
        std::unique_ptr<CObject> wrong(in.ReadObject(versioned));
        ADD_FAILURE() << "an item was read where a versioned record is required";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass) << e.what();
    }
}

TEST(CArchiveTest, TakenBytesAreThoseAtHandOrNone)
{
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        const char* name;
        std::size_t window; // 0: the bytes themselves
        // With the whole bytes, 1 to 4 and 5 to 8 are taken, then 9 and 10 are read singly, and a
        // last null comes at the end. With the window, 1 is read, 2 to 5 are taken, and 6 to 10
        // are read singly, since fewer than four bytes are at hand each time.
        std::vector<bool> taken; // of each TakeBytes(4) in turn, a field read after each null
    };
    const Case cases[] = {
        {"the whole bytes", 0, {true, true, false, false, false}},
        // Nothing is at hand before the first read fills the window, then 5 bytes are.
        {"a window of 6", 6, {false, true, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CArchive> in =
            c.window ? std::make_unique<CArchive>(bytes.size(), PiecesOf(bytes, 6, bytes.size()), c.window)
                     : std::make_unique<CArchive>(bytes);
        // The bytes count up from 1, so this is both the value expected next and the position plus
        // one. It must end at 11.
        std::uint8_t next = 1;
        for (const bool taken : c.taken) {
            const std::size_t before = in->Position();
            const std::uint8_t* got = in->TakeBytes(4);
            ASSERT_EQ(got != nullptr, taken) << "at byte " << before;
            if (got) {
                EXPECT_EQ(Bytes(got, got + 4), (Bytes{next, static_cast<std::uint8_t>(next + 1),
                                                      static_cast<std::uint8_t>(next + 2),
                                                      static_cast<std::uint8_t>(next + 3)}));
                EXPECT_EQ(in->Position(), before + 4);
                next += 4;
                continue;
            }
            // A null must leave the position alone, because the caller then reads the same bytes
            // field by field.
            EXPECT_EQ(in->Position(), before) << "a null took bytes";
            // The last null of each row comes at the end of the input, where there is no field
            // left to read.
            if (in->Remaining() == 0)
                break;
            std::uint8_t field = 0;
            *in >> field; // field by field after a null
            EXPECT_EQ(field, next++);
        }
        EXPECT_EQ(next, 11) << "not every byte was read";
    }
    // A storing archive has no input, so it always gives null and its callers take the path that
    // goes field by field.
    CArchive out;
    EXPECT_EQ(out.TakeBytes(1), nullptr);
}
