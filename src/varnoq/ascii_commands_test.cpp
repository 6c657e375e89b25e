// Export and import through the commands: the file written whole or not at all, and an
// import that continues the header's run indices.
#include "varnoq/ascii_commands.h"

#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/edit_lock.h"
#include "varnoq/scripted_varnoq_host.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AsciiCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("varnoq_ascii");
        UseVarnoqProfile();
        // Profile reads and writes go to the temporary folder, so stored settings cannot sway the
        // expected text.
        SetProfileFolder(m_dir + "/profile");
        auto* h = new CVarnoqObject;
        h->m_name = "DIA";
        // Day 46000 is 9 December 2025, the date in the expected export. Run index 7 is the one
        // the import has to continue from.
        h->AddMeasurement(1.0, "", 0, COleDateTime(46000.0), "", "", "", "", "", 7);
        m_document.EnsureOpen().AddHeader(h);
        // Unlocked beforehand, as the tests script no answer to an unlock request.
        m_document.Open()->m_editUnlocked = true;
        m_document.RebuildWorking();
        m_host.selectedHeader = "DIA";
    }
    void TearDown() override
    {
        // Turns errors collected by the script into test failures.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }
    std::string m_dir;
    CScriptedDriver m_script;
    VarnoqDocument m_document;
    ScriptedVarnoqHost m_host;
    AsciiCommands m_commands{m_document, m_host};
};

TEST_F(AsciiCommandsTest, ExportWritesTheFileOrReportsWhyNot)
{
    const std::string path = m_dir + "/out.ASC";
    m_script.ChooseFile(path);
    m_commands.ExportDatabase();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    // The six empty fields are serial number, operator, three fixtures and comment. The second
    // line end is the empty line that follows each header.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "DIA, 1.000000, 12/09/2025, 00:00:00, , , , , , \r\n\r\n")
        << "display precision 5 plus one";

    // The missing folder makes the write throw, and the queued answer closes the message that
    // reports it.
    m_script.ChooseFile(m_dir + "/no-such-folder/out.ASC").AnswerMessageBox(IDOK);
    m_commands.ExportDatabase();
    EXPECT_NE(m_script.LastMessage().find("Unable to open the specified file."), std::string::npos);
}

TEST_F(AsciiCommandsTest, ImportContinuesTheRunIndicesAndSortsWhenTextEndsTheData)
{
    const std::string csv = m_dir + "/in.CSV";
    // "Part 7" precedes the data and is skipped as a title, the blank line ends nothing, and the
    // closing text sets endedByText, which triggers the sort.
    WriteFileAtomically(csv, std::string("Part 7\r\n2.0, 12/09/2025, 10:00:00, SN1, Bo\r\n\r\n3.0\r\nEnd of batch\r\n"));
    m_script.ChooseFile(csv);
    m_commands.ImportData();
    EXPECT_EQ(m_commands.LastImportCount(), 2);
    const CVarnoqObject& h = *m_document.Open()->FindHeader("DIA");
    ASSERT_EQ(h.GetCount(), 3);
    EXPECT_EQ(h.GetMeasurement(1)->m_runIndex, 8);
    EXPECT_EQ(h.GetMeasurement(2)->m_runIndex, 9);
    EXPECT_EQ(h.GetMeasurement(1)->m_operator, "Bo");
    EXPECT_EQ(h.GetMeasurement(1)->m_serialNumber, "SN1");
    EXPECT_TRUE(m_document.IsModified());

    // Cleared so that the later checks would notice a refused import setting it again.
    m_document.Open()->m_modified = false;
    WriteFileAtomically(csv, std::string("1.0\r\n1..2x\r\n"));
    m_script.ChooseFile(csv).AnswerMessageBox(IDOK);
    m_commands.ImportData();
    EXPECT_NE(m_script.LastMessage().find("Line 2"), std::string::npos) << m_script.LastMessage();
    EXPECT_EQ(h.GetCount(), 3) << "nothing imported";
    EXPECT_FALSE(m_document.IsModified());

    // No file is scripted here because the import returns before opening its dialog.
    m_host.selectedHeader = "GONE";
    m_commands.ImportData();
    EXPECT_EQ(m_commands.LastImportCount(), -1);
    EXPECT_FALSE(m_document.IsModified()) << "a header that is not there changes nothing";
}

} // namespace
