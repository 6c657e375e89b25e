// The CAD Align selector as the alignment commands prepare it: enabled and ticked boxes,
// single-axis mode, the only available axis ticked, the answers read by action id.
#include "cad/cad_align_selector.h"

#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

using S = CCadAlignSelector;

} // namespace

// Follows the preparation that CAD Align makes when a single angle is not zero.
TEST(CCadAlignSelectorTest, TheOnlyAvailableAxisIsTickedAndTheOthersDisabled)
{
    CScriptedDriver script;
    S selector;
    selector.SetAllChecks(0);
    selector.SelectAction(S::kAlignZ);
    // This unticks the Z that SelectAction has just ticked; the next call ticks it again, as the
    // only enabled axis.
    selector.SetOriginOnly(true);
    selector.UpdateAxisChoice();
    // The script is registered before DoModal, which runs it and returns only when the dialog
    // closes.
    script.OnDialog(S::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.GetCheck(S::kAlignZ), BST_CHECKED);
        EXPECT_TRUE(d.IsEnabled(S::kAlignZ));
        for (UINT id : {S::kAlignX, S::kAlignY, S::kOriginX, S::kOriginY, S::kOriginZ}) {
            EXPECT_FALSE(d.IsEnabled(id)) << id;
            EXPECT_EQ(d.GetCheck(id), BST_UNCHECKED) << id;
        }
        d.Click(IDOK);
    });
    ASSERT_EQ(selector.DoModal(), IDOK);
    EXPECT_EQ(selector.IsActionSelected(S::kAlignZ), 1);
    EXPECT_EQ(selector.IsActionSelected(S::kAlignX), 0);
    // 1165 directly follows the id of the Z origin, so a lookup by range instead of by list would
    // show here.
    EXPECT_EQ(selector.IsActionSelected(1165), 0) << "not one of the six actions";
    EXPECT_TRUE(script.Errors().empty());
}

// Clicks X, Y and Z in turn in both modes. In single-axis mode each click clears the axis before
// it, which leaves 0, 0, 1; without it the three ticks add up to 1, 1, 1.
TEST(CCadAlignSelectorTest, SingleAxisModeKeepsOneAxisTickedOriginsStayIndependent)
{
    struct Case {
        const char* name;
        bool singleAxis;
        int x, y, z;
    };
    const Case cases[] = {
        {"single axis: the last ticked stays", true, 0, 0, 1},
        {"without single-axis mode all three", false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        // A new selector for each case, because the ticks stay in the object after the dialog
        // closes.
        S selector;
        selector.SetAllChecks(1);
        selector.SetOriginOnly(c.singleAxis);
        // Two axes available: nothing is ticked for the operator.
        selector.UpdateAxisChoice();
        script.OnDialog(S::IDD, [&](CDialogScript& d) {
            EXPECT_EQ(d.GetCheck(S::kAlignX), BST_UNCHECKED);
            d.Click(S::kAlignX);
            d.Click(S::kAlignY);
            if (c.singleAxis) {
                EXPECT_EQ(d.GetCheck(S::kAlignX), BST_UNCHECKED);
                EXPECT_EQ(d.GetCheck(S::kAlignY), BST_CHECKED);
            }
            // The origins are clicked before the last axis on purpose: the axis click reads and
            // rewrites all six boxes, and the origin ticks have to survive that.
            d.Click(S::kOriginX);
            d.Click(S::kOriginZ);
            d.Click(S::kAlignZ);
            d.Click(IDOK);
        });
        ASSERT_EQ(selector.DoModal(), IDOK);
        EXPECT_EQ(selector.IsActionSelected(S::kAlignX), c.x);
        EXPECT_EQ(selector.IsActionSelected(S::kAlignY), c.y);
        EXPECT_EQ(selector.IsActionSelected(S::kAlignZ), c.z);
        EXPECT_EQ(selector.IsActionSelected(S::kOriginX), 1);
        EXPECT_EQ(selector.IsActionSelected(S::kOriginY), 0);
        EXPECT_EQ(selector.IsActionSelected(S::kOriginZ), 1);
        EXPECT_TRUE(script.Errors().empty());
    }
}

// The click unticks the box on screen only: origin boxes have no click handler, and Cancel does
// not pass through OnOK, which would read them. The prepared tick is therefore still 1, and
// callers must check the result of DoModal before they read the actions.
TEST(CCadAlignSelectorTest, CancelReadsNothing)
{
    CScriptedDriver script;
    S selector;
    selector.SetAllChecks(0);
    selector.SelectAction(S::kOriginX);
    script.OnDialog(S::IDD, [](CDialogScript& d) {
        d.Click(S::kOriginX);
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(selector.DoModal(), IDCANCEL);
    EXPECT_EQ(selector.IsActionSelected(S::kOriginX), 1) << "the tick as prepared";
}
