/*
 * Checks that copied tolerances are separate items, that the target's old ones go, and that the
 * source keeps its own. Further cases cover a source without a list and null arguments.
 */
#include "tolerance/copy_tolerances.h"

#include "model/ent_tp.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"

#include "support/stored_word.h"
#include <gtest/gtest.h>

namespace {

tol_tp* NewTol(char letter, double plus)
{
    auto* tol = new tol_tp;
    tol->m_letter = letter;
    tol->m_plus = plus;
    return tol;
}

} // namespace

TEST(CopyTolerancesTest, ReplacesTheItemsAndTheToleranceFormat)
{
    ent_tp source, target;
    source.m_tolList = new CObList;
    source.m_tolList->AddTail(NewTol('X', 0.01));
    source.m_tolList->AddTail(NewTol('D', 0.02));
    source.m_formatFlags = testsupport::StoredWord<Bitflags>(Bitflags::kMmc | Bitflags::kMetric);
    target.m_tolList = new CObList;
    target.m_tolList->AddTail(NewTol('Y', 0.5));
    // The two words share no flag, so the result shows where each bit came from: kMmc replaces
    // kBilateral as tolerance format, while the target keeps kDms and does not gain kMetric.
    target.m_formatFlags = testsupport::StoredWord<Bitflags>(Bitflags::kBilateral | Bitflags::kDms);

    CopyTolerances(&target, &source);
    ASSERT_NE(target.m_tolList, nullptr);
    ASSERT_EQ(target.m_tolList->GetCount(), 2);
    const auto* first = static_cast<tol_tp*>(target.m_tolList->GetHead());
    // Equal addresses would mean both features hold the same item, and freeing one list would
    // leave the other dangling.
    EXPECT_NE(first, source.m_tolList->GetHead());
    EXPECT_EQ(first->m_letter, 'X');
    EXPECT_EQ(static_cast<tol_tp*>(target.m_tolList->GetTail())->m_plus, 0.02);
    // Only the tolerance-format bits come over.
    EXPECT_EQ(target.m_formatFlags.GetWord(), Bitflags::kMmc | Bitflags::kDms);
    EXPECT_EQ(source.m_tolList->GetCount(), 2);
}

TEST(CopyTolerancesTest, SourceWithoutToleranceListLeavesNone)
{
    ent_tp source, target;
    target.m_tolList = new CObList;
    // The target starts with an item, so the null list afterwards proves a removal.
    target.m_tolList->AddTail(NewTol('Y', 0.5));
    CopyTolerances(&target, &source);
    EXPECT_EQ(target.m_tolList, nullptr);
    // These calls have no result to compare; they pass by returning without touching the null
    // feature.
    CopyTolerances(nullptr, &source);
    CopyTolerances(&target, nullptr);
}
