// The fast-start launcher in the started program on the simulated machine: File > New
// with the fast access option brings it up; a button with a serial number loads its
// program and runs it under that serial number; a damaged file leaves the open program;
// the tools password is set on first use.
#include "editing/fast_start.h"
#include "editing/file_prefix_list.h"
#include "editing/serial_number_dlg.h"

#include "devices/simulated_machine.h"
#include "devices/simulated_tracking.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/password_lock.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/ambrit.h"
#include "shell/fast_start_link.h"
#include "shell/mainframe.h"
#include "shell/run_link.h"
#include "shell/password_dlg.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "support/header_texts.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the launcher inside a real main frame with a simulated machine. Dialogs are answered by
// handlers queued in m_script before the call that opens them, so each test queues its handlers in
// the order the dialogs appear and checks Remaining() to prove that all of them were used.
class FastStartMainWindowTest : public testsupport::MainFrameTest {
protected:
    FastStartMainWindowTest() : MainFrameTest("fast-start-mainwin") {}
    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        // The controller hands out its control by base type; the cast gives the tests the
        // simulator's own interface and yields null if another machine was started.
        m_machine = dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl());
        ASSERT_NE(m_machine, nullptr);
        // The serial number dialog looks prefixes up in this list, so it has to be written before
        // a launcher button asks for a number.
        ASSERT_TRUE(WriteFilePrefixes({{"A", "Arm"}, {"B", "Bracket"}}));
    }
    void TearDown() override
    {
        // The option flags are global and outlive the frame. Without this, the flag set through
        // System Options would still be on in the next test, where File > New would bring up the
        // launcher unasked.
        g_optionFlags.ClearOption(optionbit::kFastAccessMenus);
        MainFrameTest::TearDown();
    }

    // A program of the header records and, with a point, one measured point, saved under
    // the name. A run goes through the header records without touching the part.
    std::string SaveProgramAs(const std::string& name, const std::string& partName, bool withPoint = true)
    {
        FeatureStore& store = m_frame->m_store;
        testsupport::SetHeaderText(ReportHeaderTexts::kPartName, partName);
        // A recognisable number of the file's own, so that a test can tell whether a run used it
        // or the one given at the launcher.
        testsupport::SetHeaderText(ReportHeaderTexts::kSerialNumber, "from the file");
        // Moves the texts set above into the program's records; the save below would otherwise
        // write a file without them.
        m_frame->m_files->StoreReportHeader();
        const std::string path = m_dir + "/parts/" + name;
        m_frame->m_files->m_programPath = path;
        if (!withPoint) {
            EXPECT_TRUE(m_frame->m_files->SaveProgram(false));
            return path;
        }
        auto* p = new ent_tp;
        p->m_kind = Kind::Point;
        p->m_creationCode = 'M';
        p->m_planeCode = '5';
        // Number and id come from the store, so the point is registered like a measured one before
        // it is added and saved. The saved program also stays open in the frame afterwards.
        p->m_featureNumber = store.TakeNextFeatureNumber();
        store.AssignFeatureId(*p);
        p->m_label = partName + " pin";
        store.AddFeature(p);
        EXPECT_TRUE(m_frame->m_files->SaveProgram(false));
        return path;
    }

    // Fills one launcher button through the profile, as the launcher reads it. Pages and keys
    // count from 1: page 1, key 3 becomes "File 3", "Desc 3" and "SN Bool 3" in section "FastStart
    // Page 1". A serial value of 1 makes the button ask for a serial number, 0 loads straight
    // away.
    static void AssignSlot(int page, int key, const std::string& file, int serial)
    {
        const std::string section = "FastStart Page " + std::to_string(page);
        ASSERT_TRUE(WriteProfileString(section, "File " + std::to_string(key), file));
        ASSERT_TRUE(WriteProfileString(section, "Desc " + std::to_string(key), "desc"));
        ASSERT_TRUE(WriteProfileInt(section, "SN Bool " + std::to_string(key), serial));
    }

    // Labels of the measured points in list order, which serve as the fingerprint of the open
    // program. Header records are skipped, and with no program open the result is empty.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        const CObList* list = m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = static_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Point)
                labels.push_back(f->m_label);
        }
        return labels;
    }
    // Needs an open program; returns null when it holds no point. The object still belongs to the
    // program, so the pointer is good only until another one is loaded.
    const ent_tp* LastPoint() const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        const ent_tp* last = nullptr;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::Point)
                last = f;
        }
        return last;
    }
    // Looks up a header record by its sub-id and returns its label. If several match, the last one
    // wins; "(none)" tells a missing record from an empty text.
    std::string HeaderText(int subId) const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        std::string text = "(none)";
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == subId)
                text = f->m_label;
        }
        return text;
    }

    CSimulatedMachine* m_machine = nullptr;
};

// Takes the whole route through menus and messages: switch the option on, File > New, launcher,
// serial number, run, and the launcher again after the run. The program has header records alone,
// so the run can finish without probing.
TEST_F(FastStartMainWindowTest, ButtonWithSerialNumberRunsTheProgramUnderThatNumber)
{
    const std::string program = SaveProgramAs("Bracket.PDX", "Bracket", false);
    AssignSlot(1, 3, program, 1);
    // System Options > Enhanced Features > "Use Fast Access Menu".
    m_script.OnDialog([](CDialogScript& d) {
        d.SelectPage(3);
        EXPECT_EQ(d.GetCheck(304), BST_UNCHECKED);
        d.Click(304);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kSystemOptions));
    ASSERT_TRUE(g_optionFlags.IsBitSet(optionbit::kFastAccessMenus));
    // The run's summary goes to the tracking control, with the run's serial number.
    CSimulatedTracking control;
    // Stands in for the frame's own tracking link. Both objects are locals while the frame lives
    // on until TearDown, so the frame's pointer is kept and put back at the end.
    CAmbrit tracking;
    tracking.Attach(&control);
    tracking.Activate();
    CAmbrit* const kept = m_frame->m_ambrit;
    m_frame->m_ambrit = &tracking;
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "QX", 1));

    // File > New: the launcher; button 3 with its serial number.
    m_script.OnDialog(CFastStart::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/fast_start_launcher.png"));
        // Buttons count from 0 and profile keys from 1, so offset 2 is the slot stored as "File
        // 3".
        d.Click(CFastStart::kFirstFileButton + 2);
    });
    m_script.OnDialog(CSerialNumberDlg::IDD, [](CDialogScript& d) {
        // The lower-case letter still finds "Bracket", and the result carries the listed capital:
        // "b" and "00004711" give B00004711.
        d.Type(CSerialNumberDlg::kPrefix, "b");
        EXPECT_EQ(d.Text(CSerialNumberDlg::kDescription), "Bracket");
        d.Type(CSerialNumberDlg::kNumber, "00004711");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/fast_start_serial_number.png"));
        d.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
    });
    // The run's header prompt shows the serial number and keeps it.
    std::string promptSerial, runFileName;
    m_script.OnDialog(CProgheadPrompt::IDD, [&](CDialogScript& d) {
        d.Type(CProgheadPrompt::kSerialNumber, "typed over");
        // Read back after the typing, so the value shows whether the field refused it.
        promptSerial = d.Text(CProgheadPrompt::kSerialNumber);
        // Captured while the prompt is up, because the new program started after the run clears
        // the file name.
        runFileName = m_frame->m_run->engine.Context().fileName;
        d.Click(IDOK);
    });
    // The run's end starts a new program, which brings the launcher back.
    m_script.OnDialog(CFastStart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    // The launcher only posts the run command, so messages must be pumped and the machine moved on
    // in turn until every handler is used. The limit of 200 rounds turns a stuck run into a failed
    // check instead of an endless loop.
    for (int i = 0; i < 200 && m_script.Remaining() > 0; ++i) {
        AfxPumpMessages();
        RunUntilIdle(*m_machine);
    }
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_EQ(promptSerial, "B00004711") << "the serial number given at the launcher is not typed over";
    EXPECT_EQ(runFileName, "Bracket B00004711.PDX");
    EXPECT_FALSE(TheRun().IsRunning());
    ASSERT_EQ(control.GetRuns().size(), 1u) << "the run ran to its end";
    EXPECT_EQ(control.GetRuns().front().texts[4], "B00004711");
    EXPECT_EQ(control.GetRuns().front().programName, "Bracket");
    EXPECT_TRUE(m_frame->m_run->engine.Context().fileName.empty()) << "the new program after the run forgets it";
    // The frame gets its own link back before the local one lets go of the control, so it never
    // holds a pointer to a destroyed object.
    m_frame->m_ambrit = kept;
    tracking.Attach(nullptr);
}

// Calls the launcher directly and checks the state between its return and the start of the run.
// The open program is altered first, so the checks can tell a fresh load from the program that was
// already there.
TEST_F(FastStartMainWindowTest, RunTakesTheSerialNumberIntoTheProgramItRuns)
{
    const std::string program = SaveProgramAs("Arm.PDX", "Arm");
    // The open program differs from the file from here on.
    const_cast<ent_tp*>(LastPoint())->m_label = "unsaved";
    testsupport::SetHeaderText(ReportHeaderTexts::kPartName, "Open part");
    ASSERT_EQ(Labels(), std::vector<std::string>{"unsaved"});
    // The slot is on page 2 and the default page entry is 1: that entry counts from 0 while the
    // section names count from 1. The first button therefore reaches page 2, key 1.
    AssignSlot(2, 1, program, 1);
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "default fs page", 1));
    m_script.OnDialog(CFastStart::IDD, [](CDialogScript& d) { d.Click(CFastStart::kFirstFileButton); });
    m_script.OnDialog(CSerialNumberDlg::IDD, [](CDialogScript& d) {
        d.Type(CSerialNumberDlg::kPrefix, "A");
        d.Type(CSerialNumberDlg::kNumber, "12345678");
        d.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
    });
    RunFastStart(*m_frame);
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(Labels(), std::vector<std::string>{"Arm pin"}) << "the slot's program is loaded";
    // Three serial numbers could turn up here: "from the file", the open program's, or the typed
    // one. Only the typed one may reach the records, which depends on the host restoring it before
    // it stores the header.
    EXPECT_EQ(HeaderText(1072), "A12345678") << "the header records carry the serial number, not the file's";
    EXPECT_EQ(HeaderText(1062), "Arm") << "the other header texts come from the file";
    EXPECT_EQ(m_frame->m_files->m_programPath, program);
    EXPECT_NE(m_frame->m_files->GetTitle().find("Arm.PDX"), std::string::npos) << m_frame->m_files->GetTitle();
    EXPECT_FALSE(m_frame->m_run->engine.Context().headerPending) << "the run's prompt keeps the serial number";
    // The run is posted: it starts once the launcher's caller has returned.
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CProgheadPrompt::kSerialNumber), "A12345678");
        d.PressKey(VK_ESCAPE);
    });
    // Delivers the posted run command; until now the header prompt had no chance to open.
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
}

// Tries three bad files in one launcher session: one cut in half, one that does not exist and one
// with too few records. None may replace the open program or close the launcher.
TEST_F(FastStartMainWindowTest, DamagedFileLeavesTheOpenProgramAndTheLauncherOpen)
{
    const std::string good = SaveProgramAs("Good.PDX", "Good");
    std::vector<std::uint8_t> bytes = ReadFileBytes(good);
    ASSERT_GT(bytes.size(), 64u);
    const std::string truncated = m_dir + "/parts/Truncated.PDX";
    // Half of a valid file starts like a real program but ends too early. The size check above
    // ensures that at least 32 bytes are left to read.
    WriteFileAtomically(truncated, std::span<const std::uint8_t>(bytes.data(), bytes.size() / 2));
    const std::string missing = m_dir + "/parts/Missing.PDX";
    const std::string single = m_dir + "/parts/Single.PDX";
    {
        // A program of its header record alone: nothing to run.
        MainObject* kept = m_frame->m_store.ReleaseProgram();
        // The open program was released from the store first, so an empty one can take its place
        // here and the original can return as the same object.
        m_frame->m_store.ReplaceProgram(new MainObject);
        m_frame->m_store.AddFeature(m_frame->m_store.CreateHeaderRecord());
        m_frame->m_files->m_programPath = single;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        // Removes the one-record program before the original goes back into the store.
        m_frame->m_files->DeleteProgram();
        m_frame->m_store.ReplaceProgram(kept);
    }
    AssignSlot(1, 1, truncated, 0);
    AssignSlot(1, 2, missing, 0);
    AssignSlot(1, 3, single, 0);
    // Taken after the swap above, so it names the program that must survive all three clicks.
    const MainObject* before = m_frame->m_store.Program();
    ASSERT_EQ(Labels(), std::vector<std::string>{"Good pin"});

    m_script.OnDialog(CFastStart::IDD, [&](CDialogScript& d) {
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(slot);
            d.Click(CFastStart::kFirstFileButton + static_cast<UINT>(slot));
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(m_frame->m_store.Program(), before) << "the open program stays";
            EXPECT_EQ(Labels(), std::vector<std::string>{"Good pin"});
        }
        d.PressKey(VK_ESCAPE);
    });
    RunFastStart(*m_frame);
    EXPECT_EQ(m_script.Remaining(), 0u);
    // The boxes are recorded in click order, so index 2 belongs to the third slot, the program
    // with its header record alone, and has its own text.
    ASSERT_EQ(m_script.MessageBoxes().size(), 3u) << "each failure is reported";
    EXPECT_EQ(m_script.MessageBoxes()[2].text, LoadString(1242));
    EXPECT_FALSE(TheRun().IsRunning());
}

// Opens the launcher three times against one profile: the first password typed becomes the lock, a
// wrong one is refused, and the first still opens the tools afterwards, so the refusal did not
// change the lock.
TEST_F(FastStartMainWindowTest, ToolsPasswordIsSetOnFirstUseAndAskedAfterwards)
{
    auto openTools = [this](const std::string& typed, bool& shown) {
        // The password dialog opens inside the click on Tools, so its handler comes second in the
        // queue and has finished when the visibility is read. Capturing shown by reference is
        // sound because the handler runs before this lambda returns.
        m_script.OnDialog(CFastStart::IDD, [&shown](CDialogScript& d) {
            d.Click(CFastStart::kTools);
            shown = d.IsVisible(CFastStart::kAssign);
            d.PressKey(VK_ESCAPE);
            d.PressKey(VK_ESCAPE);
        });
        m_script.OnDialog(CPasswordDlg::IDD, [typed](CDialogScript& d) {
            d.Type(CPasswordDlg::kPasswordEdit, typed);
            d.Click(IDOK);
        });
        RunFastStart(*m_frame);
    };
    bool shown = false;
    openTools("Gauge-7", shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_script.LastMessage(), LoadString(1472));
    const std::string lock = GetProfileString("Version Release", "FS Edit");
    EXPECT_TRUE(IsHashedLock(lock)) << "never stored in the clear";
    EXPECT_TRUE(PasswordMatchesLock(lock, "Gauge-7"));
    // shown is still true from the first call, so false here proves that the handler ran and found
    // the tools hidden.
    openTools("wrong", shown);
    EXPECT_FALSE(shown);
    openTools("Gauge-7", shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_script.Remaining(), 0u);
}

} // namespace
