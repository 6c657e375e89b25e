/*
 * Checks the interface type table from the callers' side. One test compares whole rows with a
 * second copy of the values kept here, so a change to the table has to be made in both places. The
 * other follows label ids through LoadString, which ties the table to the text users read.
 */
#include "devices/interface_type.h"

#include "platform/string_table.h"

#include <gtest/gtest.h>

TEST(InterfaceTypeTest, RowsAsTheCallersInterpretThem)
{
    struct Case {
        short type;
        unsigned label;
        bool motorized, keepsAutoDirection, autoDirectionCommand, singleStepAndBrakes, controlAboutBox, millimetres;
    };
    // The last four rows are codes outside the table: 0 just below it, 7 in the gap between 6 and
    // 10, a negative one and 99 above it. They expect label 1257 and clear flags, with the code
    // itself returned.
    const Case cases[] = {
        {1, 337, false, true, true, false, false, false},   {2, 338, false, false, false, false, false, false},
        {3, 339, false, true, false, false, false, false},  {4, 340, true, true, true, false, false, false},
        {5, 341, false, true, true, false, false, false},   {6, 1257, false, true, true, false, false, false},
        {10, 795, true, true, false, true, true, false},    {11, 796, true, true, false, true, true, false},
        {12, 797, true, true, true, true, true, false},     {14, 216, false, true, false, false, false, false},
        {15, 228, false, true, false, false, false, false}, {16, 263, false, true, false, false, false, false},
        {17, 218, true, true, false, true, false, false},   {35, 797, true, true, true, false, true, true},
        {0, 1257, false, false, false, false, false, false}, {7, 1257, false, false, false, false, false, false},
        {-1, 1257, false, false, false, false, false, false}, {99, 1257, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const SInterfaceTypeInfo info = GetInterfaceTypeInfo(c.type);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.labelId, c.label);
        EXPECT_EQ(info.motorized, c.motorized);
        EXPECT_EQ(info.keepsAutoDirection, c.keepsAutoDirection);
        EXPECT_EQ(info.autoDirectionCommand, c.autoDirectionCommand);
        EXPECT_EQ(info.singleStepAndBrakes, c.singleStepAndBrakes);
        EXPECT_EQ(info.controlAboutBox, c.controlAboutBox);
        EXPECT_EQ(info.millimetres, c.millimetres);
    }
}

TEST(InterfaceTypeTest, LabelsAreInTheStringTable)
{
    EXPECT_EQ(LoadString(GetInterfaceTypeInfo(4).labelId), "PMAC Interface");
    EXPECT_EQ(LoadString(GetInterfaceTypeInfo(35).labelId), "PMAC Mini with Sound Card Joystick");
    // 42 is not in the table, so the lookup falls back to label 1257.
    EXPECT_EQ(LoadString(GetInterfaceTypeInfo(42).labelId), "n/a");
    // Type 6 is left out because its label is the "n/a" text, and 12 shares id 797 with type 35
    // above.
    for (short type : {1, 2, 3, 5, 10, 11, 14, 15, 16, 17}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(LoadString(GetInterfaceTypeInfo(type).labelId).empty());
    }
}
