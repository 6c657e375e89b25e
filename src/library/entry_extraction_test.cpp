// Extraction of a program range into a library entry: copies behind a header, widening to
// recalled sources, renumbering from 1 and new ids from 1.
#include "library/entry_extraction.h"

#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

namespace {

// Program features numbered as given (0: an unnumbered step), id = 100 + position.
std::unique_ptr<MainObject> Program(std::initializer_list<int> numbers)
{
    // Ids count up from 101 in list order, far from the 1, 2, 3 an entry gets, so an id that was
    // not renewed shows at once.
    auto program = std::make_unique<MainObject>();
    std::uint32_t id = 100;
    for (int n : numbers) {
        auto* r = new ent_tp;
        r->m_kind = n == 0 ? Kind::ProgramStep : Kind::Point;
        r->m_planeCode = '5';
        r->m_featureNumber = n;
        r->m_uniqueId = ++id;
        // Each record carries one hit, so that the null hit list checked after extraction proves
        // the hits were dropped.
        r->m_hitList = new CObList;
        r->m_hitList->AddTail(new hit_tp);
        program->m_featureList->AddTail(r);
    }
    return program;
}

// The index counts from 0 and must lie inside the list; for Program({1, 2, 5}) index 2 is feature
// 5.
ent_tp* At(MainObject& program, int index)
{
    return static_cast<ent_tp*>(program.m_featureList->GetAt(program.m_featureList->FindIndex(index)));
}

// Makes the record at index a recall of the record at source.
void Recall(MainObject& program, int index, int source)
{
    // The link is made by unique id, not by index or feature number: Recall(program, 6, 2) stores
    // 103, the id of the third record.
    At(program, index)->m_creationCode = 'R';
    At(program, index)->m_referenceNumber = static_cast<std::int32_t>(At(program, source)->m_uniqueId);
}

} // namespace

// Each row builds its own program, sets up at most one recall, extracts, and checks the question
// asked, whether an entry came out, and the header and records in it.
TEST(EntryExtractionTest, RangesBecomeEntriesNumberedAndIdentifiedFromOne)
{
    struct Case {
        const char* name;
        std::initializer_list<int> numbers;
        int first, last;      // list indexes
        int recallAt, source; // -1: no recall; source -2: an id no record has
        bool confirm;
        bool extracted;
        std::vector<int> expectedNumbers; // of the entry's records after the header
        int asked;                        // m the operator was asked about; 0 none
    };
    // In the widening row, indexes 4 to 7 are features 5 to 8 and feature 7 recalls feature 3. The
    // range therefore grows back to index 2 and gives six records, numbered 1 to 6. In the gap
    // row, features 6 and 7 grow back to feature 5, so three records come out. A source already
    // inside the range asks nothing.
    const Case cases[] = {
        {"plain range", {1, 2, 3, 4}, 1, 2, -1, 0, true, true, {1, 2}, 0},
        {"steps keep number 0", {1, 0, 2, 3}, 1, 3, -1, 0, true, true, {0, 1, 2}, 0},
        {"recall inside the range", {1, 2, 3, 4}, 1, 3, 3, 1, true, true, {1, 2, 3}, 0},
        {"range 5..8 recalling 3 widens to 3..8", {1, 2, 3, 4, 5, 6, 7, 8}, 4, 7, 6, 2, true, true,
         {1, 2, 3, 4, 5, 6}, 3},
        {"declined widening extracts nothing", {1, 2, 3, 4, 5, 6, 7, 8}, 4, 7, 6, 2, false, false, {}, 3},
        {"recall of a missing feature does not widen", {1, 2, 3, 4}, 2, 3, 3, -2, true, true, {1, 2}, 0},
        {"gap before the source still ends", {1, 2, 5, 6, 7}, 3, 4, 4, 2, true, true, {1, 2, 3}, 5},
        {"range outside the list", {1, 2}, 1, 5, -1, 0, true, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto program = Program(c.numbers);
        if (c.recallAt >= 0) {
            // The ids given by Program start at 101 and stay far below 9999, so this recall finds
            // no source.
            if (c.source == -2) {
                At(*program, c.recallAt)->m_creationCode = 'R';
                At(*program, c.recallAt)->m_referenceNumber = 9999;
            } else {
                Recall(*program, c.recallAt, c.source);
            }
        }
        // Stays 0 when the callback is not run, which is how a row states that no question was
        // asked.
        int asked = 0;
        auto entry = ExtractLibraryEntry(*program, c.first, c.last, 0, "Block", 1234.0, [&](int m) {
            asked = m;
            return c.confirm;
        });
        // Checked before the entry itself, so the declined row also proves that feature 3 was
        // asked about.
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(entry.has_value(), c.extracted);
        if (!entry)
            continue;
        // The header sits at index 0 and is not part of expectedNumbers, hence the one extra
        // record here and the i + 1 below.
        ASSERT_EQ(entry->size(), c.expectedNumbers.size() + 1);
        EXPECT_EQ(LibraryStepId(*(*entry)[0]), kEntryHeaderStep);
        EXPECT_EQ((*entry)[0]->m_label, "Block");
        EXPECT_EQ(GetCreationTime(*(*entry)[0]), 1234.0);
        for (std::size_t i = 0; i < c.expectedNumbers.size(); ++i) {
            const ent_tp& r = *(*entry)[i + 1];
            EXPECT_EQ(r.m_featureNumber, c.expectedNumbers[i]) << "record " << i;
            // Unnumbered steps have an id too, so ids follow the position in the entry even where
            // feature numbers stay 0.
            EXPECT_EQ(r.m_uniqueId, i + 1) << "ids renewed in order";
            EXPECT_EQ(r.m_hitList, nullptr) << "hits are not kept";
        }
    }
}

TEST(EntryExtractionTest, RecallReferencesFollowTheNewIds)
{
    auto program = Program({1, 2, 3, 4, 5, 6, 7, 8});
    Recall(*program, 6, 2); // 7 recalls 3
    auto entry = ExtractLibraryEntry(*program, 4, 7, 0, "B", 1, [](int) { return true; });
    ASSERT_TRUE(entry);
    // Entry: header, 3..8 renumbered 1..6 with ids 1..6; feature 7 became 5 and recalls id 1.
    EXPECT_EQ((*entry)[5]->m_creationCode, 'R');
    // The recall held 103 in the program. Left unmapped, it would name an id that no record of the
    // entry has.
    EXPECT_EQ((*entry)[5]->m_referenceNumber, 1);
}

TEST(EntryExtractionTest, ThreeDPointReferenceIsStoredAtTheEntryOrigin)
{
    auto program = Program({1, 2});
    ent_tp* p = At(*program, 1);
    p->m_geometry.point.position[0] = 4;
    p->m_geometry.point.position[1] = 5;
    p->m_geometry.point.position[2] = 6;
    // MakeEntryRelative takes the shift of a reference point from m_location and subtracts it from
    // the geometry, so both are set to the same values: 4 - 4, 5 - 5 and 6 - 6 leave the origin.
    p->m_location[0] = 4;
    p->m_location[1] = 5;
    p->m_location[2] = 6;
    // The 2 is the reference's feature number in the program, before renumbering. The range holds
    // no recall, so there is no widening to confirm.
    auto entry = ExtractLibraryEntry(*program, 1, 1, 2, "P", 1, nullptr);
    ASSERT_TRUE(entry);
    const double* q = (*entry)[1]->m_geometry.point.position;
    EXPECT_DOUBLE_EQ(q[0], 0);
    EXPECT_DOUBLE_EQ(q[1], 0);
    EXPECT_DOUBLE_EQ(q[2], 0);
}
