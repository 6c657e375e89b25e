/*
 * Checks the tolerance writers from two sides: the raw item list on the feature, which shows order
 * and offset-relative values, and the 26-slot table that readers use. Most tests build a fresh
 * feature, write through SetTolerance and compare one or both views. The program-wide format flags
 * are shared state that outlives a test, so a test that depends on them sets them itself before
 * writing.
 */
#include "tolerance/tolerance_items.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "model/tolerance_table.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins the letters from head to tail, so one string comparison covers order, duplicates and
// leftovers. A feature without a list gives an empty string, the same as an empty list; tests that
// care about the difference check the pointer.
std::string Letters(const ent_tp& f)
{
    std::string out;
    if (!f.m_tolList)
        return out;
    for (POSITION pos = f.m_tolList->GetHeadPosition(); pos;)
        out += static_cast<tol_tp*>(f.m_tolList->GetNext(pos))->m_letter;
    return out;
}

// Returns the first item with the letter. The list pointer is used unchecked, so call this only
// after a tolerance was stored.
const tol_tp& ItemOf(const ent_tp& f, char letter)
{
    for (POSITION pos = f.m_tolList->GetHeadPosition(); pos;) {
        const auto* item = static_cast<tol_tp*>(f.m_tolList->GetNext(pos));
        if (item->m_letter == letter)
            return *item;
    }
    // ADD_FAILURE does not stop the test, so a reference that stays valid is still needed; the
    // static item provides it.
    static const tol_tp none;
    ADD_FAILURE() << "no item " << letter;
    return none;
}

} // namespace

// Every letter with a slot, with and without its report offset, on inch and metric
// features: what is set reads back from the table as the same nominal and limits.
TEST(SetToleranceTest, RoundTripsThroughTheTable)
{
    // Each row pairs a letter with its table slot and the report offset SetTolerance subtracts.
    // Angle letters skip the inch/millimetre scaling, which is why they are marked.
    struct Case {
        char letter;
        int slot;
        int offsetIndex; // -1: the letter takes no offset
        bool angle;
    };
    const Case letters[] = {{'X', 0, 0, false},  {'Y', 1, 1, false},  {'Z', 2, 2, false},  {'R', 3, -1, false},
                            {'I', 4, 3, true},   {'J', 5, 4, true},   {'K', 6, 5, true},   {'C', 7, -1, true},
                            {'F', 8, -1, false}, {'G', 9, -1, false}, {'A', 10, -1, false}, {'D', 11, -1, false},
                            {'P', 12, -1, true}, {'E', 13, 9, false}, {'M', 14, -1, false}, {'L', 15, -1, false},
                            {'W', 16, 6, true},  {'V', 22, -1, false}, {'U', 25, -1, false}};
    for (const Case& c : letters) {
        for (const bool withOffset : {false, true}) {
            for (const bool metric : {false, true}) {
                SCOPED_TRACE(std::string(1, c.letter) + (withOffset ? " offset" : " no offset") +
                             (metric ? " metric" : " inch"));
                // A new feature for each combination keeps an offset or item of the previous one
                // from leaking in.
                ent_tp f;
                f.m_kind = Kind::Circle;
                f.m_planeCode = '2'; // W takes the XY angle offset
                f.m_formatFlags.SetFormat(formatbit::kMetric, metric);
                // The program's unit is switched together with the feature's, so the two agree in
                // every combination here.
                g_formatFlags.SetFormat(formatbit::kMetric, metric);
                if (withOffset && c.offsetIndex >= 0)
                    f.m_reportOffsets[c.offsetIndex] = c.angle ? 30.0 : 2.0;
                // Metric X with an offset: 51.054 - 25.4 * 2.0 = 0.254, stored as 0.254 / 25.4 =
                // 0.010. An angle with an offset stores 2.010 - 30 = -27.99 in either unit. Plus
                // and minus differ in size so that a mix-up of the two would show.
                const double unit = metric && !c.angle ? 25.4 : 1.0;
                // Display units: 2.010 in (or 51.054 mm) nominal, +-0.005 in.
                const double nominal = 2.010 * unit, plus = 0.005 * unit, minus = -0.004 * unit;
                ASSERT_TRUE(SetTolerance(&f, c.letter, nominal, plus, minus, 1));

                ToleranceSlot shown[kToleranceSlots];
                // With true the table gives display units, so it must return exactly what was
                // passed in, up to rounding.
                FillToleranceTable(f, shown, true);
                // Tolerance of a few ulps of the largest value involved.
                const double eps = 1e-12 * 60.0;
                EXPECT_NEAR(shown[c.slot].nominal, nominal, eps);
                EXPECT_NEAR(shown[c.slot].plus, plus, eps);
                EXPECT_NEAR(shown[c.slot].minus, minus, eps);
                EXPECT_EQ(shown[c.slot].flag, 1.0);
                EXPECT_EQ(shown[c.slot].letter, static_cast<double>(c.letter));

                ToleranceSlot stored[kToleranceSlots];
                // With false the unit scale is left out but the report offset is still added back:
                // metric X reads 2.010, not 51.054 and not the stored 0.010.
                FillToleranceTable(f, stored, false);
                EXPECT_NEAR(stored[c.slot].nominal, nominal / unit, eps);
                // The item itself is relative to the offset.
                const double offset = withOffset && c.offsetIndex >= 0 ? f.m_reportOffsets[c.offsetIndex] : 0.0;
                EXPECT_NEAR(ItemOf(f, c.letter).m_value, nominal / unit - offset, eps);
            }
        }
    }
}

// The subtraction 2.010 - 2.0 rounds, so the value is compared with a margin; the limits are only
// divided by a scale of 1 and must match exactly.
TEST(SetToleranceTest, WorkedExampleStoresRelativeToTheOffset)
{
    ent_tp f;
    f.m_kind = Kind::Point;
    f.m_reportOffsets[0] = 2.0;
    ASSERT_TRUE(SetTolerance(&f, 'X', 2.010, 0.005, -0.005, 1));
    EXPECT_NEAR(ItemOf(f, 'X').m_value, 0.010, 1e-12);
    EXPECT_EQ(ItemOf(f, 'X').m_plus, 0.005);
    EXPECT_EQ(ItemOf(f, 'X').m_minus, -0.005);
}

// Setting X again deletes the old item before appending the new one, so XYZ becomes YZX rather
// than XYZX.
TEST(SetToleranceTest, ReplacesTheLetterAndAppendsItLast)
{
    ent_tp f;
    ASSERT_TRUE(SetTolerance(&f, 'X', 1.0, 0.1, -0.1, 1));
    ASSERT_TRUE(SetTolerance(&f, 'Y', 2.0, 0.1, -0.1, 1));
    ASSERT_TRUE(SetTolerance(&f, 'Z', 3.0, 0.1, -0.1, 1));
    ASSERT_TRUE(SetTolerance(&f, 'X', 4.0, 0.2, -0.2, 1));
    EXPECT_EQ(Letters(f), "YZX");
    EXPECT_EQ(ItemOf(f, 'X').m_value, 4.0);
}

// The slot check runs before the list is created or searched, so a refused letter neither disturbs
// the existing X nor leaves an empty list on a new feature.
TEST(SetToleranceTest, RefusesLettersWithoutASlot)
{
    ent_tp f;
    ASSERT_TRUE(SetTolerance(&f, 'X', 1.0, 0.1, -0.1, 1));
    for (const char letter : {'B', 'H', 'N', 'O', 'Q', 'S', 'T', 'a', '\0'}) {
        SCOPED_TRACE(letter);
        EXPECT_FALSE(SetTolerance(&f, letter, 1.0, 0.1, -0.1, 1));
        EXPECT_EQ(Letters(f), "X");
    }
    ent_tp empty;
    EXPECT_FALSE(SetTolerance(&empty, 'B', 1.0, 0.1, -0.1, 1));
    EXPECT_EQ(empty.m_tolList, nullptr);
    EXPECT_FALSE(SetTolerance(nullptr, 'X', 1.0, 0.1, -0.1, 1));
}

TEST(SetToleranceTest, FirstToleranceTakesTheProgramFormatOnce)
{
    struct Case {
        const char* name;
        std::uint32_t program;
        int expectedBit;
    };
    // The Bitflags names are masks while the formatbit names are bit positions, hence the shifts.
    // The last row sets two bits to pin down the search order.
    const Case cases[] = {{"bilateral", Bitflags::kBilateral, formatbit::kBilateral},
                          {"mmc", Bitflags::kMmc, formatbit::kMmc},
                          {"lmc", 1u << formatbit::kLmc, formatbit::kLmc},
                          {"rfs", 1u << formatbit::kRfs, formatbit::kRfs},
                          {"none gives rfs", 0, formatbit::kRfs},
                          {"bilateral wins over mmc", Bitflags::kBilateral | Bitflags::kMmc, formatbit::kBilateral}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_globalData.Format().Take(c.program);
        ent_tp f;
        f.m_formatFlags = Bitflags::Of({formatbit::kDms}); // no format of its own
        ASSERT_TRUE(SetTolerance(&f, 'R', 1.0, 0.1, -0.1, 1));
        // Comparing the whole word proves that the unrelated DMS bit survives and that exactly one
        // format bit was added.
        EXPECT_EQ(f.m_formatFlags.GetWord(), Bitflags::kDms | (1u << c.expectedBit));
        // A later change of the program's format leaves the feature's.
        g_globalData.Format().Take(1u << formatbit::kLmc);
        ASSERT_TRUE(SetTolerance(&f, 'X', 1.0, 0.1, -0.1, 1));
        EXPECT_EQ(f.m_formatFlags.GetWord(), Bitflags::kDms | (1u << c.expectedBit));
    }
}

TEST(SetToleranceTest, TableTakesOnlyTheFirst26Items)
{
    ent_tp f;
    // Built by hand because SetTolerance keeps one item per letter and could not produce 26 D
    // items.
    f.m_tolList = new CObList;
    for (int i = 0; i < 30; ++i) {
        auto* item = new tol_tp;
        item->m_letter = i < 26 ? 'D' : 'X'; // the X items lie beyond the first 26
        item->m_flag = 1;
        item->m_value = i;
        f.m_tolList->AddTail(item);
    }
    ToleranceSlot table[kToleranceSlots];
    FillToleranceTable(f, table, false);
    // Items 0 to 25 are D and 26 to 29 are X. Slot 0 stays unset because no X is reached, and slot
    // 11 holds 25 because each later D overwrites the one before.
    EXPECT_EQ(table[0].flag, 0.0);
    EXPECT_EQ(table[11].nominal, 25.0);
}

// Covers the calls with nothing to delete too: a feature without a list, which must not gain one,
// and Q, which is not in the list. Removing everything also resets the list pointer to null.
TEST(RemoveToleranceTest, RemovesOnlyThatLetter)
{
    ent_tp f;
    RemoveTolerance(&f, 'X');
    EXPECT_EQ(f.m_tolList, nullptr);
    ASSERT_TRUE(SetTolerance(&f, 'X', 1.0, 0.1, -0.1, 1));
    ASSERT_TRUE(SetTolerance(&f, 'Y', 1.0, 0.1, -0.1, 1));
    RemoveTolerance(&f, 'X');
    RemoveTolerance(&f, 'Q');
    EXPECT_EQ(Letters(f), "Y");
    RemoveAllTolerances(&f);
    EXPECT_EQ(f.m_tolList, nullptr);
}
