/*
 * Checks the dialog in two ways: directly, by calling its methods and reading its fields, and
 * through a scripted operator that types and clicks while DoModal runs. A script is registered
 * before the dialog opens, and the fields are read once DoModal has returned. Where a header takes
 * part, FillSpcDataFromHeader loads the dialog from it and StoreSpcDataToHeader writes the result
 * back.
 */
#include "statsout/spcdata.h"

#include "model/ent_tp.h"
#include "model/spctag_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

TEST(spcdataTest, CopySpcTagsReplacesTheTargetsTags)
{
    ent_tp source, target;
    source.m_spcTagList = new CObList;
    for (const char* name : {"X", "Diameter"}) {
        auto* tag = new spctag_tp;
        tag->m_name = name;
        tag->m_code = 11;
        source.m_spcTagList->AddTail(tag);
    }
    // The target starts with a tag of its own, so copying that appended would end with three tags
    // instead of two.
    target.m_spcTagList = new CObList;
    target.m_spcTagList->AddTail(new spctag_tp);

    spcdata dialog;
    dialog.CopySpcTags(&target, &source);
    ASSERT_NE(target.m_spcTagList, nullptr);
    ASSERT_EQ(target.m_spcTagList->GetCount(), 2);
    const auto* last = static_cast<spctag_tp*>(target.m_spcTagList->GetTail());
    // A different pointer with equal contents shows a deep copy: the two features share no tag, so
    // changing one leaves the other's as it was.
    EXPECT_NE(last, source.m_spcTagList->GetTail());
    EXPECT_EQ(last->m_name, "Diameter");
    EXPECT_EQ(last->m_code, 11);

    // A source that has no list is not the same as no source: the target's two tags go and its
    // list pointer becomes null.
    ent_tp bare;
    dialog.CopySpcTags(&target, &bare);
    EXPECT_EQ(target.m_spcTagList, nullptr);
}

namespace {

using D = spcdata;

// Several codes share a label, such as 'A' and 'J' for "AX/Y", so the name does not tell the code.
// "Angle " keeps its trailing space, which makes the name "12 Angle ".
TEST(spcdataTest, CharacteristicNameIsTheNumberAndTheCodesLabel)
{
    struct Case { const char* name; char code; const char* label; };
    const Case cases[] = {{"diameter", '2', "D"},   {"radius", '4', "R"},          {"x", '6', "X"},
                          {"y", '9', "Y"},          {"z", '8', "Z"},               {"axy", 'A', "AX/Y"},
                          {"polar axy", 'J', "AX/Y"}, {"ayz", 'B', "AY/Z"},        {"polar ayz", 'K', "AY/Z"},
                          {"azx", 'C', "AZ/X"},     {"polar azx", 'L', "AZ/X"},    {"true position", 'G', "GDT"},
                          {"angle", 'H', "Angle "}, {"included angle", 'I', "Incl Ang"},
                          {"polar angle", 'P', "Pol-Ang"}, {"polar radius", 'R', "Pol-R"}, {"form", 'T', "Vordel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spcdata dialog;
        dialog.SetCharacteristic(12, "1.0000", 1.0, c.code);
        EXPECT_EQ(dialog.m_label, c.label);
        EXPECT_EQ(dialog.m_name, std::string("12 ") + c.label);
    }
}

TEST(spcdataTest, HeaderFieldsRoundTripThroughTheDialog)
{
    CVarnoqObject header;
    // The nine values differ from each other, so a pair stored the wrong way round fails the
    // comparison below. None has more than four decimals, since text at precision 4 would round a
    // finer value and the trip back would not be exact.
    header.m_nominal = 1.25;
    header.m_plusTol = 0.01;
    header.m_minusTol = -0.02;
    header.m_limit1Upper = 11.0;
    header.m_limit1Lower = 12.0;
    header.m_manualUcl = 1.3;
    header.m_manualLcl = 1.2;
    header.m_limit3Upper = 13.0;
    header.m_limit3Lower = 14.0;
    header.m_lookback = 7;
    header.m_subgroupSize = 3;
    header.m_name = "4 X";
    header.m_notCaptured = 1;
    header.m_flags.Set(CVarnoqFlags::kManualLimits, true);
    spcdata dialog;
    FillSpcDataFromHeader(dialog, header, 4);
    EXPECT_EQ(dialog.m_nominal, "1.2500");
    EXPECT_EQ(dialog.m_minus, "-0.0200");
    EXPECT_EQ(dialog.m_upperLimit, "1.3000");
    EXPECT_TRUE(dialog.m_showDelete);
    EXPECT_TRUE(dialog.m_notCaptured);
    EXPECT_EQ(dialog.m_manualLimits, 1);

    CVarnoqObject back;
    StoreSpcDataToHeader(dialog, back);
    for (double CVarnoqObject::*field : {&CVarnoqObject::m_nominal, &CVarnoqObject::m_plusTol,
                                         &CVarnoqObject::m_minusTol, &CVarnoqObject::m_limit1Upper,
                                         &CVarnoqObject::m_limit1Lower, &CVarnoqObject::m_manualUcl,
                                         &CVarnoqObject::m_manualLcl, &CVarnoqObject::m_limit3Upper,
                                         &CVarnoqObject::m_limit3Lower})
        EXPECT_DOUBLE_EQ(back.*field, header.*field);
    EXPECT_EQ(back.m_lookback, 7);
    EXPECT_EQ(back.m_subgroupSize, 3);
    EXPECT_EQ(back.m_name, "4 X");
    EXPECT_EQ(back.m_notCaptured, 1);
    EXPECT_TRUE(back.m_flags.IsSet(CVarnoqFlags::kManualLimits));

    // Texts that are no numbers, such as "< Auto >", are stored as 0.
    dialog.m_upperLimit = "< Auto >";
    dialog.m_nominal = "abc";
    // The header still holds 1.3 and 1.25 from the store above, so the zeros show that unreadable
    // text overwrites a value instead of leaving it.
    StoreSpcDataToHeader(dialog, back);
    EXPECT_EQ(back.m_manualUcl, 0.0);
    EXPECT_EQ(back.m_nominal, 0.0);
}

class spcdataDialogTest : public ::testing::Test {
protected:
    // Each test gets a profile folder of its own, so that stored settings cannot carry over from
    // another test or from the user's profile.
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("spcdata")); }
    void TearDown() override { SetProfileFolder(""); }
};

TEST_F(spcdataDialogTest, TypingFillsTheMinusAndANegativeNominal)
{
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kPlus, "0.01");
        // The minus tolerance follows the plus one as it is typed, negated and written with six
        // decimals: 0.01 gives -0.010000.
        EXPECT_EQ(d.Text(D::kMinus), "-0.010000");
        d.Type(D::kNominal, "3");
        EXPECT_EQ(d.Text(D::kNominal), "-3"); // the feature's value is negative
        // An explicit sign overrules the sign taken from the feature's value, so a positive
        // nominal can still be entered for -3.2.
        d.Type(D::kNominal, "+3");
        EXPECT_EQ(d.Text(D::kNominal), "+3");
        EXPECT_FALSE(d.IsEnabled(D::kUpperLimit));
        d.Click(D::kManualLimits);
        EXPECT_TRUE(d.IsEnabled(D::kUpperLimit));
        EXPECT_FALSE(d.IsVisible(D::kDelete));
        d.Click(IDCANCEL);
    });
    spcdata dialog;
    dialog.SetCharacteristic(3, "-3.2000", -3.2, '6');
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(spcdataDialogTest, OkNeedsANominalASubgroupSizeAndAFreeName)
{
    CVarnoqDb database;
    auto* other = new CVarnoqObject;
    other->m_name = "5 Y";
    database.AddHeader(other);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        // The 1.5 passed to SetCharacteristic does not appear in the nominal edit, so a subgroup
        // size alone is not enough for OK.
        d.Type(D::kSubgroupSize, "2");
        d.Click(IDOK); // no nominal: stays open without a message
        EXPECT_TRUE(d.IsOpen());
        d.Type(D::kNominal, "1.5");
        d.Type(D::kSubgroupSize, "0");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Type(D::kSubgroupSize, "4");
        d.Type(D::kName, "5 Y"); // another header's key
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Type(D::kName, "5 X");
        d.Click(IDOK);
    });
    spcdata dialog;
    dialog.SetCharacteristic(5, "1.5", 1.5, '6');
    dialog.m_nameEditable = 1;
    dialog.SetDatabase(&database, "");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nominal, "1.5");
    EXPECT_EQ(dialog.m_subgroupSize, 4);
    EXPECT_EQ(dialog.m_name, "5 X");
    // Three of the four OK clicks leave the dialog open, but only the taken name is explained; the
    // missing nominal and the zero size are refused silently.
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.LastMessage().find("5 Y"), std::string::npos);
    EXPECT_TRUE(script.Errors().empty());
}

// A typed value that is not a whole number is refused with a message naming the field, and
// the dialog stays open: "inf" would make the database unreadable, "1,5" would be 1.
TEST_F(spcdataDialogTest, OkRefusesTypedValuesThatAreNotNumbers)
{
    struct Case {
        const char* name;
        UINT field;
        const char* text;
        const char* named; ///< the field's name in the message
    };
    const Case cases[] = {
        {"infinite nominal", D::kNominal, "inf", "nominal"},
        {"nominal that is not a number", D::kNominal, "nan", "nominal"},
        {"nominal beyond any number", D::kNominal, "1e999", "nominal"},
        {"nominal with a decimal comma", D::kNominal, "1,5", "nominal"},
        {"plus tolerance with a comma", D::kPlus, "0,002", "plus tolerance"},
        {"minus tolerance with a trailing letter", D::kMinus, "-0.002x", "minus tolerance"},
        {"upper control limit of letters", D::kUpperLimit, "abc", "upper control limit"},
        {"lower control limit infinite", D::kLowerLimit, "-inf", "lower control limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        script.OnDialog(D::IDD, [&c](CDialogScript& d) {
            // Valid values go in first, so that the one bad text typed after them is the sole
            // cause of the refusal. The plus tolerance comes before the minus one because typing
            // it rewrites the minus edit.
            d.Type(D::kNominal, "1.5");
            d.Type(D::kPlus, "0.01");
            d.Type(D::kMinus, "-0.01");
            // The limit edits stay disabled until this click.
            d.Click(D::kManualLimits);
            d.Type(D::kUpperLimit, "1.6");
            d.Type(D::kLowerLimit, "1.4");
            d.Type(D::kSubgroupSize, "1");
            d.Type(c.field, c.text);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            d.Type(c.field, "1.25");
            d.Click(IDOK);
        });
        spcdata dialog;
        dialog.SetCharacteristic(5, "1.5", 1.5, '6');
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(script.MessageBoxes().size(), 1u);
        EXPECT_NE(script.LastMessage().find(c.named), std::string::npos) << script.LastMessage();
        EXPECT_NE(script.LastMessage().find(c.text), std::string::npos) << script.LastMessage();
        CVarnoqObject header;
        StoreSpcDataToHeader(dialog, header);
        // Picks the header field that belongs to the edit under test. 1.25 is unlike the valid
        // values typed at first, so finding it proves that the corrected text was stored.
        EXPECT_EQ(header.*(c.field == D::kNominal   ? &CVarnoqObject::m_nominal
                           : c.field == D::kPlus    ? &CVarnoqObject::m_plusTol
                           : c.field == D::kMinus   ? &CVarnoqObject::m_minusTol
                           : c.field == D::kUpperLimit ? &CVarnoqObject::m_manualUcl
                                                       : &CVarnoqObject::m_manualLcl),
                  1.25);
        EXPECT_TRUE(script.Errors().empty());
    }
}

TEST_F(spcdataDialogTest, DeleteTogglesTheMarkAndClearDataSetsAutoLimits)
{
    CVarnoqObject header;
    header.m_name = "2 D";
    header.m_nominal = 2.0;
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(D::kDelete));
        EXPECT_EQ(d.Text(D::kDelete), "Delete");
        EXPECT_EQ(d.Text(D::kNotCapturedText), "");
        // The button names what the next click does, so setting the mark changes it to "Clr
        // Delete".
        d.Click(D::kDelete);
        EXPECT_EQ(d.Text(D::kDelete), "Clr Delete");
        EXPECT_EQ(d.Text(D::kNotCapturedText), "Varnoq is not capturing this feature attribute.");
        d.Click(D::kClearData);
        EXPECT_EQ(d.Text(D::kNominal), "");
        EXPECT_EQ(d.Text(D::kUpperLimit), "< Auto >");
        EXPECT_EQ(d.Text(D::kLowerLimit), "< Auto >");
        EXPECT_EQ(d.Text(D::kSubgroupSize), "1");
        // Clear Data emptied the nominal, and OK would not close without one. The "< Auto >"
        // limits stay and are accepted, although "abc" in the upper limit is refused in the test
        // above.
        d.Type(D::kNominal, "2");
        d.Click(IDOK);
    });
    spcdata dialog;
    // Both calls set the name, so the header's stored name wins only when the fill comes second.
    dialog.SetCharacteristic(2, "2.0", 2.0, '2');
    FillSpcDataFromHeader(dialog, header, 4);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    StoreSpcDataToHeader(dialog, header);
    EXPECT_EQ(header.m_notCaptured, 1);
    EXPECT_EQ(header.m_manualUcl, 0.0);
    EXPECT_EQ(header.m_limit1Upper, 0.0);
    EXPECT_EQ(header.m_subgroupSize, 1);
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
