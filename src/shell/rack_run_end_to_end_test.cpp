// A part program that uses two styli of the rack, on the simulated machine: each stylus is
// made active in the Stylus Manager and the rack puts it on the probe, the bore is taught
// with each, the program is saved, opened again and run. The run picks each stylus up from
// its bay in turn, the simulator measures with the module on the probe, and both circles
// of the run agree with each other and with the taught ones.
#include "machine/machine_link.h"
#include "machine/run/run_engine.h"
#include "model/feature_store.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/run_link.h"

#include "controls/number_pad.h"
#include "controls/user_prompt_dlg.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "machine/rack/rack_settings.h"
#include "probes/stylus_scr200.h"
#include "probes/stylus_select.h"
#include "shell/device_clock.h"
#include "shell/proghead.h"
#include "shell/proghead_prompt.h"
#include "shell/restart.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kRackNoise = 0.0001; // inches per axis
const SSimVector kRackOrigin{4.0, 24.0, 3.0};
const SSimVector kStaging{6.0, 20.0, 7.0};
// Where every tip's ball centre stood on the reference sphere, as its qualification found it.
const double kSphere[3] = {6.0, 7.0, 3.0};
// The bore of the example block and the height its hits are taken at (ball centres).
constexpr double kBoreX = 9.5;
constexpr double kBoreY = 12.0;
constexpr double kBoreZ = 1.5;

class RackRunEndToEndTest : public testsupport::MainFrameTest {
protected:
    RackRunEndToEndTest() : MainFrameTest("rack-run") {}

    void SetUp() override
    {
        // A set-up SCR200 rack: its frame where the simulator's rack stands, its staging
        // point clear of the part.
        ASSERT_TRUE(WriteProfileDouble("SYSTEM SETTINGS", "cflags", 4098.0 + 0x40, 1));
        ASSERT_TRUE(WriteProfileInt("SCR200", "Rack 0 OnLine", 1));
        ASSERT_TRUE(WriteProfileInt("SCR200", "Is Available", 1));
        const double origin[3] = {kRackOrigin.x, kRackOrigin.y, kRackOrigin.z};
        const double staging[3] = {kStaging.x, kStaging.y, kStaging.z};
        const char* axes[3] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(WriteProfileDouble("SCR200", "Rack 0 Orient" + std::to_string(i), origin[i], 8));
            ASSERT_TRUE(WriteProfileDouble("SCR200", std::string("Rack 0 ") + axes[i] + " Staging", staging[i], 8));
        }
        ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "SCR200", 0x3)); // bays 1 and 2 hold tips

        ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
        m_machine = dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl());
        ASSERT_NE(m_machine, nullptr);
        ASSERT_NE(m_machine->GetRack(), nullptr);
        SSimulatedMachineSettings settings = m_machine->GetSettings();
        settings.partFile = "example:block_with_bore";
        settings.stepMs = 1;
        settings.timeScale = 20.0;
        ASSERT_EQ(m_machine->ApplySettings(settings), "");
        m_machine->SetNoise(kRackNoise, 11);
        m_machine->FitStylus(std::nullopt); // the probe waits for a module from the rack

        // The two rack tips, qualified: each one's sphere centre stands off by its module.
        for (int bay = 1; bay <= 2; ++bay) {
            const SSimStylus module = StockedRackStylus(bay);
            auto* tip = new Stylus_tp(bay, Stylus_tp::kBall);
            tip->m_diameter = 2.0 * module.radius;
            tip->m_rack = 0;
            tip->m_bay = bay;
            tip->m_centre[0] = kSphere[0] - module.offset.x;
            tip->m_centre[1] = kSphere[1] - module.offset.y;
            tip->m_centre[2] = kSphere[2] - module.offset.z;
            g_stylusDb.ReplaceTip(tip);
        }
        m_machine->MotorsOn();
        m_machine->StartHoming();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        m_machine->ModeJOY();
        m_machine->SetProbeSpeed(2.0);
        m_machine->SetTraverseSpeed(10.0);
        m_engine = FindRunEngine();
        ASSERT_NE(m_engine, nullptr);
    }

    // The module on the probe: where its ball stands from the reference point.
    SSimVector Ball() const { return m_machine->ProbeOffset(); }

    // The operator puts the ball at a point (the machine is moved by its reference point).
    void PlaceBall(double x, double y, double z)
    {
        const SSimVector b = Ball();
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x - b.x, y - b.y, z - b.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void Via(double x, double y, double z)
    {
        PlaceBall(x, y, z);
        m_machine->OperatorSignal(2);
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }
    void Touch(double fx, double fy, double fz, double tx, double ty, double tz)
    {
        Via(fx, fy, fz);
        const SSimVector b = Ball();
        ASSERT_TRUE(m_machine->OperatorProbeAt(tx - b.x, ty - b.y, tz - b.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }

    // Qualify > Stylus Manager: the tip's row, Set Active; the rack's safety question OK.
    void MakeActive(int tipNumber)
    {
        PlaceBall(kBoreX, kBoreY, 6.0);
        m_script.OnDialog([tipNumber](CDialogScript& d) {
            auto* list = dynamic_cast<CListCtrl*>(d.Item(StylusSelect::kList));
            ASSERT_NE(list, nullptr);
            int row = -1;
            for (int i = 0; i < list->GetItemCount(); ++i)
                if (static_cast<int>(list->GetItemData(i)) == tipNumber)
                    row = i;
            ASSERT_GE(row, 0) << "tip " << tipNumber << " is listed";
            d.Select(StylusSelect::kList, row);
            d.Click(StylusSelect::kSetActive);
        });
        m_script.AnswerMessageBox(IDOK); // "Move your probe to a safe location ..."
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kStylusManager));
        AfxPumpMessages();
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
        // The program's own moves end in program motion; the operator takes the joystick.
        m_machine->ModeJOY();
    }

    // The bore, ID, four hits at mid-depth, in and out through its middle.
    void TeachBore()
    {
        Via(kBoreX, kBoreY, 2.6);
        m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
        CScriptedDriver::PressKeyIn(*m_frame, 'Z', false);
        AfxPumpMessages();
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}})
            Touch(kBoreX + 0.2 * dx, kBoreY + 0.2 * dy, kBoreZ, kBoreX + 0.7 * dx, kBoreY + 0.7 * dy, kBoreZ);
        Via(kBoreX, kBoreY, kBoreZ);
        Via(kBoreX, kBoreY, 4.0);
    }

    std::vector<int> StylusChanges() const
    {
        std::vector<int> tips;
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetNext(pos));
            if (f && f->m_kind == Kind::StylusChange)
                tips.push_back(f->m_geometry.stylus.tipNumber);
        }
        return tips;
    }
    // The bays the machine was sent into to take a module: the coded pick-up moves.
    std::vector<int> PickUpBays() const
    {
        std::vector<int> bays;
        const SSimulatedRackSettings& rack = m_machine->GetRack()->GetSettings();
        for (const SMachineCall& call : m_machine->GetCallLog()) {
            if (call.code != -4)
                continue;
            for (int k = 0; k < 6; ++k) {
                const SSimVector p = m_machine->GetRack()->ToMachine(rack.pickUpPosition[k]);
                if (std::abs(call.x - p.x) < 1e-4 && std::abs(call.y - p.y) < 1e-4 && std::abs(call.z - p.z) < 1e-4)
                    bays.push_back(k + 1);
            }
        }
        return bays;
    }

    CSimulatedMachine* m_machine = nullptr;
    RunEngine* m_engine = nullptr;
};

TEST_F(RackRunEndToEndTest, ARunWithTwoStyliPicksEachUpFromTheRackAndTheyMeasureTheSameBore)
{
    // Teach: tip 1 from bay 1, the bore; tip 2 from bay 2, the bore again.
    MakeActive(1);
    ASSERT_TRUE(m_machine->GetStylus());
    EXPECT_EQ(m_machine->GetStylus()->id, 1) << "bay 1's module is on the probe";
    EXPECT_EQ(g_globalData.RackTip().LoadedBay(), 1);
    TeachBore();
    MakeActive(2);
    ASSERT_TRUE(m_machine->GetStylus());
    EXPECT_EQ(m_machine->GetStylus()->id, 2) << "module 1 parked, module 2 taken";
    EXPECT_TRUE(m_machine->GetRack()->GetStylus(1)) << "module 1 is back in bay 1";
    TeachBore();
    const std::vector<const ent_tp*> taught = Circles();
    ASSERT_EQ(taught.size(), 2u);
    EXPECT_EQ(StylusChanges(), (std::vector<int>{1, 2}));
    const double taughtDiameter = taught[0]->GetDiameter(true);
    const double taughtCentre[2] = {taught[0]->m_location[0], taught[0]->m_location[1]};
    EXPECT_NEAR(taught[1]->GetDiameter(true), taughtDiameter, 0.001) << "both styli measure the same bore";
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(taught[1]->m_location[i], taught[0]->m_location[i], 0.001) << i;

    // Save, a new program, open it again.
    const std::string path = m_dir + "/parts/two_styli.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    m_frame->m_files->NewProgram(cmd::kFileNew);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    ASSERT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    // Run it in DCC from the start; each stylus change asks for a safe place once.
    m_machine->ClearCallLog();
    m_frame->m_machine->Motion().SetDccMachine(1);
    PlaceBall(kBoreX, kBoreY, 6.0);
    m_script.OnDialog(CProgheadPrompt::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    m_script.AnswerMessageBox(IDCANCEL); // not by hand until PCS 1
    m_script.AnswerMessageBox(IDOK);     // a safe location before the change to tip 1
    m_script.AnswerMessageBox(IDOK);     // and before the change to tip 2
    m_script.OnDialog(CRestart::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kRunProgram));
    AfxPumpMessages();
    ASSERT_TRUE(TheRun().IsProceeding()) << m_script.LastMessage();
    ASSERT_TRUE(PumpUntil([this] { return !TheRun().IsRunning(); })) << m_frame->GetStatusText();
    EXPECT_EQ(m_engine->GetPhase(), RunPhase::kEnded);
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();

    EXPECT_EQ(PickUpBays(), (std::vector<int>{1, 2})) << "the run took tip 1 from bay 1, then tip 2 from bay 2";
    ASSERT_TRUE(m_machine->GetStylus());
    EXPECT_EQ(m_machine->GetStylus()->id, 2);
    EXPECT_TRUE(m_machine->GetRack()->GetStylus(1)) << "tip 1 went back to its bay";
    EXPECT_EQ(g_globalData.RackTip().LoadedBay(), 2);

    const std::vector<const ent_tp*> run = Circles();
    ASSERT_EQ(run.size(), 2u);
    EXPECT_NEAR(run[0]->GetDiameter(true), taughtDiameter, 0.001);
    EXPECT_NEAR(run[1]->GetDiameter(true), run[0]->GetDiameter(true), 0.001);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(run[1]->m_location[i], run[0]->m_location[i], 0.001) << i;
        EXPECT_NEAR(run[0]->m_location[i], taughtCentre[i], 0.001) << i;
    }
    EXPECT_NE(run[0]->GetDiameter(true), run[1]->GetDiameter(true)) << "two measurements, each with its noise";
}

TEST_F(RackRunEndToEndTest, ManualLoadsAndCancelOnTheBayPageAddNothingAndABayHoldsATipOnlyOnceItsParkEnded)
{
    // The simulator's bay 4 is full (a park into it trips); bay 5 is emptied for the tip.
    m_machine->GetRack()->PutStylus(5, std::nullopt);
    MakeActive(1); // tip 1 from bay 1 measures, as the operator left it
    ASSERT_EQ(g_stylusDb.GetCurrentTipNumber(), 1);
    PlaceBall(kBoreX, kBoreY, 6.0);
    const std::vector<int> changesBefore = StylusChanges();
    const int recordsBefore = m_frame->m_store.Program()->m_featureList->GetCount();
    auto manualLoad = [this](CDialogScript& d, int bay) {
        m_machine->FitStylus(StockedRackStylus(bay)); // the operator fits the new tip by hand
        d.Click(StylusSCR200::kManualLoad);
        m_script.AnswerMessageBox(IDOK); // "Wait for motion to stop, then attach the new probe ..."
        d.Click(StylusSCR200::kFirstBay + static_cast<UINT>(bay - 1));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        AfxPumpMessages();
    };
    bool fourAfterTrip = true;
    bool fiveAfterPark = false;
    m_script.OnDialog([&](CDialogScript& d) {
        manualLoad(d, 5);
        fiveAfterPark = IsBayOccupied(5);
        m_machine->ModeJOY();
        manualLoad(d, 4);
        fourAfterTrip = IsBayOccupied(4);
        d.Click(IDCANCEL);
    });
    m_frame->SendMessage(WM_COMMAND, cmd::kRackBayStatus); // Alt+W
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u) << m_script.LastMessage();
    EXPECT_FALSE(fourAfterTrip) << "the park into bay 4 tripped: the bay holds no new tip";
    EXPECT_TRUE(fiveAfterPark) << "the park into bay 5 ended there";
    EXPECT_EQ(StylusChanges(), changesBefore) << "Cancel records no stylus change";
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), recordsBefore) << "nor anything else";
}

} // namespace
