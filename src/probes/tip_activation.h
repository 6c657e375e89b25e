// Making a tip the one that measures: the laser parameters of a laser tip, and for
// measuring the machine side of the change (rack, motorised head, manual indexing head,
// the stylus-change step, the hard-probe notice), decided from the machine's state.
#pragma once
#include "model/services/run_context.h"

#include <vector>

class IProbesHost;
class StylusDb;
struct ProbesContext;

/// What the activation needs to know of the machine and the run.
struct ActivationState {
    bool scr200 = false;          ///< option bit 0x40
    bool mcr20 = false;           ///< option bit 0x40000
    bool rackOnline = false;      ///< "Rack 0 OnLine" of the enabled rack
    int tipBay = -1;              ///< the active tip's bay, -1 none
    int loadedBay = 0;
    bool headMotorised = false;
    bool headNeedsTurn = false;   ///< the head's angles differ from the tip's
    bool headIndexed = false;     ///< the tip was defined at a head orientation
    bool manualHead = false;      ///< a manual indexing head is fitted
    RunStage runStage = RunStage::kIdle;
    bool runHasFeature = false;
    int runFeatureNumber = 0;
    bool runFeatureHasPath = false;
    bool dccMode = false;
    bool dccAligned = false;
    bool showMode = false;        ///< "Showcode"/"Showmode" set
    bool noCurrentCommand = true;
    bool hardProbe = false;
};

enum class ActivationAction {
    Message,          ///< value: string id, exclamation icon
    PickUp,           ///< value: bay
    TurnHead,         ///< to the active tip's angles
    Wait,             ///< value: milliseconds
    AdvanceRun,
    ManualIndexPrompt,
    StylusStep,       ///< record the change in the program
    RecoveryCopy,     ///< save the recovery copy and repaint
    HardProbeNotice,
};

struct ActivationStep {
    ActivationAction action;
    int value = 0;
    bool operator==(const ActivationStep&) const = default;
};

/// The machine actions of activating a tip, in order. The run is asked to continue once:
/// where the rack or head branch hands over the run, the closing request is left out.
[[nodiscard]] std::vector<ActivationStep> DecideActivation(const ActivationState& state);

/// Makes tip n active without machine action; a laser tip sets the program's laser sensor
/// and density and sends them (parameter 32); a tip that had to be created is saved.
void SetActiveTip(StylusDb& db, IProbesHost& host, int tipNumber, int probeType);

/// Activates tip n for measuring with the machine actions it needs. False for a negative
/// number, for the active tip again without force, and when the stylus-change step could
/// not be added to the program. The rack and the head move through the motion service.
bool ActivateTip(ProbesContext& ctx, int tipNumber, bool force);

/// A motorised head is fitted: head model 8 to 11 or 15 and option bit 0x20.
[[nodiscard]] bool IsHeadMotorised();
/// "Rack 0 OnLine" of the SCR200 (section "SCR200") or MCR20 rack.
[[nodiscard]] bool IsRackOnline(bool mcr20);

/// The state read from the profile, the option word, the run, the head, the measuring
/// session and the host for the active tip.
[[nodiscard]] ActivationState ReadActivationState(ProbesContext& ctx);
