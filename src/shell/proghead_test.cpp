// The report header dialogs: Accept stores the texts in the program and the profile,
// Cancel stores nothing; Run File, the fixture texts, the note's limit, the recent files
// and Load Last; the run's prompt with its read-only serial number.
#include "model/feature_store.h"
#include "shell/proghead.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/services/program_document.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "shell/run_link.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/services/frame_services.h"
#include "shell/session_commands.h"
#include "support/header_texts.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts a session before each test, so that there is a program whose header steps can be looked
// up. HeaderStep reads the program's own records, which lets a test show that a text reached the
// steps as well as the header and the profile.
class CProgheadTest : public testsupport::MainFrameTest {
protected:
    CProgheadTest() : MainFrameTest("header") {}
    void SetUp() override
    {
        m_frame->m_files->OnStartSession();
    }

    // The label of the program's header step with the sub-id.
    std::string HeaderStep(int subId) const
    {
        const ent_tp* step = m_frame->m_store.Program()->FindProgramEntry(subId);
        // A missing step gives "(none)", which keeps it apart from a step whose label is empty, as
        // 2302 is after File > New.
        return step ? step->m_label : std::string("(none)");
    }
};

// The drawing number is set beforehand and not typed, the other four texts are typed. Step 1061
// must still carry "D-100": Accept stores the untouched texts along with the changed ones.
TEST_F(CProgheadTest, AcceptStoresTheTextsInProgramAndProfile)
{
    testsupport::SetHeaderText(ReportHeaderTexts::kDrawingNumber, "D-100");
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(2039), "D-100") << "the dialog starts with the header texts";
        EXPECT_EQ(d.Window().GetWindowText(), "Inspection Report Header - Kalvex v.5.00.001.001");
        d.Type(2040, "Bracket");
        d.Type(2041, "SN 42");
        d.Type(2042, "Mia");
        d.Type(2044, "first article");
        d.Click(IDOK);
    });
    // OnReportHeader is true only when the dialog was accepted; the tests that leave by Escape or
    // Load Last expect false.
    EXPECT_TRUE(m_frame->m_session->OnReportHeader(10012));
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(g_globalData.Header().PartName(), "Bracket");
    EXPECT_EQ(g_globalData.Header().Note(), "first article");
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Serial Number"), "SN 42");
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Operator"), "Mia");
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Note"), "first article");
    EXPECT_EQ(HeaderStep(1061), "D-100");
    EXPECT_EQ(HeaderStep(1062), "Bracket");
}

TEST_F(CProgheadTest, CancelStoresNothing)
{
    testsupport::SetHeaderText(ReportHeaderTexts::kPartName, "kept");
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        d.Type(2040, "changed");
        d.PressKey(VK_ESCAPE); // the header has no Cancel button
    });
    EXPECT_FALSE(m_frame->m_session->OnReportHeader(10012));
    EXPECT_EQ(g_globalData.Header().PartName(), "kept");
    // The default "(absent)" comes back only when the key does not exist, so this shows that
    // Cancel wrote no key at all, not merely that an old value survived.
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Part Name", "(absent)"), "(absent)");
}

TEST_F(CProgheadTest, FixtureTextsTravelEvenWhenHidden)
{
    struct Case { const char* name; int fixtureReporting; bool shown; };
    const Case cases[] = {{"fixture reporting on", 1, true}, {"fixture reporting off", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileInt("SYSTEM SETTINGS", "Fixture Reporting", c.fixtureReporting);
        testsupport::SetHeaderText(ReportHeaderTexts::kText8, "nest 2");
        m_script.OnDialog(CProghead::IDD, [&](CDialogScript& d) {
            EXPECT_EQ(d.IsVisible(5687), c.shown);
            EXPECT_EQ(d.IsVisible(CProghead::kFixtureGroup), c.shown);
            d.Click(IDOK);
        });
        // Text 8 is emptied again so that the last check can pass only if OK writes "nest 2" from
        // the dialog; the value set above would otherwise satisfy it.
        testsupport::SetHeaderText(ReportHeaderTexts::kText8, "");
        CProghead dialog(*m_frame);
        // The dialog does not fetch the texts itself here: the caller fills m_texts before
        // DoModal. Index 7 is header text 8, since the array counts from 0 and the texts from 1.
        CopyHeaderTextsTo(m_frame->m_services->document, dialog.m_texts);
        dialog.m_texts[7] = "nest 2";
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(g_globalData.Header().FixtureText(8), "nest 2");
    }
}

TEST_F(CProgheadTest, NoteTakesAtMost75Characters)
{
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        // Of 80 typed characters the last five are refused by the edit control itself, so the text
        // is already 75 long before OK stores it.
        d.Type(CProghead::kNote, std::string(80, 'n'));
        EXPECT_EQ(d.Text(CProghead::kNote), std::string(75, 'n'));
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_frame->m_session->OnReportHeader(10012));
    EXPECT_EQ(g_globalData.Header().Note(), std::string(75, 'n'));
}

TEST_F(CProgheadTest, RunFileNeedsMoreThanOneStep)
{
    // Only the version step left.
    CObList& list = *m_frame->m_store.Program()->m_featureList;
    // Taking from the tail leaves the head, the version step. CObList does not delete what it
    // holds, so each removed step is deleted here.
    while (list.GetCount() > 1)
        delete list.RemoveTail();
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(CProghead::kRunFile));
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_frame->m_session->OnReportHeader(10012));

    // A dialog made by the test gives the script an object on which to call OnRunFile directly,
    // past the disabled button. The handler must refuse on its own: the dialog stays open and
    // string 1242 is shown.
    CProghead dialog(*m_frame);
    m_script.OnDialog(CProghead::IDD, [&](CDialogScript& d) {
        dialog.OnRunFile(); // the operator cannot press it; the refusal still shows
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(VK_ESCAPE);
    });
    dialog.DoModal();
    EXPECT_EQ(m_script.LastMessage(), LoadString(1242));
}

// With an empty recent path there is nothing to open: the button ends the dialog without accepting
// it, and the program path stays empty.
TEST_F(CProgheadTest, WithoutRecentFilesLoadLastOnlyCloses)
{
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CProghead::kRecentPath), "");
        d.Click(CProghead::kLoadLast);
    });
    EXPECT_FALSE(m_frame->m_session->OnReportHeader(10012));
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_TRUE(m_frame->m_files->m_programPath.empty());
}

TEST_F(CProgheadTest, LoadLastOpensTheChosenRecentFile)
{
    // Two saved programs; the second is the most recent.
    for (const char* name : {"first.PDX", "second.PDX"}) {
        // SaveProgram writes to m_programPath, so the path is set before each save. The later save
        // goes to the top of the recent list, which leaves first.PDX in row 1.
        m_frame->m_files->m_programPath = m_dir + "/parts/" + name;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    }
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CProghead::kRecentPath), "second.PDX") << "shown inside the inspection folder";
        d.Select(CProghead::kRecentFiles, 1);
        EXPECT_EQ(d.Text(CProghead::kRecentPath), "first.PDX");
        d.Click(CProghead::kLoadLast);
    });
    EXPECT_FALSE(m_frame->m_session->OnReportHeader(10012));
    // The list showed only "first.PDX", yet the title path is the full one: the shortened name was
    // resolved against the inspection folder again.
    EXPECT_EQ(m_frame->m_files->m_titlePath, m_dir + "/parts/first.PDX");
}

// The texts accepted in the header go with the saved program: File > New starts from the
// profile without the fixture texts and note, and opening the file brings its texts back.
TEST_F(CProgheadTest, AcceptedTextsTravelWithTheSavedProgram)
{
    WriteProfileInt("SYSTEM SETTINGS", "Fixture Reporting", 1);
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) {
        d.Type(2039, "D-7");
        d.Type(2041, "SN 1");
        d.Type(CProghead::kNote, "first article");
        // kFixture1 + 1 is control 5688, the second fixture edit. Its text sits in m_texts[7] and
        // is read back as FixtureText(8) and as step 2302.
        d.Type(CProghead::kFixture1 + 1, "nest 2");
        d.Click(IDOK);
    });
    ASSERT_TRUE(m_frame->m_session->OnReportHeader(10012));
    // One reference serves for the whole test: it is read again after Accept, New and Open, and
    // each time gives the texts the document holds at that moment.
    const IProgramDocument& document = m_frame->m_services->document;
    EXPECT_EQ(document.HeaderTexts().DrawingNumber(), "D-7");
    EXPECT_EQ(document.HeaderTexts().FixtureText(8), "nest 2");
    EXPECT_EQ(HeaderStep(2302), "nest 2");
    const std::string path = m_dir + "/parts/headed.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));

    // The profile now differs from the saved file, which tells the two sources apart: "SN 2" after
    // New can only come from the profile, "SN 1" after Open only from the file.
    WriteProfileString("SYSTEM SETTINGS", "Serial Number", "SN 2");
    m_frame->m_files->OnFileNew();
    EXPECT_EQ(document.HeaderTexts().DrawingNumber(), "D-7") << "the profile keeps the accepted drawing number";
    EXPECT_EQ(document.HeaderTexts().SerialNumber(), "SN 2");
    EXPECT_EQ(document.HeaderTexts().Note(), "");
    EXPECT_EQ(document.HeaderTexts().FixtureText(8), "");
    EXPECT_EQ(HeaderStep(1072), "SN 2");
    EXPECT_EQ(HeaderStep(2302), "");

    // The path is set again because File > New came in between and the load command below is to
    // open this file.
    m_frame->m_files->m_programPath = path;
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(cmd::kLoadLastProgram));
    ASSERT_EQ(m_frame->m_files->m_titlePath, path);
    EXPECT_EQ(document.HeaderTexts().SerialNumber(), "SN 1") << "the saved program's texts";
    EXPECT_EQ(document.HeaderTexts().Note(), "first article");
    EXPECT_EQ(document.HeaderTexts().FixtureText(8), "nest 2");
    EXPECT_EQ(HeaderStep(1072), "SN 1");
}

TEST_F(CProgheadTest, PromptKeepsTheSerialWhileNoRunHeaderIsPending)
{
    struct Case { const char* name; bool pending; UINT focus; bool serialTyped; };
    const Case cases[] = {{"header pending", true, CProgheadPrompt::kSerialNumber, true},
                          {"no header pending", false, CProgheadPrompt::kOperator, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run reads headerPending before it shows the dialog, so the flag must be set by then; a
        // change while the prompt is open would have no effect on the serial number.
        m_frame->m_run->engine.Context().headerPending = c.pending;
        // Set anew in each pass, because the first one stores "8" and the second must start from
        // "7" to show that nothing was typed over it.
        testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "7");
        testsupport::SetHeaderText(ReportHeaderTexts::kDrawingNumber, "D-9");
        m_script.OnDialog(CProgheadPrompt::IDD, [&](CDialogScript& d) {
            EXPECT_EQ(d.FocusId(), c.focus);
            EXPECT_EQ(d.Text(2039), "D-9");
            // "8" is typed in both cases. With a header pending it is stored; without one the edit
            // is read-only, the typing has no effect and "7" remains.
            d.Type(CProgheadPrompt::kSerialNumber, "8");
            d.Type(CProgheadPrompt::kOperator, "Ann");
            d.Click(IDOK);
        });
        CProgheadPrompt prompt(*m_frame);
        EXPECT_EQ(prompt.Run(), IDOK);
        EXPECT_EQ(g_globalData.Header().SerialNumber(), c.serialTyped ? "8" : "7");
        EXPECT_EQ(g_globalData.Header().Operator(), "Ann");
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Operator"), "Ann");
    }
}

} // namespace
