/*
 * Checks the signed look-up on a list of three hits: both ends, the farthest valid position, zero,
 * one step too far each way, and a null list.
 */
#include "model/feature_db.h"

#include "model/hit_tp.h"
#include "model/record_list.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

TEST(GetNthObjectTest, CountsFromEitherEnd)
{
    CObList* list = new CObList;
    hit_tp* hits[3];
    for (hit_tp*& hit : hits) {
        hit = new hit_tp;
        list->AddTail(hit);
    }
    struct Case {
        const char* name;
        short n;
        CObject* expected;
    };
    const Case cases[] = {
        {"first", 1, hits[0]},   {"third", 3, hits[2]},        {"last", -1, hits[2]},
        {"third from the end is the head", -3, hits[0]},      {"zero", 0, nullptr},
        {"beyond the tail", 4, nullptr},                      {"beyond the head", -4, nullptr},
    };
    for (const Case& c : cases) {
        // Names the failing case, as all seven share one comparison.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetNthObject(list, c.n), c.expected);
    }
    EXPECT_EQ(GetNthObject(nullptr, 1), nullptr);
    // Released only after the last look-up has used the list.
    FreeRecordList(&list, 'H');
}
