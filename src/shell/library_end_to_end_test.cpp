// The feature library on the simulated machine: a bore measured by hand becomes a library
// entry, goes twice into a new program with a depth offset, and the saved program is opened
// and run by hand; the run asks for both copies and measures them where they now lie.
#include "library/library_dialog.h"
#include "library/offset_dialog.h"
#include "library/select_range_dialog.h"

#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/pcs_transform.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/program_files.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kLibraryTipRadius = 0.04;
// Measuring noise given to the simulated machine. The height checks allow six times this, 0.0006,
// which is far below the 0.25 between the two copies.
constexpr double kLibraryNoise = 0.0001;

// Starts the program on the simulator with the example block ready, and plays the operator: the
// helpers move the probe, touch the bore and wait until the run asks for the next feature.
class LibraryEndToEndTest : public testsupport::MainFrameTest {
protected:
    LibraryEndToEndTest() : MainFrameTest("library-e2e") {}

    void SetUp() override
    {
        // The library folder is in the profile before the program starts, so the entry goes into
        // this test's own directory.
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Library Dir", m_dir + "/lib"));
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kLibraryTipRadius, kLibraryNoise, 5));
        // m_readyMachine is taken after ReadyExampleBlock has succeeded, since that call prepares
        // the machine.
        m_machine = m_readyMachine;
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
        // The run in this test is driven by hand: the engine has to wait for the touches made by
        // TouchBore.
        m_frame->m_machine->Motion().SetDccMachine(0);
    }

    // Pumps until the motion has finished, so that the next move starts from the place reached. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    void MoveTo(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    // Goes to the start point (fx, fy, fz) first, then probes towards the target (tx, ty, tz),
    // which must lie beyond the surface for a contact to happen.
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        MoveTo(fx, fy, fz);
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx, ty, tz));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    /// The bore (centre 9.5, 12, radius 0.5) at the height given, entered and left from
    /// above the part.
    void TouchBore(double z)
    {
        // The probe is placed over the bore's axis at z 4 before it goes down, so that the way in
        // is vertical and misses the rim.
        MoveTo(9.5, 12.0, 4.0);
        MoveTo(9.5, 12.0, z);
        // Four touches, a quarter turn apart. Each starts 0.2 from the axis and aims at 0.7, which
        // is 0.2 past the wall at 0.5; with a tip radius of 0.04 the tip's centre stops near 0.46.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(9.5 + 0.2 * dx, 12.0 + 0.2 * dy, z, 9.5 + 0.7 * dx, 12.0 + 0.7 * dy, z);
        // Back to the axis before rising, so that the tip does not travel up along the wall it
        // touched last.
        MoveTo(9.5, 12.0, z);
        MoveTo(9.5, 12.0, 4.0);
    }
    // Sends Ctrl+L and pumps the messages it causes. The handlers for the dialogs that will open
    // must be queued before this call.
    void OpenLibrary()
    {
        CScriptedDriver::PressKeyIn(*m_frame, 'L', false, true);
        AfxPumpMessages();
    }

    // Mean Z of the feature's hits, which shows where the probe really touched, whatever the
    // nominal geometry says. A missing or empty hit list gives 0.0, so no division by zero occurs.
    static double HitHeight(const ent_tp& f)
    {
        double sum = 0.0;
        int count = 0;
        for (POSITION pos = f.m_hitList ? f.m_hitList->GetHeadPosition() : nullptr; pos; ++count)
            sum += static_cast<const hit_tp*>(f.m_hitList->GetNext(pos))->m_position[2];
        return count ? sum / count : 0.0;
    }

    /// The run asks for a circle other than `previous`, with no hit yet.
    bool WaitForRunCircle(const ent_tp* previous)
    {
        // A changed feature alone is not enough: the measuring command must be active, its hit
        // count still zero and the machine at rest, or the first touch could come too early to
        // count. With a null `previous`, the first circle asked for is accepted.
        return PumpUntil([&] {
            return TheRun().Feature() && TheRun().Feature() != previous && TheRun().Feature()->m_kind == Kind::Circle &&
                   m_frame->m_machine->Session().Command() != 0 && m_frame->m_machine->Session().HitCount() == 0 &&
                   m_machine->IsSettled();
        });
    }

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
};

} // namespace

TEST_F(LibraryEndToEndTest, MeasuredBoreGoesTwiceIntoANewProgramWhichRunsBothCopies)
{
    // Taught: the bore at z 1.5.
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); }); // ID
    // The key opens the number pad, so the pad's handler is queued above before the key is sent.
    CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
    AfxPumpMessages();
    TouchBore(1.5);
    // Escape ends the measuring; the circle is looked for after that.
    CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false);
    AfxPumpMessages();
    ASSERT_EQ(Circles().size(), 1u) << m_frame->GetStatusText();
    EXPECT_NEAR(HitHeight(*Circles()[0]), 1.5, 6 * kLibraryNoise);
    // The measured centre is kept instead of the ideal 1.5: it contains noise, and the inserted
    // copies are compared with it to 1e-9.
    const double taughtZ = Circles()[0]->m_geometry.circle.centre[2];
    // Copied out because this circle's program is replaced before the test ends.
    const int number = Circles()[0]->m_featureNumber;

    // Extracted as "Bore".
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        // This click opens the range dialog, whose handler below runs while the click is still in
        // progress; Close follows once that dialog has ended.
        d.Click(CLibraryDialog::kExtract);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(CSelectRangeDialog::IDD, [number](CDialogScript& d) {
        d.Type(CSelectRangeDialog::kName, "Bore");
        // From and To are the same number, so the entry holds the bore alone.
        d.Type(CSelectRangeDialog::kFrom, std::to_string(number));
        d.Type(CSelectRangeDialog::kTo, std::to_string(number));
        d.Click(IDOK);
    });
    OpenLibrary();
    // No handler left over means that both dialogs really opened.
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    // A new program (the taught one is not kept); the entry inserted twice, a quarter
    // inch deeper each time.
    m_script.AnswerMessageBox(IDNO);
    // The new program shows its head dialog; Escape closes it without typing anything.
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    // The program must hold no circle here, so that the two counted later can come from the
    // insertion only.
    ASSERT_TRUE(Circles().empty());
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        // Row 0 is the single entry extracted above.
        static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
        d.Click(CLibraryDialog::kInsert);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        // The offset adds up from copy to copy: a bore taught near 1.5 gives copies near 1.25 and
        // 1.0.
        d.Type(COffsetDialog::kZ, "-0.25");
        d.Type(COffsetDialog::kCopies, "2");
        d.Click(IDOK);
    });
    OpenLibrary();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    std::vector<const ent_tp*> circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0]->m_geometry.circle.centre[2], taughtZ - 0.25, 1e-9);
    EXPECT_NEAR(circles[1]->m_geometry.circle.centre[2], taughtZ - 0.5, 1e-9);
    // The copies come from one entry but must not share an id within the program.
    EXPECT_NE(circles[0]->GetId(), circles[1]->GetId());

    // Saved, a new program, opened again.
    const std::string path = m_dir + "/parts/two_bores.PDX";
    // Setting the path directly lets the save go ahead with no file dialog to script.
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    // Emptying the program in between makes sure that the two circles found after loading were
    // read from the file.
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    ASSERT_EQ(Circles().size(), 2u);

    // Run by hand: both copies are asked for, one after the other.
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    // Queued in the order in which the run opens them: the head prompt is accepted, then the
    // restart dialog is left with Escape.
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(WaitForRunCircle(nullptr)) << m_frame->GetStatusText();
    // Kept for comparison: the next wait must not be satisfied by the circle just measured.
    const ent_tp* first = TheRun().Feature();
    // The touches are made where the first copy lies now, 1.5 - 0.25 = 1.25, and not at the taught
    // height.
    TouchBore(1.25);
    ASSERT_TRUE(WaitForRunCircle(first)) << m_frame->GetStatusText();
    TouchBore(1.0);
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    // The run can stop for other reasons too, so the phase is checked as well as the fact that it
    // no longer runs.
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded) << m_engine->GetLastReport();
    EXPECT_EQ(m_script.Remaining(), 0u);

    // Fetched again, because the earlier pointers belong to the program that was replaced before
    // the loading.
    circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(HitHeight(*circles[0]), 1.25, 6 * kLibraryNoise);
    EXPECT_NEAR(HitHeight(*circles[1]), 1.0, 6 * kLibraryNoise);
    for (const ent_tp* c : circles)
        EXPECT_NEAR(2 * c->m_geometry.circle.radius, 1.0, 0.01) << "the bore's diameter";
}

namespace {

// An aligned block as an operator makes it: the top face, the front edge and both bores
// measured with the pendant's Test key, then a 3-2-1 alignment by selecting the features
// in the results list.
class AlignedBlockLibraryTest : public testsupport::MainFrameTest {
protected:
    AlignedBlockLibraryTest() : MainFrameTest("library-aligned") {}

    void SetUp() override
    {
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Library Dir", m_dir + "/lib"));
        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(kLibraryTipRadius, kLibraryNoise, 7));
        m_machine = m_readyMachine;
    }

    // Rises to z 4 on the spot, crosses at that height and then goes down, so the probe does not
    // cut through the block. The start position is read once, before the first move.
    void MoveProbeTo(double x, double y, double z)
    {
        const SSimVector at = m_machine->GetPosition();
        for (const SSimVector step : {SSimVector{at.x, at.y, 4.0}, SSimVector{x, y, 4.0}, SSimVector{x, y, z}}) {
            ASSERT_TRUE(m_machine->OperatorMoveTo(step.x, step.y, step.z));
            ASSERT_TRUE(RunUntilIdle(*m_machine));
        }
    }
    void PressMeasureKey(char key, std::vector<int> padKeys)
    {
        // One handler is queued for each number pad the key will open, in order, before the key is
        // typed. Pad keys count from 1 and kKeyIds from 0, so key 9 is index 8. The handler
        // captures by value because it runs after the loop has ended.
        for (const int padKey : padKeys)
            m_script.OnDialog(CNumberPad::IDD, [padKey](CDialogScript& d) {
                d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(padKey - 1)]);
            });
        CScriptedDriver::TypeCharIn(*m_frame, key);
        AfxPumpMessages();
    }
    CResultWin& List() { return *m_frame->m_resultsView->m_resultWin; }
    int HeadingLine(const std::string& heading, int occurrence = 1)
    {
        // Lines whose item data is zero or less are passed over. The counter goes down only on a
        // line that meets both earlier conditions, so `occurrence` 2 finds the second match. When
        // nothing matches, a failure is recorded and -1 returned.
        for (int i = 0; i < List().GetCount(); ++i)
            if (List().GetItemData(i) > 0 && List().GetText(i).find(heading) != std::string::npos && --occurrence == 0)
                return i;
        ADD_FAILURE() << "no " << heading;
        return -1;
    }
    void Select(int line)
    {
        // Index -1 addresses all lines, which clears the old selection first. Selecting from code
        // sends no LBN_SELCHANGE, so the notification is sent by hand for the frame to notice.
        List().SetSel(-1, FALSE);
        List().SetSel(line, TRUE);
        m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(CResultWin::kControlId, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(List().m_hWnd));
        AfxPumpMessages();
    }
    // The program's records in list order; the vector is empty when there is no program or no
    // list.
    std::vector<const ent_tp*> Records() const
    {
        std::vector<const ent_tp*> records;
        const CObList* list = m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList : nullptr;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
            records.push_back(static_cast<const ent_tp*>(list->GetNext(pos)));
        return records;
    }
    static std::vector<int> Kinds(const std::vector<const ent_tp*>& records)
    {
        std::vector<int> kinds;
        // Program steps share one kind, so they are told apart by their sub-id, moved up by 100000
        // to keep clear of the feature kinds: sub-id 3 becomes 100003.
        for (const ent_tp* r : records)
            kinds.push_back(r->m_kind == Kind::ProgramStep ? 100000 + r->m_geometry.step.subId : r->m_kind);
        return kinds;
    }

    /// Measures the block and aligns it 3-2-1; the program's records afterwards.
    void MeasureAndAlign()
    {
        MoveProbeTo(12.0, 13.0, 2.5);
        PressMeasureKey('b', {2});
        PressTestKey();
        MoveProbeTo(11.0, 9.5, 1.0);
        // This key opens two pads, answered with 9 and then 2.
        PressMeasureKey('m', {9, 2});
        PressTestKey();
        MoveProbeTo(9.5, 12.0, 1.0);
        PressMeasureKey('z', {2});
        PressTestKey();
        // The second bore needs only the Test key, as circle measuring stays on until the Escape
        // below.
        MoveProbeTo(11.0, 11.0, 1.0);
        PressTestKey();
        CScriptedDriver::PressKeyIn(*m_frame, VK_ESCAPE, false);
        AfxPumpMessages();
        MoveProbeTo(12.0, 13.0, 4.0);
        // The order matters for a 3-2-1 alignment: the plane fixes the tilt and Z, the line then
        // the rotation and Y, and the circle last the remaining X.
        Select(HeadingLine("Plane"));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kOrient));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kOrigin));
        Select(HeadingLine("Line"));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kAlign));
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kOrigin));
        // The first circle in the list is the bore measured first, at (9.5, 12), the large one.
        Select(HeadingLine("Circle"));
        m_script.AnswerMessageBox(IDYES).AnswerMessageBox(IDNO);
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kOrigin));
        ASSERT_TRUE(Pcs().CurrentEntry().IsComplete());
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    }

    CSimulatedMachine* m_machine = nullptr;
};

} // namespace

TEST_F(AlignedBlockLibraryTest, AlignedBlockGoesIntoANewProgramAsAPatternEachCopyAlignedOnItsOwnFeatures)
{
    // The kinds of an untouched program's records are the baseline: what follows them later is the
    // taught block or its copies.
    const std::vector<int> fresh = Kinds(Records());
    MeasureAndAlign();
    const std::vector<int> taught = Kinds(Records());
    ASSERT_TRUE(std::equal(fresh.begin(), fresh.end(), taught.begin())) << "a new program's records come first";
    // The records after the baseline, features and alignment steps together, are what each
    // inserted copy has to repeat.
    const std::vector<int> block(taught.begin() + static_cast<std::ptrdiff_t>(fresh.size()), taught.end());
    int last = 0;
    for (const ent_tp* r : Records())
        last = std::max(last, r->m_featureNumber);

    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        d.Click(CLibraryDialog::kExtract);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(CSelectRangeDialog::IDD, [last](CDialogScript& d) {
        d.Type(CSelectRangeDialog::kName, "Block");
        d.Type(CSelectRangeDialog::kFrom, "1");
        d.Type(CSelectRangeDialog::kTo, std::to_string(last));
        d.Click(IDOK);
    });
    CScriptedDriver::PressKeyIn(*m_frame, 'L', false, true);
    AfxPumpMessages();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    m_script.AnswerMessageBox(IDNO);
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    // The new program must start with the same records, or the expected sequence built from
    // `fresh` below would not fit.
    ASSERT_EQ(Kinds(Records()), fresh);

    // Two copies, 5 inches apart along X: the second copy's alignment takes the second
    // copy's features, whose ids no longer match the entry's.
    const size_t messagesBefore = m_script.MessageBoxes().size();
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
        d.Click(CLibraryDialog::kInsert);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        d.Type(COffsetDialog::kX, "5");
        d.Type(COffsetDialog::kCopies, "2");
        d.Click(IDOK);
    });
    CScriptedDriver::PressKeyIn(*m_frame, 'L', false, true);
    AfxPumpMessages();
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    // A message box during the insertion would mean that a replayed alignment step had something
    // to report.
    EXPECT_EQ(m_script.MessageBoxes().size(), messagesBefore) << m_script.LastMessage();
    std::vector<int> twice = fresh;
    twice.insert(twice.end(), block.begin(), block.end());
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(Kinds(Records()), twice);
    // The last system is the second copy's 3-2-1: its top face at Z 0, its front edge at
    // Y 0 and its large bore at X 0; the first copy lies 5 inches (and its own system's
    // shift) away from it.
    EXPECT_TRUE(Pcs().CurrentEntry().IsComplete());
    const ent_tp* plane = nullptr;
    const ent_tp* line = nullptr;
    const ent_tp* bore = nullptr;
    for (const ent_tp* r : Records()) {
        // Later records overwrite earlier ones, so each pointer ends on the second copy's feature.
        // Other kinds also choose `bore` here, but the condition below stops them from being
        // stored, along with the small bore.
        const ent_tp*& slot = r->m_kind == Kind::Plane ? plane : r->m_kind == Kind::Line ? line : bore;
        if (r->m_kind == Kind::Plane || r->m_kind == Kind::Line || (r->m_kind == Kind::Circle && r->m_geometry.circle.radius > 0.4))
            slot = r;
    }
    ASSERT_TRUE(plane && line && bore);
    struct Datum { const char* name; const double* machine; int axis; };
    const Datum datums[] = {{"top face", plane->m_geometry.plane.point, 2},
                            {"front edge", line->m_geometry.line.start, 1},
                            {"large bore", bore->m_geometry.circle.centre, 0}};
    for (const Datum& d : datums) {
        SCOPED_TRACE(d.name);
        double inPcs[3];
        // The features hold machine coordinates, so they are converted to the current system
        // first. Just one axis is checked for each, since the datum fixes only that one: a point
        // on the top face may have any X and Y.
        MachineToPcs(inPcs, d.machine, Pcs().Current(), true);
        EXPECT_NEAR(inPcs[d.axis], 0.0, 1e-6);
    }
}
