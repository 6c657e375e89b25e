/*
 * Checks the table's order, its range checks and its ownership of entries, and the zero start
 * state of an entry. Ownership is observed through CCountedEntry, whose destructor raises a
 * counter held by the test.
 */
#include "model/comp_table.h"

#include "model/lin_error_entry.h"

#include <gtest/gtest.h>

namespace {

// An entry that reports its destruction, to check ownership.
class CCountedEntry : public CLinErrorEntry {
public:
    explicit CCountedEntry(int& deaths) : m_deaths(deaths) {}
    ~CCountedEntry() override { ++m_deaths; }

private:
    // A reference, so the counter must outlive the entry; the test declares it outside the table's
    // block.
    int& m_deaths;
};

TEST(CCompTableTest, KeepsEntriesInOrderAndRangeChecksGetAt)
{
    CCompTable table;
    EXPECT_EQ(table.GetSize(), 0);
    auto* a = new CLinErrorEntry;
    a->m_nominal = 1.0;
    auto* b = new CLinErrorEntry;
    b->m_nominal = 2.0;
    EXPECT_EQ(table.Add(a), 0);
    EXPECT_EQ(table.Add(b), 1);
    EXPECT_EQ(table.GetSize(), 2);
    EXPECT_EQ(table.GetAt(0), a);
    EXPECT_EQ(table.GetAt(1)->m_nominal, 2.0);
    EXPECT_EQ(table.GetAt(2), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);
}

TEST(CCompTableTest, FreesItsEntries)
{
    int deaths = 0;
    {
        CCompTable table;
        table.Add(new CCountedEntry(deaths));
        table.Add(new CCountedEntry(deaths));
        table.RemoveAll();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(table.GetSize(), 0);
        // Left in the table so that the closing brace runs the destructor, which must take the
        // count from 2 to 3.
        table.Add(new CCountedEntry(deaths));
    }
    EXPECT_EQ(deaths, 3);
}

TEST(CLinErrorEntryTest, StartsEmpty)
{
    const CLinErrorEntry e;
    EXPECT_EQ(e.m_nominal, 0.0);
    EXPECT_EQ(e.m_actual, 0.0);
    EXPECT_EQ(e.m_slope, 0.0);
}

} // namespace
