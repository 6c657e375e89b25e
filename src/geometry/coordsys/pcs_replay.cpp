// The replay of stored coordinate-system steps: what a run or a library insertion calls
// for each PCS step, with the step's stored choices in place of the prompts.
#include "geometry/coordsys/pcs_commands.h"

#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/text.h"

#include "platform/string_table.h"

#include <cstdint>

namespace {
constexpr unsigned kNoCompatibleFeatures = 1242;

constexpr unsigned kThreeCadPoints = 972;   ///< the command, and its step's picks at 973 to 975
constexpr int kFirstCadPick = 973;
constexpr unsigned kCadOriginPick = 978;    ///< the command and its step's pick attribute
constexpr char kCadPickMissing[] =
    "CAD pick %d of this coordinate system cannot be found on the CAD model.\n"
    "Load the CAD model the program was taught on before this step.";

} // namespace

// Sends a stored step to the same methods the operator's commands use, with m_replayStep pointing
// at it while they run. Branches that call a method without a result report true even if that
// method refused; ReplayInsertedStep checks m_refused for this.
bool PcsCommands::ReplayProgramStep(const ent_tp& step)
{
    if (step.m_kind != Kind::ProgramStep)
        return false;
    const int subId = step.m_geometry.step.subId;
    // The previous pointer is put back at the end, so a replay started inside another one does not
    // lose the outer step.
    const ent_tp* outer = m_replayStep;
    m_replayStep = &step;
    bool done = true;
    switch (subId) {
    case ToInt(StepId::kPcsComplete): g_globalData.Format().SetPcsPending(false); break;
    case ToInt(StepId::kPcsTranslate):
    case ToInt(StepId::kPcsTranslateByRadius): RotateTranslatePcs(step.m_location, cmd::kTranslatePcs); break;
    case ToInt(StepId::kPcsRotate): RotateTranslatePcs(step.m_location, cmd::kRotatePcs); break;
    case ToInt(StepId::kPcsPivotAxis): OnPcsAlign(cmd::kPivotAlign); break;
    case ToInt(StepId::kPcsOffset): OnPcsAlign(cmd::kOffsetAlign); break;
    case ToInt(StepId::kPcsAxisOriented): OnPcsOrient(); break;
    case ToInt(StepId::kPcsAligned): OnPcsAlign(cmd::kAlign); break;
    case ToInt(StepId::kIcsToPcs): OnIcsToPcs(); break;
    case ToInt(StepId::kFixtureRecall): done = RecallFcs(step.m_geometry.step.value); break;
    case ToInt(StepId::kUsePcs): done = RecallPcsEntry(step.m_geometry.step.value); break;
    case ToInt(StepId::kWobbleOn): ApplyWcsState(true); break;
    case ToInt(StepId::kWobbleOff): ApplyWcsState(false); break;
    case ToInt(StepId::kPcsStoredEntry): {
        // Undoes the packing of UpdateFcsEntry: 32001 gives serial 1 and fixture 32.
        const int value = static_cast<std::uint16_t>(step.m_geometry.step.value);
        done = UpdateFcsEntry(value % 1000, value / 1000, step.m_geometry.step.text);
        break;
    }
    case ToInt(StepId::kPcsCadPicks):
    case ToInt(StepId::kPcsCadFeatures): done = ReplayCadPick(step); break;
    case ToInt(StepId::kWcsEstablished): done = EstablishWcs(step.m_geometry.step.value, step.m_referenceNumber); break;
    default:
        // The origin steps have consecutive numbers, so the distance from kPcsOriginX plus one
        // gives the choice, starting at 1 for kPcsOriginX itself.
        if (subId >= ToInt(StepId::kPcsOriginX) && subId <= ToInt(StepId::kPcsOriginXYZ))
            EstablishOrigin(subId - ToInt(StepId::kPcsOriginX) + 1);
        else
            done = false;
        break;
    }
    m_replayStep = outer;
    return done;
}

// Returns an empty string on success and otherwise the text to show, so the caller decides how to
// present a refusal.
std::string PcsCommands::ReplayInsertedStep(const ent_tp& step)
{
    const bool outerQuiet = m_quietRefusals;
    m_quietRefusals = true;
    // Cleared first, so that a refusal left from an earlier step is not taken for this one's.
    m_refused = false;
    m_refusal.clear();
    const bool done = ReplayProgramStep(step) && !m_refused;
    m_quietRefusals = outerQuiet;
    if (done)
        return std::string();
    // A refusal without a message of its own: the features the step takes do not fit it.
    return m_refusal.empty() ? LoadString(kNoCompatibleFeatures) : m_refusal;
}

// A record that is not a program step is reported as kNotBuilt, which keeps it apart from a step
// that was tried and failed.
StepReplay PcsCommands::ReplayStep(const ent_tp& step)
{
    if (step.m_kind != Kind::ProgramStep)
        return StepReplay::kNotBuilt;
    // The area records the step's result itself, as when the operator gave the command.
    return ReplayProgramStep(step) ? StepReplay::kDone : StepReplay::kFailed;
}

// Repeats the stored picks on the CAD model now loaded. The system is created only after every
// pick has been found, so a missing one leaves nothing half built.
bool PcsCommands::ReplayCadPick(const ent_tp& step)
{
    const bool threePoints = step.m_geometry.step.subId == ToInt(StepId::kPcsCadPicks);
    const int picks = threePoints ? 3 : 1;
    double points[3][3] = {};
    double sources[3][2] = {};
    const CDataArray& attributes = CDataArray::OrEmpty(step.m_attributes);
    for (int k = 0; k < picks; ++k) {
        double pick[3];
        // Three-point steps keep their picks under attributes 973, 974 and 975 for k = 0 to 2, a
        // single pick under 978. Only the first two values of the triple are used; the host turns
        // them into the 3D point.
        if (!attributes.GetTriple(threePoints ? kFirstCadPick + k : static_cast<int>(kCadOriginPick), 0, pick) ||
            !m_host.RepickCadPoint(pick[0], pick[1], points[k])) {
            // Picks are counted from 1 in the message, so k = 0 is reported as pick 1.
            Refuse(Format(kCadPickMissing, k + 1));
            return false;
        }
        sources[k][0] = pick[0];
        sources[k][1] = pick[1];
    }
    return CreatePcsFromCadPick(threePoints ? kThreeCadPoints : kCadOriginPick, points, sources);
}
