// The machine areas answer every id they carry out: the frame's router only carries out an
// id some area answers, so one carried out but not answered is silently dropped when posted.
#include "machine/commands/machine_commands.h"
#include "machine/laser/laser_commands.h"
#include "machine/measure/measure_commands.h"
#include "machine/paths/machine_paths.h"
#include "machine/run/run_engine.h"
#include "model/command_ids.h"
#include "platform/ui/cmd_target.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"
#include "support/run_stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that each command id listed for an area is both answered by that area and found through
// the frame. The fixture looks the areas up in the started frame by their dynamic type. The test
// sets the run idle or running for each area, asks the area about its ids, then asks the frame's
// command routing for a handler of the same ids. The run state is shared by all rows, so each row
// sets it first and puts it back to idle afterwards.
class MachineAreasAnswerTest : public testsupport::MainFrameTest {
protected:
    MachineAreasAnswerTest() : MainFrameTest("machine-areas-answer") {}

    // The frame's list holds plain ICommandArea pointers, so the area is picked by dynamic_cast
    // and the first match wins. The result stays the frame's; null means no such area is
    // registered.
    template <class Area>
    ICommandArea* FindArea() const
    {
        for (ICommandArea* a : m_frame->CommandAreas())
            if (dynamic_cast<Area*>(a))
                return a;
        return nullptr;
    }
};

std::vector<unsigned> MeasureAreaCarriedOutIds()
{
    std::vector<unsigned> ids = {
        cmd::kMeasurePoint, cmd::kDigitizedSurfacePoints, cmd::kQualifyBallFirst, cmd::kQualifyBallFirst + 1,
        cmd::kQualifyCylinderFirst, cmd::kQualifyCylinderFirst + 1, cmd::kQualifyTipFirst, cmd::kQualifyTipFirst + 1,
        cmd::kPointKey1, cmd::kPointKeyEntry, cmd::kCompleteFeature, cmd::kEndMeasurement, cmd::kAbortDccPoint,
        cmd::kAbortDccIntermediatePoint, cmd::kToggleProbeEnable, cmd::kToggleBeep, cmd::kRecoverRefSphere,
        cmd::kReQualPositionZone, cmd::kReQualDiameterZone, cmd::kFourPointIntersect, cmd::kSlotWeb, cmd::kOvalSlot,
        cmd::kContourAutoScan, cmd::kPerformSurfaceTracing, cmd::kSelvane, cmd::kCindral, cmd::kSp600ScanComplete,
        cmd::kStopAutoRun, cmd::kSimulateHits, cmd::kAxisCompensationSetup, cmd::kManualTestPoints};
    // Both loops include their last id and rely on the ids between first and last being
    // consecutive. kPointKey1 is in the list above, so the second loop starts at kPointKey2.
    for (unsigned id = cmd::kMeasureLine; id <= cmd::kMeasureConeMulti; ++id)
        ids.push_back(id);
    for (unsigned id = cmd::kPointKey2; id <= cmd::kPointKey9; ++id)
        ids.push_back(id);
    return ids;
}

} // namespace

TEST_F(MachineAreasAnswerTest, EveryIdAnAreaCarriesOutItAlsoAnswers)
{
    // The program must be started before the table below is built, because FindArea reads the
    // frame's areas while the rows are initialised. MachinePaths and RunEngine are not among the
    // four areas the frame's constructor lists.
    ASSERT_NE(StartProgram(), nullptr);
    struct Case {
        const char* area;
        ICommandArea* commands;
        bool duringRun;  // answered while a run goes on (Esc belongs to the run then)
        std::vector<unsigned> ids;
    };
    // kStopAutoRun stands in two rows: the measure area must answer it while idle, the run engine
    // while a run goes on.
    const Case cases[] = {
        {"measure", FindArea<MeasureCommands>(), false, MeasureAreaCarriedOutIds()},
        {"machine", FindArea<MachineCommands>(), false,
         {cmd::kBrakeX, cmd::kBrakeY, cmd::kBrakeZ, cmd::kEngageAllBrakes, cmd::kDisengageAllBrakes, cmd::kSingleStep,
          cmd::kStartHoming, cmd::kMotorsOnOff, cmd::kInterfaceConfiguration, cmd::kAboutInterfaceController,
          cmd::kReQualify, cmd::kFinishReQualify}},
        {"paths and laser", FindArea<MachinePaths>(), false,
         {cmd::kAutoLine, cmd::kAutoThread, cmd::kAutoCircleEditor, cmd::kHomeSystem, cmd::kAutoIpGeneration,
          cmd::kDataPointViewer, cmd::kMotionMapViewer, cmd::kManualStepEntry, cmd::kCollectScanLine,
          cmd::kSetExposure, cmd::kZeroScanner, cmd::kLaserRasterScan, cmd::kLaserConfiguration}},
        {"run, idle", FindArea<RunEngine>(), false,
         {cmd::kRunProgram, cmd::kToggleAutoCycle, cmd::kDccSettings, cmd::kDriveTo, cmd::kPauseContinue}},
        {"run, running", FindArea<RunEngine>(), true, {cmd::kStopAutoRun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        ASSERT_NE(c.commands, nullptr) << "the frame holds the area";
        SetRunning(TheRun(), c.duringRun);
        for (unsigned id : c.ids) {
            SCOPED_TRACE(id);
            bool enabled = false;
            // Only the return value counts: an area may answer an id and still leave the command
            // disabled.
            EXPECT_TRUE(c.commands->OnUpdateCommand(id, enabled));
            // The frame's router finds the handler of a posted one.
            AFX_CMDHANDLERINFO info{};
            EXPECT_TRUE(m_frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info));
        }
        SetRunning(TheRun(), false);
    }
}
