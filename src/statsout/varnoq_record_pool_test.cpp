// The record pool: freed records' memory goes to the next records, across threads too.
#include "statsout/varnoq_record_pool.h"

#include "statsout/varnoq_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// Each record lives in its own heap object, so growth of the vector moves only the pointers and a
// record's address stays fixed until the vector is destroyed.
std::vector<std::unique_ptr<CVarnoqData>> MakeRecords(int count)
{
    std::vector<std::unique_ptr<CVarnoqData>> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(std::make_unique<CVarnoqData>());
        records.back()->m_value = i;
        records.back()->m_operator = "Ann";
    }
    return records;
}

std::set<const void*> AddressesOf(const std::vector<std::unique_ptr<CVarnoqData>>& records)
{
    std::set<const void*> addresses;
    for (const auto& r : records)
        addresses.insert(r.get());
    return addresses;
}

std::size_t Shared(const std::set<const void*>& a, const std::set<const void*>& b)
{
    return static_cast<std::size_t>(std::count_if(a.begin(), a.end(), [&](const void* p) { return b.count(p) > 0; }));
}

} // namespace

TEST(VarnoqRecordPoolTest, RecordsKeepTheirFieldsAndTheirOwnSlots)
{
    auto records = MakeRecords(5000);
    // All 5000 records are alive at once here, so a slot handed out twice would make the set
    // smaller than the vector.
    ASSERT_EQ(AddressesOf(records).size(), records.size());
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(records[static_cast<std::size_t>(i)]->m_value, i);
        ASSERT_EQ(records[static_cast<std::size_t>(i)]->m_operator, "Ann");
    }
    EXPECT_GE(varnoqpool::SlotSize(), sizeof(CVarnoqData));
}

TEST(VarnoqRecordPoolTest, AThreadThatEndsHandsItsFreedRecordsToTheNext)
{
    constexpr int kCount = 3000;
    std::set<const void*> first;
    std::thread([&] {
        auto records = MakeRecords(kCount);
        // The addresses are noted while the records live and later only compared, never followed,
        // since the records are gone when the lambda returns.
        first = AddressesOf(records);
    }).join(); // freed, then the thread ends
    std::set<const void*> second;
    // The first thread is joined before this one starts, because a thread's leftover slots reach
    // the shared list only when its cache is destroyed.
    std::thread([&] { second = AddressesOf(MakeRecords(kCount)); }).join();
    // Serving 3000 records takes twelve batches of 256, or 3072 slots, so the second thread may
    // get up to 72 that the first never handed out; asking for 2700 in common leaves room for
    // that.
    if (varnoqpool::Pooled())
        EXPECT_GE(Shared(first, second), static_cast<std::size_t>(kCount * 9 / 10));
    else // under the address sanitizer every record has its own allocation
        EXPECT_EQ(second.size(), static_cast<std::size_t>(kCount));
}
