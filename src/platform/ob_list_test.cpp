// The object list against a plain model list: positions, inserts and removals across the
// node blocks, a list that empties and fills again, and one that deletes what it holds.
#include "platform/archive.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

namespace {

// A creatable element that stores one int, so that a loaded object can be matched to its original
// by value. The default constructor is required because IMPLEMENT_SERIAL creates objects with a
// plain new.
class CObListTestItem : public CObject {
    DECLARE_SERIAL(CObListTestItem)
public:
    CObListTestItem() = default;
    explicit CObListTestItem(int v) : value(v) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int value = 0;
};
IMPLEMENT_SERIAL(CObListTestItem, CObject, 1)

std::vector<CObject*> WalkBothWays(const CObList& list)
{
    std::vector<CObject*> forward;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward.push_back(list.GetNext(pos));
    std::vector<CObject*> backward;
    // Inserting at the front undoes the reverse walk, so the two vectors match only if the prev
    // links mirror the next links.
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.insert(backward.begin(), list.GetPrev(pos));
    EXPECT_EQ(forward, backward);
    return forward;
}

} // namespace

// Runs the same steps on the list and on a std::list, and compares the count after each step and
// the order at the end. The test owns the items; both containers only borrow them.
TEST(CObListTest, MatchesAModelListThroughInsertsAndRemovalsAcrossBlocks)
{
    struct Case {
        const char* name;
        int blockSize;
    };
    const Case cases[] = {{"one node a block", 1}, {"the usual ten", 10}, {"a zero size taken as one", 0}};
    std::vector<std::unique_ptr<CObListTestItem>> items;
    for (int i = 0; i < 200; ++i)
        items.push_back(std::make_unique<CObListTestItem>(i));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObList list(c.blockSize);
        std::list<CObject*> model;
        // A fixed walk of every operation: adds at both ends, inserts around the middle,
        // removals from both ends and the middle.
        for (int step = 0; step < 600; ++step) {
            // Items repeat after 200 steps, so the same pointer can be held by several nodes at
            // once.
            CObject* item = items[static_cast<std::size_t>(step % 200)].get();
            // Four of the seven cases add and at most three remove, so the list outgrows its
            // blocks: 21 steps add 12 and remove 7, and all 600 leave 146 elements.
            switch (step % 7) {
            case 0: list.AddTail(item); model.push_back(item); break;
            case 1: list.AddHead(item); model.push_front(item); break;
            case 2: {
                const int at = list.GetCount() / 2;
                list.InsertBefore(list.FindIndex(at), item);
                auto it = model.begin();
                std::advance(it, at);
                model.insert(it, item);
                break;
            }
            case 3: {
                const int at = list.GetCount() / 3;
                list.InsertAfter(list.FindIndex(at), item);
                auto it = model.begin();
                // The new element goes after index at, hence at + 1: with three elements at is 1,
                // and the new one lands at index 2.
                if (!model.empty())
                    std::advance(it, at + 1);
                model.insert(it, item);
                break;
            }
            case 4:
                if (step % 3 == 0 && !model.empty()) {
                    EXPECT_EQ(list.RemoveHead(), model.front());
                    model.pop_front();
                }
                break;
            case 5:
                if (!model.empty()) {
                    EXPECT_EQ(list.RemoveTail(), model.back());
                    model.pop_back();
                }
                break;
            case 6:
                if (!model.empty()) {
                    const int at = list.GetCount() / 2;
                    list.RemoveAt(list.FindIndex(at));
                    auto it = model.begin();
                    std::advance(it, at);
                    model.erase(it);
                }
                break;
            }
            ASSERT_EQ(list.GetCount(), static_cast<int>(model.size()));
        }
        EXPECT_EQ(WalkBothWays(list), std::vector<CObject*>(model.begin(), model.end()));
        // Only presence is compared, since Find yields a position and the model an iterator.
        EXPECT_EQ(list.Find(items[5].get()) != nullptr,
                  std::find(model.begin(), model.end(), items[5].get()) != model.end());
    }
}

// Three elements at two nodes a block need a second block, and each round removes from the middle,
// the head and the tail before the next starts on an empty list.
TEST(CObListTest, EmptiedListFillsAgain)
{
    CObListTestItem a(1), b(2), c(3);
    CObList list(2);
    for (int round = 0; round < 3; ++round) {
        list.AddTail(&a);
        list.AddTail(&b);
        list.AddTail(&c);
        EXPECT_EQ(WalkBothWays(list), (std::vector<CObject*>{&a, &b, &c}));
        // Removing the last element frees the blocks; the list must work on from empty.
        list.RemoveAt(list.Find(&b));
        EXPECT_EQ(list.RemoveHead(), &a);
        EXPECT_EQ(list.RemoveTail(), &c);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.GetHeadPosition(), nullptr);
        EXPECT_EQ(list.GetTailPosition(), nullptr);
    }
    list.AddTail(&a);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    list.AddHead(&c);
    EXPECT_EQ(list.GetHead(), &c);
    // The elements are locals of the test; the list drops its nodes and must not delete them.
    list.RemoveAll();
}

// Saves a long list and loads it into one that already holds an element, then checks that this
// element stays in front and that the loaded values follow in order.
TEST(CObListTest, LoadAppendsAfterWhatTheListHolds)
{
    // More elements than one load block holds, so the read takes a second block.
    constexpr int kItems = (1 << 16) + 5;
    CObList source;
    std::vector<std::unique_ptr<CObListTestItem>> items;
    for (int i = 0; i < kItems; ++i) {
        items.push_back(std::make_unique<CObListTestItem>(i));
        source.AddTail(items.back().get());
    }
    CArchive out;
    source.Serialize(out);
    const auto bytes = out.TakeBuffer();

    CObListTestItem first(-1);
    CObList loaded;
    loaded.AddTail(&first);
    CArchive in(bytes);
    loaded.Serialize(in);
    ASSERT_EQ(loaded.GetCount(), kItems + 1);
    // The local element comes off first, so the loop at the end deletes only objects made by the
    // load.
    EXPECT_EQ(loaded.RemoveHead(), &first);
    int expected = 0;
    // GetNext moves pos in the body, so the loop header only counts.
    for (POSITION pos = loaded.GetHeadPosition(); pos; ++expected)
        EXPECT_EQ(static_cast<CObListTestItem*>(loaded.GetNext(pos))->value, expected);
    EXPECT_EQ(expected, kItems);
    while (!loaded.IsEmpty())
        delete loaded.RemoveHead();
}

namespace {

// Notes its deletion, so that a test sees each element deleted once.
class CObListCountedItem : public CObject {
public:
    // The vector is held by reference and must outlive the item, whose destructor still writes to
    // it.
    explicit CObListCountedItem(std::vector<int>& deleted, int id) : m_deleted(deleted), m_id(id) {}
    ~CObListCountedItem() override { m_deleted.push_back(m_id); }

private:
    std::vector<int>& m_deleted;
    int m_id;
};

} // namespace

TEST(CObListTest, DeleteAllElementsDeletesEachOnceAndEmpties)
{
    struct Case {
        const char* name;
        int items;
        int removed; // from the middle before, deleted by the test: free nodes in the blocks
        bool loaded; // filled by a load: every node of its block in use
    };
    // The rows reach both ways through DeleteAllElements. 25 items and a null fill 26 of 30 nodes,
    // which leaves free ones and so a walk by links; the load of 70 items and a null gets one
    // block of exactly 71 nodes, none free, and is read block by block.
    const Case cases[] = {
        {"filled node by node", 25, 0, false},
        {"with free nodes", 25, 7, false},
        {"loaded", 70, 0, true},
        {"loaded, then some removed", 70, 3, true},
        {"empty", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> deleted;
        CObList list;
        if (c.loaded) {
            CObList source;
            std::vector<std::unique_ptr<CObListTestItem>> items;
            for (int i = 0; i < c.items; ++i) {
                items.push_back(std::make_unique<CObListTestItem>(i));
                source.AddTail(items.back().get());
                if (i == 10)
                    source.AddTail(static_cast<CObject*>(nullptr)); // an empty entry is skipped
            }
            CArchive out;
            source.Serialize(out);
            const auto bytes = out.TakeBuffer();
            CArchive in(bytes);
            list.Serialize(in);
            // The loaded items stand in for counted ones, one for one, in place.
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                // The position is kept before GetNext moves it on, since SetAt needs the current
                // node.
                const POSITION at = pos;
                auto* item = static_cast<CObListTestItem*>(list.GetNext(pos));
                if (!item)
                    continue;
                list.SetAt(at, new CObListCountedItem(deleted, item->value));
                delete item;
            }
        } else {
            for (int i = 0; i < c.items; ++i)
                list.AddTail(new CObListCountedItem(deleted, i));
            list.AddTail(static_cast<CObject*>(nullptr));
        }
        std::vector<int> expected;
        for (int i = 0; i < c.items; ++i)
            expected.push_back(i);
        for (int r = 0; r < c.removed; ++r) {
            // Indices go downwards, so a removal does not shift the next target: 12 to 6 for 25
            // items, and 35 to 33 for 70, clear of the null at index 11.
            POSITION at = list.FindIndex(c.items / 2 - r);
            delete list.GetAt(at);
            list.RemoveAt(at);
        }
        ASSERT_EQ(deleted.size(), static_cast<std::size_t>(c.removed));
        list.DeleteAllElements();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.GetHeadPosition(), nullptr);
        // Deletion order is not fixed, so the ids are sorted; a missing or doubled one would still
        // differ from expected.
        std::sort(deleted.begin(), deleted.end());
        EXPECT_EQ(deleted, expected);
        // The emptied list fills again.
        list.AddTail(new CObListCountedItem(deleted, -1));
        list.DeleteAllElements();
        EXPECT_EQ(deleted.back(), -1);
    }
}
