/*
 * Checks both ways the header gets its texts: entries looked up by sub-id, and the profile at the
 * start of a new program. The entry cases compare all nine texts at once, so a text landing in a
 * wrong or second field fails too.
 */
#include "model/report_header_texts.h"

#include "model/step_table.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Header entries of current and older files fill the same texts; other steps fill none.
TEST(ReportHeaderTextsTest, EntriesFillTheirTexts)
{
    // Current and older sub-ids are paired with the field they must reach; the fixture texts have
    // no older one.
    struct Case { int subId; ReportHeaderTexts::Field field; };
    const Case cases[] = {
        {ToInt(StepId::kHeaderDrawing), ReportHeaderTexts::kDrawingNumber}, {-1, ReportHeaderTexts::kDrawingNumber},
        {ToInt(StepId::kHeaderPartName), ReportHeaderTexts::kPartName},     {-2, ReportHeaderTexts::kPartName},
        {ToInt(StepId::kHeaderSerial), ReportHeaderTexts::kSerialNumber},   {-8, ReportHeaderTexts::kSerialNumber},
        {ToInt(StepId::kHeaderOperator), ReportHeaderTexts::kOperator},     {-9, ReportHeaderTexts::kOperator},
        {ToInt(StepId::kHeaderDate), ReportHeaderTexts::kInspectionDate},   {-10, ReportHeaderTexts::kInspectionDate},
        {ToInt(StepId::kHeaderNote), ReportHeaderTexts::kNote},             {-11, ReportHeaderTexts::kNote},
        {ToInt(StepId::kHeaderText7), ReportHeaderTexts::kText7},
        {ToInt(StepId::kHeaderText8), ReportHeaderTexts::kText8},
        {ToInt(StepId::kHeaderText9), ReportHeaderTexts::kText9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subId);
        // A fresh header per case, so no text from an earlier case can hide a miss.
        ReportHeaderTexts header;
        EXPECT_TRUE(header.TakeEntry(c.subId, "text"));
        // Starts with nine empty texts, and only the case's own field is then filled.
        ReportHeaderTexts::Texts expected;
        expected[c.field] = "text";
        EXPECT_EQ(header.AllTexts(), expected);
    }
    // The units and file-name entries, an older units entry and any other step are no header text.
    for (int subId : {ToInt(StepId::kHeaderUnits), ToInt(StepId::kHeaderFileName), -3, -12, 0, 2304}) {
        SCOPED_TRACE(subId);
        ReportHeaderTexts header;
        // A refused entry must both return false and leave the header untouched.
        EXPECT_FALSE(header.TakeEntry(subId, "text"));
        EXPECT_EQ(header.AllTexts(), ReportHeaderTexts::Texts());
    }
}

TEST(ReportHeaderTextsTest, ANewProgramStartsFromTheProfileAndKeepsTheDate)
{
    // A temporary profile folder keeps the test apart from real settings and makes the missing
    // keys certain.
    SetProfileFolder(testsupport::MakeTempDir("report-header"));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Drawing Number", "D-17"));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Operator", "Ann"));
    ReportHeaderTexts header;
    ReportHeaderTexts::Texts texts;
    // Every field holds "old" beforehand, so an empty result proves the field was cleared and not
    // just never set.
    texts.fill("old");
    header.TakeTexts(texts);
    header.StartFromProfile();
    EXPECT_EQ(header.DrawingNumber(), "D-17");
    EXPECT_EQ(header.Operator(), "Ann");
    EXPECT_EQ(header.PartName(), "") << "absent from the profile";
    // The serial number was not written to the profile either, so "old" gives way to an empty
    // text.
    EXPECT_EQ(header.SerialNumber(), "");
    EXPECT_EQ(header.Note(), "");
    EXPECT_EQ(header.FixtureText(7), "");
    EXPECT_EQ(header.FixtureText(9), "");
    // The date alone keeps the value it had before the start.
    EXPECT_EQ(header.InspectionDate(), "old");
    // The folder setting outlives this test, so the temporary one is dropped for those that
    // follow.
    SetProfileFolder("");
}

} // namespace
