// A newcomer on a fresh profile looks for a machine that scans: the commands of a DCC
// machine are greyed on the simulator as it starts, and the status line says why and where
// to change it, whether the pointer rests on the item or the arrow keys reach it. Ticking
// Enable DCC Motors in System Options, as the status line says, offers them.
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/hit_tp.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/property_page.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/stylus_capture_pts.h"
#include "probes/stylus_qualify.h"
#include "probes/stylus_select.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr UINT kEnhancedFeaturesPage = 4025;
constexpr UINT kEnableDccMotors = 5087;
constexpr UINT kEnableAutoSensing = 5092;
constexpr UINT kProbesSensorsPage = 4029;
constexpr UINT kProbeSensorModel = 5283;
constexpr int kSp600ScanningEntry = 19; // the model list's last entry, "SP600 Scanning"
constexpr int kSp600ScanningModel = 20;

class NewcomerDccTest : public testsupport::MainFrameTest {
protected:
    NewcomerDccTest() : MainFrameTest("newcomer-dcc", testsupport::StartProfile::kEmpty) {}

    // System Options (F9) > Enhanced Features: the boxes ticked, OK.
    void TickInEnhancedFeatures(std::initializer_list<UINT> boxes)
    {
        m_script.OnDialog([boxes](CDialogScript& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (sheet->GetPage(i)->m_nIDTemplate == kEnhancedFeaturesPage)
                    d.SelectPage(i);
            for (UINT box : boxes)
                d.Click(box);
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, VK_F9);
        AfxPumpMessages();
    }

    // The simulator with these settings (on a fast simulated clock), homed, in jog mode, with
    // its pendant shown in m_pendant.
    void HomeWithPendant(CSimulatedMachine& machine, SSimulatedMachineSettings settings, double noise = 0.0)
    {
        settings.stepMs = 1;
        settings.timeScale = 20.0;
        ASSERT_EQ(machine.ApplySettings(settings), "");
        if (noise > 0.0)
            machine.SetNoise(noise, 5);
        machine.MotorsOn();
        machine.StartHoming();
        ASSERT_TRUE(RunUntilIdle(machine));
        machine.ModeJOY();
        machine.SetProbeSpeed(2.0);
        machine.SetTraverseSpeed(10.0);
        machine.ShowPendant();
        m_pendant = machine.GetPendant();
        ASSERT_NE(m_pendant, nullptr);
    }

    // The pendant's part list: the part chosen and placed on the table.
    void PlacePart(int choice)
    {
        CDialogScript window(*m_pendant);
        window.Select(CSimulatorPendant::kPartChoice, choice);
        window.Click(CSimulatorPendant::kPlacePart);
    }

    void MoveProbeTo(CSimulatedMachine& machine, double x, double y, double z)
    {
        ASSERT_TRUE(machine.OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(machine));
    }

    CSimulatorPendant* m_pendant = nullptr;
};

TEST_F(NewcomerDccTest, GreyedMachineCommandsSayWhyAndTheOptionsMakeTheSimulatorDcc)
{
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    struct Case {
        const char* name;
        unsigned id;
        const char* reason; ///< a phrase of what the status line says while it is greyed
    };
    const Case cases[] = {
        {"2 Point Linear Scan", cmd::kTwoPointLinearScan, "Enable DCC Motors"},
        {"Teach Auto-Radius Scan", cmd::kAutoRadiusScan, "Enable DCC Motors"},
        {"Setup 2D Scan", cmd::kSp600TwoDScan, "Enable DCC Motors"},
        {"Vector Point", cmd::kVectorPoint, "Enable Auto Sensing"},
        {"DCC Settings", cmd::kDccSettings, "Enable DCC Motors"},
        {"Single Step", cmd::kSingleStep, "Enable DCC Motors"},
        {"Home the System", cmd::kHomeSystem, "Enable DCC Motors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, c.id));
        for (bool byKeys : {false, true}) {
            SCOPED_TRACE(byKeys ? "arrow keys" : "pointer");
            const std::string shown = CScriptedDriver::HighlightMenuItem(*m_frame, c.id, byKeys);
            EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
            EXPECT_NE(shown.find("System Options"), std::string::npos) << shown;
        }
        // The menu closed, the status line no longer shows the reason.
        EXPECT_EQ(m_frame->GetStatusText().find(c.reason), std::string::npos) << m_frame->GetStatusText();
    }

    // As the status line says: the DCC motors and automatic direction sensing, ticked.
    TickInEnhancedFeatures({kEnableDccMotors, kEnableAutoSensing});
    EXPECT_EQ(GetProfileInt("DCC Settings", "DCC", 0), 1);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kAutoDirection));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, c.id));
    }
}


// On a fresh profile the newcomer makes the simulator DCC, qualifies the stylus on the
// gauge set's reference sphere in the Probes/Sensor Manager, homes, and takes a DCC vector
// point on the block's top face with the XYZ search: its normal is the face's and the
// point lies on the face.
TEST_F(NewcomerDccTest, GreyedAutoDirectionAndAutoIpGenerationSayWhy)
{
    // Both stood greyed on a fresh start with nothing on the status line.
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    struct Case { const char* name; unsigned id; const char* reason; };
    const Case cases[] = {{"Auto Direction", cmd::kAutoDirection, "Enable Auto Sensing"},
                          {"Auto IP Generation", cmd::kAutoIpGeneration, "Enable IP Generation"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, c.id));
        for (bool byKeys : {false, true}) {
            SCOPED_TRACE(byKeys ? "arrow keys" : "pointer");
            const std::string shown = CScriptedDriver::HighlightMenuItem(*m_frame, c.id, byKeys);
            EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        }
    }
    // Auto Sensing ticked, Auto Direction can be switched.
    TickInEnhancedFeatures({kEnableAutoSensing});
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kAutoDirection));
}

TEST_F(NewcomerDccTest, QualifiedStylusFindsTheTopFaceWithTheVectorPointSearch)
{
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    TickInEnhancedFeatures({kEnableDccMotors, kEnableAutoSensing});
    auto& machine = *dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl());
    SSimulatedMachineSettings settings = machine.GetSettings();
    settings.tipRadius = 0.0625;
    ASSERT_NO_FATAL_FAILURE(HomeWithPendant(machine, settings, 0.0001));
    CSimulatorPendant* pendant = m_pendant;
    const auto place = [&](int choice) { PlacePart(choice); };
    const auto moveTo = [&](double x, double y, double z) { ASSERT_NO_FATAL_FAILURE(MoveProbeTo(machine, x, y, z)); };
    place(3);
    moveTo(6.0, 20.0, 6.8);
    m_script.OnDialog([&](CDialogScript& d) {
        d.Click(ID_WIZNEXT);
        d.Select(StylusQualify::kType, 0); // ball
        d.Click(ID_WIZNEXT);
        CDialogScript(*pendant).Click(CSimulatorPendant::kTestHits);
        ASSERT_TRUE(RunUntilIdle(machine));
        d.Select(StylusSelect::kList, 0);
        d.Click(StylusSelect::kSetActive);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kStylusManager));
    AfxPumpMessages();
    moveTo(6.0, 20.0, 7.5);
    place(1);
    moveTo(8.96, 11.01, 7.5);
    moveTo(8.96, 11.01, 2.34);
    VectorPointCommands* area = nullptr;
    for (ICommandArea* a : m_frame->CommandAreas())
        if (auto* points = dynamic_cast<VectorPointCommands*>(a))
            area = points;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kVectorPoint));
    ASSERT_NE(area->DefaultsDialog(), nullptr);
    CDialogScript dialog(*area->DefaultsDialog());
    dialog.Click(CVectorDCCPoint::kMethods[2]);
    dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kX], "9");
    dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kY], "11");
    dialog.Type(CVectorDCCPoint::kFieldIds[CVectorDCCPoint::kZ], "2");
    dialog.Click(IDOK);
    AfxPumpMessages();
    const auto points = [&] {
        std::vector<const ent_tp*> found;
        const MainObject* program = m_frame->m_store.Program();
        for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr;
             pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Point && f->m_creationCode == 'E')
                found.push_back(f);
        }
        return found;
    };
    CDialogScript(*pendant).Click(CSimulatorPendant::kSignalIp);
    ASSERT_TRUE(PumpUntil([&] { return !points().empty() && machine.IsSettled(); },
                          [&] { (void)RunUntilIdle(machine); }))
        << m_frame->GetStatusText() << " | " << m_script.LastMessage() << " | " << pendant->GetStatus();
    const ent_tp& p = *points().back();
    const double* n = p.m_geometry.point.direction;
    EXPECT_NEAR(n[2], 1.0, 1e-3) << n[0] << " " << n[1] << " " << n[2];
    EXPECT_NEAR(p.GetTolNominal(2), 2.0, 0.01);
}

} // namespace

// The guide's bore scan, step by step on a fresh profile: DCC motors and the SP600 Scanning
// model in System Options, a ball qualified on the gauge set's sphere, the probe jogged half
// way down the block's bore, Setup 2D Scan approaching +X: the scan goes round the wall.
TEST_F(NewcomerDccTest, TheGuidesBoreScanGoesRoundTheWall)
{
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    m_script.OnDialog([](CDialogScript& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            if (sheet->GetPage(i)->m_nIDTemplate == kEnhancedFeaturesPage) {
                d.SelectPage(i);
                d.Click(kEnableDccMotors);
            }
        }
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            if (sheet->GetPage(i)->m_nIDTemplate == kProbesSensorsPage) {
                d.SelectPage(i);
                d.Select(kProbeSensorModel, kSp600ScanningEntry);
            }
        }
        d.Click(IDOK);
    });
    CScriptedDriver::PressKeyIn(*m_frame, VK_F9);
    AfxPumpMessages();
    ASSERT_EQ(GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1), kSp600ScanningModel);

    auto& machine = *dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl());
    SSimulatedMachineSettings settings = machine.GetSettings();
    EXPECT_TRUE(settings.scanningProbe) << "the options give the simulator its scanning probe";
    constexpr double kTipRadius = 0.04;
    settings.tipRadius = kTipRadius;
    ASSERT_NO_FATAL_FAILURE(HomeWithPendant(machine, settings));
    CSimulatorPendant* pendant = m_pendant;
    const auto place = [&](int choice) { PlacePart(choice); };
    const auto moveTo = [&](double x, double y, double z) { ASSERT_NO_FATAL_FAILURE(MoveProbeTo(machine, x, y, z)); };

    // The ball qualified on the gauge set's sphere with the pendant's Test key.
    place(3);
    moveTo(6.0, 20.0, 7.5);
    m_script.OnDialog([&](CDialogScript& d) {
        d.Click(ID_WIZNEXT);
        d.Select(StylusQualify::kType, 0); // Ball
        d.Click(ID_WIZNEXT);
        CDialogScript(*pendant).Click(CSimulatorPendant::kTestHits);
        ASSERT_TRUE(RunUntilIdle(machine));
        d.Click(ID_WIZFINISH);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kStylusManager));
    AfxPumpMessages();
    ASSERT_NE(g_stylusDb.GetCurrentTip(), nullptr);

    // Into the bore of diameter 1 at X 9.5, Y 12, half-way down, and the 2-D scan from there.
    constexpr double kBoreX = 9.5;
    constexpr double kBoreY = 12.0;
    constexpr double kBoreRadius = 0.5;
    place(1);
    moveTo(kBoreX, kBoreY, 3.0);
    moveTo(kBoreX, kBoreY, 1.0);
    ASSERT_NO_FATAL_FAILURE(StartTwoDScan());
    ASSERT_TRUE(RunUntilIdle(machine));

    const ent_tp* scan = nullptr;
    const MainObject* program = m_frame->m_store.Program();
    for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr; pos;) {
        const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
        if (f->m_kind == Kind::Line && f->m_subtype == 521)
            scan = f;
    }
    ASSERT_NE(scan, nullptr) << m_frame->GetStatusText();
    EXPECT_NE(m_frame->GetStatusText().find("Scanned:"), std::string::npos) << m_frame->GetStatusText();
    ASSERT_GT(scan->m_hitCount, 100);
    double fullTurn = 0.0;
    double previous = 0.0;
    bool first = true;
    for (POSITION pos = scan->m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(scan->m_hitList->GetNext(pos));
        const double dx = hit->m_position[0] - kBoreX;
        const double dy = hit->m_position[1] - kBoreY;
        // A fresh profile keeps the simulator's noise: a thousandth of an inch covers it.
        EXPECT_NEAR(std::hypot(dx, dy), kBoreRadius - kTipRadius, 1e-3) << "ball centres on the wall";
        EXPECT_NEAR(hit->m_position[2], 1.0, 1e-3) << "at the height the probe was put";
        const double angle = std::atan2(dy, dx);
        if (!first)
            fullTurn += std::remainder(angle - previous, 2 * 3.14159265358979323846);
        previous = angle;
        first = false;
    }
    EXPECT_GT(std::fabs(fullTurn), 6.0) << "the scan goes round the bore";
}
