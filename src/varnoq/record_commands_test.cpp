// The Data menu's commands on a scripted host: stored limits that survive an edit of the
// header, and the edit lock in front of every command that changes or deletes stored data.
#include "varnoq/record_commands.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/ascii_commands.h"
#include "varnoq/batch_print_dlg.h"
#include "varnoq/data_entry_dlg.h"
#include "varnoq/edit_lock.h"
#include "varnoq/file_commands.h"
#include "varnoq/header_dlg.h"
#include "varnoq/scripted_varnoq_host.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Gives each test a fresh database with one header, "DIA", and a scripted driver that answers the
// dialogs. m_commands keeps references to the document and the host, so it is declared after both
// and is destroyed before them.
class RecordCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("varnoq_records");
        UseVarnoqProfile();
        // Redirected before the first profile write, so the settings of a test stay inside its
        // temporary folder.
        SetProfileFolder(m_dir + "/profile");
        // Stores a lock made from the same password that OpenLock() types.
        ASSERT_TRUE(WriteProfileString("Varnoq", "Dlg1", MakeEditLock("pass word")));
        CVarnoqDb& open = m_document.EnsureOpen();
        auto* h = new CVarnoqObject;
        h->m_name = "DIA";
        // Has more digits than the display precision of 5 can show, as do the tolerances and
        // limits below. A value read back from its text would differ from the stored one and be
        // noticed.
        h->m_nominal = 1.23456789;
        h->m_plusTol = 0.0012345;
        h->m_minusTol = -0.0012345;
        h->m_manualUcl = 4.000000123;
        h->m_limit3Lower = 2.000000077;
        h->m_subgroupSize = 3;
        // Gives 1.2, 1.200001 and 1.200002, which look the same with five decimals, on three
        // successive days with run indexes 1 to 3.
        for (int i = 0; i < 3; ++i)
            h->AddMeasurement(1.2 + 0.000001 * i, "", 0, COleDateTime(46000.0 + i), "Ann", "S1", "", "", "", i + 1);
        open.AddHeader(h);
        // OnEditDataPoint() finds its record through the working copy, so the copy has to contain
        // the new header.
        m_document.RebuildWorking();
        m_host.selectedHeader = "DIA";
    }
    void TearDown() override
    {
        // Problems the driver collected while dialogs ran are turned into test failures here,
        // whichever test caused them.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        // Both settings outlive the fixture, so they are put back for the tests that run
        // afterwards.
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }
    // Looks the header up on each call; valid only while "DIA" is in the database.
    CVarnoqObject& Header() { return *m_document.Open()->FindHeader("DIA"); }
    // Queues the answer for one password dialog, so it must be called before the command that
    // asks.
    void RefuseLock()
    {
        m_script.OnDialog(CEditPasswordDlg::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    }
    void OpenLock()
    {
        m_script.OnDialog(CEditPasswordDlg::IDD, [](CDialogScript& d) {
            d.Type(CEditPasswordDlg::kPasswordEdit, "pass word");
            d.Click(IDOK);
        });
    }

    std::string m_dir;
    CScriptedDriver m_script;
    VarnoqDocument m_document;
    ScriptedVarnoqHost m_host;
    RecordCommands m_commands{m_document, m_host};
};

// Types only the two tolerances and compares the doubles exactly, so a nominal rebuilt from
// "1.23457" would fail.
TEST_F(RecordCommandsTest, EditHeaderKeepsStoredValuesWhoseTextWasNotChanged)
{
    // Queued ahead of the header dialog because the command asks for the lock first.
    OpenLock();
    m_script.OnDialog(CVarnoqHeaderDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CVarnoqHeaderDlg::kNominal), "1.23457") << "shown with the display precision";
        d.Type(CVarnoqHeaderDlg::kPlus, "0.002");
        d.Type(CVarnoqHeaderDlg::kMinus, "-0.002");
        d.Click(IDOK);
    });
    m_commands.OnEditHeader();
    const CVarnoqObject& h = Header();
    EXPECT_EQ(h.m_nominal, 1.23456789);
    EXPECT_EQ(h.m_manualUcl, 4.000000123);
    EXPECT_EQ(h.m_limit3Lower, 2.000000077) << "hidden limits too";
    EXPECT_EQ(h.m_plusTol, 0.002);
    EXPECT_EQ(h.m_minusTol, -0.002);
    EXPECT_TRUE(m_document.IsModified());
}

TEST_F(RecordCommandsTest, NewHeaderWithTheFirstStartTolerancesHasItsLowerLimitBelowNominal)
{
    // Minus tolerances are signed (typing a plus puts its negation there), so the value a
    // first start offers must be negative too, or the lower limit lands above nominal.
    m_script.OnDialog(CVarnoqHeaderDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CVarnoqHeaderDlg::kPlus), "0.00100");
        EXPECT_EQ(d.Text(CVarnoqHeaderDlg::kMinus), "-0.00100");
        d.Type(CVarnoqHeaderDlg::kName, "BORE");
        d.Type(CVarnoqHeaderDlg::kNominal, "5");
        d.Click(IDOK);
    });
    m_commands.OnEnterNewHeader();
    const CVarnoqObject* h = m_document.Open()->FindHeader("BORE");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_plusTol, 0.001);
    EXPECT_EQ(h->m_minusTol, -0.001);
    // With nominal 5 and minus tolerance -0.001 the lower limit is 4.999.
    EXPECT_LT(h->m_nominal + h->m_minusTol, h->m_nominal);
}

// Runs each command with the lock refused and compares the serialized headers in memory and the
// stored file with their state before. The cases share one database, so damage done by one would
// also show in those after it.
TEST_F(RecordCommandsTest, EditLockGuardsEveryCommandThatChangesStoredData)
{
    const std::string csv = m_dir + "/in.CSV";
    WriteFileAtomically(csv, std::string("1.5, 12/09/2025, 10:00:00\r\n"));
    const std::string stored = m_dir + "/stored.VNQ";
    // Puts the database on disk and gives it that path, so the save case has an existing file to
    // overwrite.
    ASSERT_TRUE(m_document.Open()->Save(stored).ok());
    m_document.Open()->SetPath(stored);
    AsciiCommands ascii(m_document, m_host);
    FileCommands files(m_document, m_host);
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"Remove Record", [&] { m_commands.OnRemoveRecord(); }},
        {"Remove All Measurements", [&] {
             // The answer to the question comes before the refusal, the order in which the command
             // asks.
             m_script.AnswerMessageBox(IDYES);
             RefuseLock();
             m_commands.OnRemoveAllMeasurements();
         }},
        {"Batch Printing", [&] { m_commands.OnBatchPrintingSetup(); }},
        {"Edit Header", [&] { m_commands.OnEditHeader(); }},
        {"Import Data", [&] { ascii.ImportData(); }},
        {"Subgroup Import", [&] { ascii.OnSubgroupImport(); }},
        {"Append", [&] { files.OnAppend(); }},
        {"Save over the stored file", [&] {
             // Gives the save something to do. The flag does not disturb the comparison, which
             // serializes the headers only.
             m_document.Open()->m_modified = true;
             files.OnFileSave();
         }},
        {"Edit Data Point: a new value", [&] {
             // Number 2 is the record with 1.200001; typing 9.9 changes a guarded field, so the
             // lock is asked after OK.
             m_host.selectedMeasurement = 2;
             m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) {
                 d.Type(CDataEntryDlg::kValue, "9.9");
                 d.Click(IDOK);
             });
             RefuseLock();
             m_commands.OnEditDataPoint();
         }},
        {"Edit Data Point: delete", [&] {
             m_host.selectedMeasurement = 1;
             m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) {
                 // The lock is asked inside the dialog here. After the refusal the dialog is still
                 // open, and the script has to close it with Cancel.
                 d.Click(CDataEntryDlg::kDelete);
                 d.Click(IDCANCEL);
             });
             RefuseLock();
             m_commands.OnEditDataPoint();
         }},
    };
    const std::vector<std::uint8_t> before = StoreVarnoqDatabase(m_document.Open()->GetHeaders());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        if (std::string(c.name).rfind("Edit Data Point", 0) != 0 && std::string(c.name) != "Remove All Measurements")
            RefuseLock(); // the data entry cases ask after their dialog, Remove All after its question
        c.run();
        EXPECT_EQ(StoreVarnoqDatabase(m_document.Open()->GetHeaders()), before);
        EXPECT_EQ(ReadFileBytes(stored), before);
        // An unused refusal would remain queued, so zero proves that the command really asked for
        // the lock.
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
}

// Remove All Measurements asks every time, and Enter (the default) keeps the data.
TEST_F(RecordCommandsTest, RemoveAllMeasurementsAsksEveryTimeWithNoAsDefault)
{
    struct Case {
        const char* name;
        std::optional<int> answer; ///< none: Enter on the default button
        int left;
    };
    // The rows build on each other: the three measurements survive Enter and No, the first Yes
    // removes them, and the last row shows that even an empty header is asked about.
    const Case cases[] = {{"Enter", std::nullopt, 3}, {"No", IDNO, 3}, {"Yes", IDYES, 0}, {"Yes again", IDYES, 0}};
    bool unlocked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            m_script.AnswerMessageBox(*c.answer);
        // Only the first Yes meets the password dialog, since the lock then stays open for this
        // database. A script queued for any other row would be left over.
        if (c.answer == IDYES && !unlocked) {
            OpenLock();
            unlocked = true;
        }
        const std::size_t shown = m_script.MessageBoxes().size();
        m_commands.OnRemoveAllMeasurements();
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1) << "asked";
        const auto& asked = m_script.MessageBoxes().back();
        EXPECT_EQ(asked.text, "Do you wish to delete all measurement data attached to the Varnoq Header?");
        // The message box type packs buttons, icon and default button into separate bit fields,
        // and each mask picks out one.
        EXPECT_EQ(asked.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(asked.type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(asked.type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
        EXPECT_EQ(Header().GetCount(), c.left);
        // Only a confirmed removal reaches Changed(), so the refused rows must leave the document
        // unmodified.
        EXPECT_EQ(m_document.IsModified(), c.left == 0);
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
}

// Works on the second measurement three times: a comment alone, then value and date together, then
// a delete.
TEST_F(RecordCommandsTest, EditDataPointChangesTextsFreelyAndValuesBehindTheLock)
{
    m_host.selectedMeasurement = 2;
    m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) {
        // The stored 1.200001 shows as 1.20000, so taking the text for the value would lose its
        // last digit.
        EXPECT_EQ(d.Text(CDataEntryDlg::kValue), "1.20000");
        d.Type(CDataEntryDlg::kComment, "C7");
        d.Click(IDOK);
    });
    m_commands.OnEditDataPoint();
    EXPECT_EQ(Header().GetMeasurement(1)->m_comment, "C7") << "an SPC code needs no password";
    EXPECT_EQ(Header().GetMeasurement(1)->m_value, 1.2 + 0.000001 * 1) << "the untouched text keeps the exact value";
    EXPECT_EQ(m_script.Remaining(), 0u);

    m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) {
        // Text that is no number keeps the dialog open with a message, so the same script can
        // correct it and click OK again.
        d.Type(CDataEntryDlg::kValue, "abc");
        d.Click(IDOK);
        EXPECT_NE(d.Text(CDataEntryDlg::kMessage).find("not a number"), std::string::npos);
        d.Type(CDataEntryDlg::kValue, "1.25");
        d.Type(CDataEntryDlg::kDate, "12/10/2025");
        d.Click(IDOK);
    });
    OpenLock();
    m_commands.OnEditDataPoint();
    EXPECT_EQ(Header().GetMeasurement(1)->m_value, 1.25);
    EXPECT_EQ(Header().GetMeasurement(1)->m_timeStamp.GetDay(), 10) << "an edited date is kept";

    // No password is scripted, because the previous edit opened the lock; the Yes answers the
    // question about deleting.
    m_script.OnDialog(CDataEntryDlg::IDD, [](CDialogScript& d) { d.Click(CDataEntryDlg::kDelete); });
    m_script.AnswerMessageBox(IDYES);
    m_commands.OnEditDataPoint();
    EXPECT_EQ(Header().GetCount(), 2) << "the lock stays open for this database";
}

TEST_F(RecordCommandsTest, BatchPrintingChoicesAreFlagBitsTwoToNine)
{
    auto* other = new CVarnoqObject;
    other->m_name = "FLAT";
    // Bits 0 and 31 lie outside the chart bits, so they must survive both rounds.
    other->m_flags.m_flags = 0x80000001u;
    m_document.Open()->AddHeader(other);
    Header().m_flags.m_flags = (1u << 6) | (1u << 31);
    OpenLock();
    m_script.OnDialog(CBatchPrintDlg::IDD, [](CDialogScript& d) {
        // The check boxes do not follow the order of the bits: the fourth stands for bit 6 and the
        // fifth for bit 5.
        EXPECT_EQ(d.GetCheck(CBatchPrintDlg::kFirstCheck + 3), 1) << "Raw Data is bit 6";
        EXPECT_EQ(d.GetCheck(CBatchPrintDlg::kFirstCheck + 4), 0) << "Range is bit 5";
        EXPECT_EQ(d.Text(CBatchPrintDlg::kGroup), "Feat. ID : DIA");
        EXPECT_TRUE(d.IsEnabled(CBatchPrintDlg::kFirstCheck + 6));
        d.Click(CBatchPrintDlg::kFirstCheck + 4);     // Range
        d.Click(CBatchPrintDlg::kFirstCheck + 6);     // X-Bar (Sigma)
        d.Click(CBatchPrintDlg::kFirstCheck + 7);     // X-Bar and Range
        d.Click(IDOK);
    });
    m_commands.OnBatchPrintingSetup();
    // Bit 6 was set from the start and the three clicks add 5, 8 and 9, which with bit 31 makes
    // 0x80000360.
    EXPECT_EQ(Header().m_flags.m_flags, (1u << 5) | (1u << 6) | (1u << 8) | (1u << 9) | (1u << 31))
        << "other bits kept";
    EXPECT_EQ(other->m_flags.m_flags, 0x80000001u);

    // The dialog starts from the charts just stored for "DIA", so applying to all gives "FLAT" the
    // same four and turns 0x80000001 into 0x80000361.
    m_script.OnDialog(CBatchPrintDlg::IDD, [](CDialogScript& d) {
        d.Click(CBatchPrintDlg::kApplyToAll);
        EXPECT_EQ(d.Text(CBatchPrintDlg::kNote), "Apply these setting to all features.");
        d.Click(IDOK);
    });
    m_commands.OnBatchPrintingSetup();
    EXPECT_EQ(m_document.Open()->FindHeader("FLAT")->m_flags.m_flags,
              0x80000001u | (1u << 5) | (1u << 6) | (1u << 8) | (1u << 9));
    EXPECT_TRUE(m_document.IsModified());
}

} // namespace
