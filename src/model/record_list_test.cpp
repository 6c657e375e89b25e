/*
 * Checks that freeing a list destroys each element once, nulls the caller's pointer and accepts
 * null and empty lists.
 */
#include "model/record_list.h"

#include "model/hit_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

namespace {

// A hit that counts its destructions, to see each element freed once.
int g_destroyed = 0;
class CCountedHit : public hit_tp {
public:
    ~CCountedHit() override { ++g_destroyed; }
};

} // namespace

TEST(FreeRecordListTest, DeletesEveryElementAndTheListAndClearsThePointer)
{
    // The counter is shared by the whole file, so it starts from zero here.
    g_destroyed = 0;
    CObList* list = new CObList;
    for (int i = 0; i < 3; ++i)
        list->AddTail(new CCountedHit);
    FreeRecordList(&list, 'H');
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(g_destroyed, 3);
}

TEST(FreeRecordListTest, LeavesANullListAlone)
{
    CObList* list = nullptr;
    FreeRecordList(&list, 'T');
    EXPECT_EQ(list, nullptr);
    // A null address is a different case from the address of a null pointer above.
    FreeRecordList(nullptr, 'S');
}

TEST(FreeRecordListTest, EmptyListIsDeleted)
{
    // With no elements, the list object itself still has to go.
    CObList* list = new CObList;
    FreeRecordList(&list, 'O');
    EXPECT_EQ(list, nullptr);
}
