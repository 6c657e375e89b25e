// Small commands around manual probing: the point-type keys, Space, the beep switch and
// the requalification tolerance zones.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "machine/probing/stylus_prompt.h"
#include "model/services/status_line.h"
#include "model/services/run_progress.h"

namespace {

constexpr unsigned kEnterNewValue = 624;
constexpr unsigned kPositionZoneTitle = 764;
constexpr unsigned kDiameterZoneTitle = 765;
constexpr int kVideoCrossHair = cmd::kQualifyVideoCrossHair;
constexpr int kSelvaneGauge = cmd::kSelvane;

// The probing direction a key sets, 'P' for the keys that ask the plane, 0 for no key.
char DirectionOfKey(unsigned id)
{
    switch (id) {
    case cmd::kPointKey1: return '1';
    case cmd::kPointKey2: return '2';
    case cmd::kPointKey4: return '4';
    case cmd::kPointKey6: return '6';
    case cmd::kPointKey8: return '8';
    case cmd::kPointKey9: return '9';
    case cmd::kPointKeyEntry: return 'E';
    case cmd::kPointKey3: case cmd::kPointKey5: case cmd::kPointKey7: return 'P';
    default: return 0;
    }
}

// The plane chosen on the pad as a point's direction code.
char DirectionOfPlaneKey(char key)
{
    switch (key) {
    case '2': return 'A';
    case '4': return 'C';
    case '6': return 'B';
    default: return 'D';
    }
}

// The profile keeps the value unscaled: it is multiplied by the unit scale for the dialog and
// divided by it before writing. With a scale of 25.4, a stored 0.0005 is offered as 0.0127 and
// goes back as 0.0005. Leaving the dialog without OK writes nothing.
void EditZone(const char* entry, double fallback, unsigned title)
{
    const double value = GetProfileDouble("PROBE SYSTEM", entry, fallback) * UnitScale();
    CDataEntry dialog;
    dialog.Setup(0.0001, value, 25.0, 5, static_cast<int>(title), static_cast<int>(kEnterNewValue), false);
    if (dialog.DoModal() != IDOK)
        return;
    if (!WriteProfileDouble("PROBE SYSTEM", entry, dialog.m_value / UnitScale(), 10))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
}

} // namespace

// False means that the id is no point key or that no stylus was chosen. A plane question left
// unanswered still returns true, because the key itself was handled.
bool MeasureCommands::OnMeasurePointType(unsigned id)
{
    const char direction = DirectionOfKey(id);
    if (direction == 0)
        return false;
    if (!g_stylusDb.GetCurrentTip() && !AskForStylus(id))
        return false;
    if (direction == 'P') {
        // Both ways out come before Begin, so a cancelled question leaves the command in progress
        // and its hits alone.
        if (CNumberPad::AskPlane(false) == -1)
            return true;
        const char key = g_numberPad.m_result;
        if (key == 0)
            return true;
        // The plane takes the pad key itself and the approach takes its letter: key '4' sets
        // working plane '4' and approach 'C'.
        m_link.Session().Measuring().SetWorkingPlane(key);
        m_link.Session().Measuring().SetApproach(DirectionOfPlaneKey(key));
    } else {
        m_link.Session().Measuring().SetApproach(direction);
    }

    m_link.CloseGenMsgBox();
    // Key 5 asks for the plane like keys 3 and 7 but measures a plain point; only 3 and 7 select a
    // radius point.
    m_link.Session().Begin(id == cmd::kPointKey3 ? cmd::kInnerRadiusPoint
                                                : (id == cmd::kPointKey7 ? cmd::kOuterRadiusPoint : cmd::kMeasurePoint));
    m_link.Session().SetRequiredHits(1);

    const unsigned word = id == cmd::kPointKey3 ? 1616u : (id == cmd::kPointKey7 ? 1617u : 1076u);
    const std::string prompt =
        LoadResString(1031) + " " + ApproachDirText(m_link.Session().Measuring().Approach()) + " " + LoadResString(word);
    // The approach changes to 'E' only after the prompt is built, so the operator still reads the
    // direction of the key that was pressed.
    if (direction != 'P' && direction != 'E' && g_optionFlags.IsBitSet(optionbit::kAutoDirection))
        m_link.Session().Measuring().SetApproach('E');
    m_link.Status().SetStatusText(prompt);
    m_link.OnCompleteFeature();
    return true;
}

// Returns 1 when it took a hit at the current position, which happens for the video cross-hair
// command or a laser tip. Otherwise it flips the probe's disabled flag and returns 0.
int MeasureCommands::TakePointAtPosition()
{
    if (m_link.Session().Command() == kVideoCrossHair || g_stylusDb.GetCurrentTipType() == Stylus_tp::kLaser) {
        const double* position = m_link.CurrentPosition();
        m_link.OnJostrelProbeHit(position[0], position[1], position[2], 0.0, 1, 0.0, 0.0, 0.0, 1.0);
        return 1;
    }
    m_link.SetProbeDisabled(!m_link.ProbeDisabled());
    return 0;
}

void MeasureCommands::OnToggleProbeEnable()
{
    // When no hit was taken, the flag has already been flipped here, so every ProbeDisabled() test
    // below sees the new state.
    if (TakePointAtPosition() == 1)
        return;
    if (m_link.Session().Command() == kSelvaneGauge) {
        // Enabling the probe starts the gauge scan afresh with no required number of hits;
        // disabling it turns the hits gathered since into the feature. Without hits, disabling
        // creates nothing.
        if (!m_link.ProbeDisabled()) {
            m_link.ClearHits();
            m_link.Session().SetRequiredHits(0);
            m_link.SetHitsToGo(0);
        } else if (m_link.Session().HitCount() > 0) {
            CreateScanFeature(kSelvaneGauge);
        }
    } else if (m_link.Session().Command() == cmd::kPerformSurfaceTracing) {
        if (m_link.ProbeDisabled()) {
            // The trace so far becomes a feature; a new trace is set up when no run is active.
            if (m_link.Session().HitCount() > 0) {
                CreateScanFeature(cmd::kPerformSurfaceTracing);
                if (!m_link.Run().Context().IsRunning())
                    OnPerformSurfaceTracing();
            }
        } else {
            // Enabling the probe starts a trace, whose origin is where the machine stands at this
            // moment.
            m_link.SetTracingOrigin(g_machinePosition);
        }
    }
}

void MeasureCommands::OnToggleBeep()
{
    g_globalData.Motion().ToggleBeeper();
}

void MeasureCommands::OnReQualPositionZone()
{
    EditZone("ReQual Pos Zone", 0.0005, kPositionZoneTitle);
}

void MeasureCommands::OnReQualDiameterZone()
{
    EditZone("ReQual Dia Zone", 0.0002, kDiameterZoneTitle);
}

// Refused while a run is active.
bool MeasureCommands::CanReQualify() const
{
    return !m_link.Run().Context().IsRunning();
}

void MeasureCommands::OnRecoverRefSphere()
{
    // The question comes before any change, so declining leaves the active tip, the session and
    // the display untouched.
    if (AfxMessageBox(790, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    // What an earlier measurement left in the session is cleared, so that it cannot shape this
    // one.
    m_link.Session().Measuring().inside = false;
    m_link.Session().Measuring().radius = false;
    m_link.Session().Measuring().ClearPlane();
    m_link.Session().SetRequiredHits(5);
    // IsQualificationCommand lists this command, so its hits are taken without the tip offset. The
    // required hits above and the hits-to-go display below have to show the same number.
    m_link.Session().SetCommand(cmd::kRecoverRefSphere);
    m_link.Status().SetStatusTextId(1035);
    m_link.SetHitsToGo(5);
    // The sum has to start from zero, or directions of earlier hits would be mixed into those of
    // the five to come.
    m_link.ResetDirectionSum();
}
