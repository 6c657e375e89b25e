// Changes the operator makes by keys, menus and dialogs in the started program: each marks
// the program changed and leaves the recovery copy equal to what Save As writes, whichever
// area made it; a copy that cannot be written is said once per cause and on the status line.
#include "shell/program_change_watch.h"

#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "editing/edit_point_dialog.h"
#include "editing/motion_point_commands.h"
#include "machine/paths/man_step.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store.h"
#include "model/flag_words.h"
#include "machine/machine_link.h"
#include "machine/motion_service.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/wnd.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "tolerance/position_page.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// Gives each test a started program with one measured bore on a simulated machine, already saved
// once. That save clears the modified mark, so a mark found later comes from what the test did.
class ProgramChangesMainWindowTest : public testsupport::MainFrameTest {
protected:
    ProgramChangesMainWindowTest() : MainFrameTest("program-changes") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(0.0625, 0.0, 3));
        m_machine = m_readyMachine;
        MeasureBore();
        ASSERT_NE(Bore(), nullptr);
        SaveAs();
    }

    // Binary mode keeps the bytes as they are on disk, which the comparison of copy and saved file
    // needs. A file that cannot be opened reads as an empty string.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string CopyBytes() const { return Read(m_frame->m_files->GetRecoveryPath()); }
    /// File > Save As under the name; the bytes written. The program counts as saved after it.
    std::string SaveAs()
    {
        // The counter gives each save a name of its own, beginning with saved-1.PDX in SetUp, so
        // no save replaces an earlier file.
        const std::string path = m_dir + "/parts/saved-" + std::to_string(++m_saves) + ".PDX";
        m_script.ChooseFile(path);
        EXPECT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileSaveAs));
        AfxPumpMessages();
        EXPECT_FALSE(m_frame->m_store.Program()->m_modified);
        return Read(path);
    }
    // Places the probe at the first point, then probes towards the second. Each move must have
    // come to rest before the next is asked for, hence the wait after both. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void Probe(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(fx, fy, fz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// The bore (centre 9.5, 12) as a circle.
    void MeasureBore()
    {
        // The answer to the number pad is registered before the key is pressed, since the pad
        // opens as a result of that key.
        m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); }); // ID
        CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
        AfxPumpMessages();
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(9.5, 12.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        // Four touches, a quarter turn apart, each going outward from the centre. For the first,
        // dx = 1 and dy = 0: the probe is placed at x 9.8 and sent towards x 10.1, with y at 12
        // and z at 1.5.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Probe(9.5 + 0.3 * dx, 12.0 + 0.3 * dy, 1.5, 9.5 + 0.6 * dx, 12.0 + 0.6 * dy, 1.5);
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(9.5, 12.0, 3.0));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false);
        AfxPumpMessages();
    }
    ent_tp* Bore() const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        // GetNext returns the current step and moves pos on, so the loop ends when pos becomes
        // null after the tail. The first circle in program order is taken.
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (auto* f = static_cast<ent_tp*>(list->GetNext(pos)); f->m_kind == Kind::Circle)
                return f;
        return nullptr;
    }
    void Choose(UINT id)
    {
        // Checked apart from the choosing, so that a greyed item is reported with its id as the
        // cause.
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, id)) << id;
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, id)) << id;
        AfxPumpMessages();
    }
    /// The change left the program marked and the copy as Save As writes it now.
    void ExpectMarkedAndCopied()
    {
        // A scripted dialog that never opened is still waiting here, which would mean that the
        // action took another path than the test meant.
        EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        EXPECT_TRUE(m_frame->m_store.Program()->m_modified) << "File > Save offered, New and Exit ask";
        EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kFileSave));
        // The copy must be read before SaveAs: the save is an operator action too, and the watch
        // could bring a late copy up to date during it and hide the delay.
        const std::string copy = CopyBytes();
        const std::string saved = SaveAs();
        EXPECT_FALSE(saved.empty());
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
        // contents of both files.
        EXPECT_TRUE(copy == saved) << "the copy (" << copy.size() << " bytes) is behind the program (" << saved.size()
                                   << " bytes)";
    }

    CSimulatedMachine* m_machine = nullptr;
    int m_saves = 0;
};

} // namespace

TEST_F(ProgramChangesMainWindowTest, ModeToleranceAndManualStepsReachTheCopy)
{
    struct Case {
        const char* name;
        std::function<void()> operatorDoes;
    };
    const Case cases[] = {
        {"Shift+E inch/metric", [&] { CScriptedDriver::PressKeyIn(*m_frame, 'E', true); }},
        {"e Cartesian/polar", [&] { CScriptedDriver::TypeCharIn(*m_frame, 'e'); }},
        {"Ctrl+E degrees/DMS", [&] { CScriptedDriver::PressKeyIn(*m_frame, 'E', false, true); }},
        {"Tolerances > Tolerance", [&] { Choose(cmd::kTolerance); }},
        {"Tolerance Format > MMC", [&] { Choose(cmd::kToleranceMmc); }},
        {"Measure > Manual Step Entry",
         [&] {
             m_script.OnDialog(CManStep::IDD, [](CDialogScript& d) {
                 d.Type(CManStep::kDescription, "Check the burr");
                 // OK takes the step and leaves the dialog open for another one, so Cancel is what
                 // closes it; the step already taken stays.
                 d.Click(IDOK);
                 d.Click(IDCANCEL);
             });
             Choose(cmd::kManualStepEntry);
         }},
    };
    // The cases run one after another on the same program. The SaveAs at the end of
    // ExpectMarkedAndCopied clears the mark, so each case has to set it again by itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t records = m_frame->m_store.Program()->m_featureList->GetCount();
        c.operatorDoes();
        AfxPumpMessages();
        EXPECT_GT(m_frame->m_store.Program()->m_featureList->GetCount(), records) << "a step went into the program";
        ExpectMarkedAndCopied();
    }
}

TEST_F(ProgramChangesMainWindowTest, EditMotionPointsOkMarksTheProgramAndReachesTheCopy)
{
    m_frame->m_machine->Motion().SetDccMachine(1);
    ent_tp* bore = Bore();
    if (!bore->m_motionPath)
        bore->m_motionPath = new CPmacArray;
    auto* start = new CPmacPt(CPmacPt::typeInterim);
    start->m_position[0] = 9.5;
    start->m_position[1] = 12.0;
    start->m_position[2] = 3.0;
    bore->m_motionPath->Add(start);
    const int pointsBefore = bore->m_motionPath->GetSize();
    // The point put straight into the path above is a change as well. Saving it clears the mark,
    // so the check at the end sees only what the dialog did.
    SaveAs();

    m_script.OnDialog(CDataEntry::IDD, [](CDialogScript& d) { d.Click(IDOK); }); // the last feature
    Choose(cmd::kEditMotionPoints);
    // The frame hands out its areas as ICommandArea pointers, so the one wanted is found by its
    // dynamic type; null means that no such area is there.
    auto* commands = dynamic_cast<MotionPointCommands*>(
        [&]() -> ICommandArea* {
            for (ICommandArea* area : m_frame->CommandAreas())
                if (dynamic_cast<MotionPointCommands*>(area))
                    return area;
            return nullptr;
        }());
    ASSERT_NE(commands, nullptr);
    CEditPointDialog* editor = commands->GetEditor();
    ASSERT_TRUE(editor && editor->IsOpen());
    // The editor is still open after the menu command has returned, so the script is attached to
    // the open window instead of being registered with OnDialog beforehand.
    CDialogScript d(*editor);
    d.Type(CEditPointDialog::kX, "9.5");
    d.Type(CEditPointDialog::kY, "12");
    d.Type(CEditPointDialog::kZ, "2.5");
    d.Click(CEditPointDialog::kAppend);
    d.Click(IDOK);
    AfxPumpMessages();
    ASSERT_EQ(Bore()->m_motionPath->GetSize(), pointsBefore + 1) << "the point is in the path";
    ExpectMarkedAndCopied();
}

TEST_F(ProgramChangesMainWindowTest, ToleranceSheetApplyReachesTheCopyWhileTheSheetIsOpen)
{
    ent_tp* bore = Bore();
    bore->m_formatFlags = Bitflags::Of({formatbit::kMmc}); // the sheet opens on the position page
    // Takes the flags set by hand into the saved state, so that they do not count as a change made
    // by the sheet.
    SaveAs();
    bool copiedAtApply = false;
    m_script.OnDialog([&](CDialogScript& d) {
        d.Type(PositionPage::kRowNominal1, "9.5");
        d.Type(PositionPage::kRowNominal2, "12.0");
        d.Type(PositionPage::kFeatureTol, "0.005");
        d.Click(ID_APPLY_NOW);
        // As a kill now would find it: the copy holds what Apply stored.
        copiedAtApply = CopyBytes() == std::string(reinterpret_cast<const char*>(m_frame->m_files->ProgramBytes().data()),
                                                  m_frame->m_files->ProgramBytes().size());
        EXPECT_TRUE(m_frame->m_store.Program()->m_modified);
        d.Click(IDCANCEL);
    });
    // Sets by hand what picking the bore in the result list would leave behind, because the
    // command is sent straight to the list window.
    m_frame->m_resultsView->m_pickNames = {bore->m_uniqueId * 10000};
    CResultWin& list = *m_frame->m_resultsView->m_resultWin;
    list.m_chosenFeature = bore;
    list.m_menuFeatureNumber = bore->m_featureNumber;
    // Without this earlier state the check at Apply could pass with a sheet that stored nothing,
    // as copy and program would then be equal anyway.
    const std::string before = CopyBytes();
    list.SendMessage(WM_COMMAND, cmd::kEditTolerance);
    AfxPumpMessages();
    EXPECT_TRUE(copiedAtApply) << "the applied rows are in the copy before the sheet closes";
    EXPECT_TRUE(CopyBytes() != before);
    ExpectMarkedAndCopied();
}

TEST_F(ProgramChangesMainWindowTest, ACopyThatCannotBeWrittenIsSaidOncePerCauseAndOnTheStatusLine)
{
    int failing = ENOSPC;
    // The writer looks at failing on every call, so the test changes the state of the disk between
    // two actions just by assigning it: ENOSPC, EACCES, or 0 for a normal write.
    m_frame->m_files->ChangeWatch().SetWriter([&](const std::string& path, std::span<const std::uint8_t> bytes) {
        if (failing)
            throw CFileException(failing == ENOSPC ? CFileException::diskFull : CFileException::accessDenied, path,
                                 failing, std::string());
        WriteFileAtomically(path, bytes);
    });
    const std::string before = CopyBytes();
    const auto boxes = [&] { return m_script.MessageBoxes().size(); };

    CScriptedDriver::PressKeyIn(*m_frame, 'E', true); // a change: the disk is full
    AfxPumpMessages();
    ASSERT_EQ(boxes(), 1u);
    EXPECT_NE(m_script.LastMessage().find(m_frame->m_files->GetRecoveryPath()), std::string::npos);
    EXPECT_FALSE(m_frame->m_files->ChangeWatch().CopyIsCurrent());
    EXPECT_NE(m_frame->GetStatusText().find("recovery copy is not current"), std::string::npos) << m_frame->GetStatusText();

    for (int i = 0; i < 3; ++i) { // more changes, the same cause: no box, the status line says it
        // Each 'e' adds a step and so is a new change. That matters, because after a failed write
        // the watch tries again only when the program's bytes differ from those last seen.
        CScriptedDriver::TypeCharIn(*m_frame, 'e');
        AfxPumpMessages();
    }
    EXPECT_EQ(boxes(), 1u) << "said once for the full disk";
    EXPECT_NE(m_frame->GetStatusText().find("recovery copy is not current"), std::string::npos);
    EXPECT_TRUE(CopyBytes() == before) << "the old copy stays whole";

    failing = EACCES; // another cause is said
    CScriptedDriver::TypeCharIn(*m_frame, 'e');
    AfxPumpMessages();
    // The remembered cause is the path and the reason together; the path is the same, but the
    // reason is now another, so a second box appears.
    EXPECT_EQ(boxes(), 2u);

    failing = 0; // it clears: the next change is copied and the status line says so
    CScriptedDriver::TypeCharIn(*m_frame, 'e');
    AfxPumpMessages();
    EXPECT_TRUE(m_frame->m_files->ChangeWatch().CopyIsCurrent());
    EXPECT_EQ(m_frame->GetStatusText().find("not current"), std::string::npos);
    failing = ENOSPC; // the same cause again after it cleared is said again
    CScriptedDriver::TypeCharIn(*m_frame, 'e');
    AfxPumpMessages();
    // The successful write in between emptied the remembered cause, so the full disk counts as
    // new. The boxes add up to one for the first ENOSPC, one for EACCES and one for this.
    EXPECT_EQ(boxes(), 3u);
    failing = 0;
    // One more change with a working disk is needed: clearing the error alone starts no new write,
    // and the comparison below wants a current copy.
    CScriptedDriver::TypeCharIn(*m_frame, 'e');
    AfxPumpMessages();
    ExpectMarkedAndCopied();
}
