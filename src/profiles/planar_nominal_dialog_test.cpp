// The planar profile's nominal values as typed: numbers only, a refused text keeps the dialog open.
#include "profiles/planar_nominal_dialog.h"

#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

// Blanks around 0.6 and the exponent form 8e-1 have to read as plain numbers, and a negative
// nominal is accepted.
TEST(CPlanarNomValuesTest, TakesTheTypedIjkAndNominal)
{
    CScriptedDriver script;
    CPlanarNomValues dialog;
    script.OnDialog([](CDialogScript& d) {
        d.Type(CPlanarNomValues::kI, "0");
        d.Type(CPlanarNomValues::kJ, " 0.6 ");
        d.Type(CPlanarNomValues::kK, "8e-1");
        d.Type(CPlanarNomValues::kNominal, "-2.5");
        d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_ijk.y, 0.6);
    EXPECT_EQ(dialog.m_ijk.z, 0.8);
    EXPECT_EQ(dialog.m_nominal, -2.5);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CPlanarNomValuesTest, ATextThatIsNoNumberIsRefusedAndNothingIsTaken)
{
    struct Case { const char* name; UINT field; const char* text; };
    const Case cases[] = {{"a decimal comma as the nominal", CPlanarNomValues::kNominal, "0,002"},
                          {"letters after I", CPlanarNomValues::kI, "1.5x"},
                          {"a word as J", CPlanarNomValues::kJ, "abc"},
                          {"infinity as K", CPlanarNomValues::kK, "inf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CPlanarNomValues dialog;
        dialog.m_ijk = {0, 0, 1};
        dialog.m_nominal = 1.0;
        script.OnDialog([&](CDialogScript& d) {
            // A valid nominal goes in first, so in the I, J and K cases the field under test is
            // the sole reason for the refusal.
            d.Type(CPlanarNomValues::kNominal, "3");
            d.Type(c.field, c.text);
            d.Click(IDOK);
            // These checks run while the dialog is still up; after a refused OK it is Cancel that
            // ends DoModal.
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(script.LastMessage(), "Please enter a number.");
            EXPECT_EQ(d.FocusId(), c.field);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(script.MessageBoxes().size(), 1u);
        // In the I, J and K cases the typed 3 was valid by itself, so finding 1.0 here shows that
        // OK stores nothing until all the fields have passed.
        EXPECT_EQ(dialog.m_nominal, 1.0);
        EXPECT_EQ(dialog.m_ijk.z, 1.0);
        EXPECT_TRUE(script.Errors().empty());
    }
}
