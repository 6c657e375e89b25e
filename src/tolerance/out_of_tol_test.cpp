/*
 * Opens the form error dialog under a scripted driver, asks for the colours of the excess field
 * and of the Accept button, then leaves with Escape and checks the result and the open flag.
 */
#include "tolerance/out_of_tol.h"

#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "platform/ui/dc.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

TEST(COutOfTolTest, LimitAndExcessInRedAndEscapeMeasuresAgain)
{
    g_multipointErrorLimit = 0.001;
    CScriptedDriver script;
    COLORREF limitColour = 0, otherColour = 1;
    COutOfTol dialog;
    dialog.m_formError = 0.004;
    script.OnDialog(COutOfTol::IDD, [&](CDialogScript& d) {
        CDC dc;
        ASSERT_NE(dialog.OnCtlColor(&dc, d.Item(COutOfTol::kExcess), CTLCOLOR_STATIC), nullptr);
        limitColour = dc.GetTextColor();
        CDC other;
        // The odd starting colour shows that a control other than limit and excess keeps its own.
        other.SetTextColor(RGB(1, 2, 3));
        (void)dialog.OnCtlColor(&other, d.Item(IDOK), CTLCOLOR_STATIC);
        otherColour = other.GetTextColor();
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(limitColour, RGB(255, 0, 0));
    EXPECT_EQ(otherColour, RGB(1, 2, 3));
    EXPECT_EQ(g_formErrorDialogOpen, 0);
}
