// The measure commands: one entry for every measured kind sets the current command and the
// hits it needs, asks the operator what is still open, and hands over to completion; the
// completion of points and digitized point clouds; the settings a run's feature keeps.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "machine/probing/stylus_prompt.h"

#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/run_settings_copy.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "machine/compute/compute_hooks.h"
#include "controls/data_entry.h"
#include "controls/number_pad.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/services/run_progress.h"

#include <algorithm>
#include <limits>

namespace {

// The first three are text ids shown on the status line; kEnterNewValue is passed to the number
// entry dialog.
constexpr unsigned kSelectDirection = 1245;
constexpr unsigned kSelectSizeMode = 1246;
constexpr unsigned kSurfaceDigitizing = 1388;
constexpr unsigned kEnterNewValue = 624;

// A point from the session's hits in the current PCS, with the global format word.
PointFields PointAt(IMeasuringSession& hits, const double surface[3], const double pcsPoint[3],
                    const double compensated[3], const double approach[3], char code, char creationCode,
                    std::int32_t command)
{
    PointFields fields;
    // Three forms of one point travel together: the raw hit position in second, the
    // tip-compensated position in first, and that compensated position in PCS coordinates in
    // location.
    fields.second = surface;
    fields.location = pcsPoint;
    fields.first = compensated;
    fields.direction = approach;
    fields.pcs = Pcs().Current();
    fields.axisCode = code;
    fields.planeCode = code;
    fields.creationCode = creationCode;
    fields.format = g_formatFlags;
    // The session is passed by address, so it must stay alive while the fields are in use.
    fields.hits = &hits;
    fields.subtype = command;
    return fields;
}

// Both ends count as inside.
bool InRange(unsigned value, unsigned low, unsigned high)
{
    return value >= low && value <= high;
}

// kind may be null; then only the last id of the ball, cylinder and tip qualification groups
// counts as a multi-hit command.
bool IsMultiPoint(unsigned id, const FeatureKindInfo* kind)
{
    if (kind && kind->multiCommand == id)
        return true;
    return id == cmd::kQualifyBallLast || id == cmd::kQualifyCylinderLast || id == cmd::kQualifyTipLast;
}

int HitsNeeded(const FeatureKindInfo& kind)
{
    // A kind without a profile key has a fixed number of hits; otherwise the profile value wins
    // and defaultHits is used when the entry is missing.
    return kind.hitsKey ? GetProfileInt("SYSTEM SETTINGS", kind.hitsKey, kind.defaultHits) : kind.defaultHits;
}

// What the operator answers before the first hit.
enum class SetupPad { kNone, kPointType, kDirection, kSizeMode };

SetupPad SetupPadOf(unsigned id, const FeatureKindInfo* kind)
{
    // The ids listed here are decided before the kind is looked at, so they override its
    // measureLabel.
    switch (id) {
    case cmd::kMeasurePoint: case cmd::kInnerRadiusPoint: case cmd::kOuterRadiusPoint: case cmd::kQuickPcsPoint1:
    case cmd::kQuickPcsPoint3:
        return SetupPad::kPointType;
    case cmd::kRackSetupPlane: case cmd::kRackSetupLine: case cmd::kQuickPcsFirst:
        return SetupPad::kDirection;
    case cmd::kAutoCircleEditor:
        return SetupPad::kSizeMode;
    default:
        break;
    }
    if (!kind)
        return SetupPad::kNone;
    switch (kind->measureLabel) {
    case KindLabel::kApproach: return SetupPad::kDirection;
    case KindLabel::kSizeMode: return SetupPad::kSizeMode;
    case KindLabel::kNone: break;
    }
    return SetupPad::kNone;
}

// The circle-size mode from a key of the plane pad; other keys leave it.
void SetSizeModeFromPad(MeasuringContext& measuring, char key)
{
    switch (key) {
    // 'E' is the answer OnMeasureFeature gives itself under automatic direction, so an unprompted
    // command gets size mode '2'.
    case '2': case 'E': SetCircleSizeMode(measuring, '2'); break;
    case '4': SetCircleSizeMode(measuring, '4'); break;
    case '6': SetCircleSizeMode(measuring, '6'); break;
    case '8': SetCircleSizeMode(measuring, '8'); break;
    default: break;
    }
}

// The point-type command of a direction key.
unsigned PointTypeCommand(char key)
{
    // The ids cannot be computed from the digit: '1' gives 40009 but '2' gives 40011, as 40010 is
    // left out. The result 0 means no point type, which the caller treats as cancelled.
    switch (key) {
    case '1': return 40009;
    case '2': return 40011;
    case '3': return 40012;
    case '4': return 40013;
    case '5': return 40014;
    case '6': return 40015;
    case '7': return 40016;
    case '8': return 40017;
    case '9': return 40018;
    case 'E': return 280;
    default: return 0;
    }
}

} // namespace

MeasureCommands::MeasureCommands(MachineLink& link) : m_link(link), m_host(link.Host())
{
    m_link.AttachMeasure(*this);
}

MeasureCommands::~MeasureCommands()
{
    // Pairs with the attach in the constructor. The link is held only by reference, so it must
    // still exist at this point.
    m_link.DetachMeasure(*this);
}

// Compares ids only; no tip, run or lock state is looked at. OnMeasureFeature uses the catch-all
// class to let qualification commands start without an active tip.
bool MeasureCommands::CanStartCommand(unsigned id, char commandClass)
{
    switch (commandClass) {
    case kAnyQualification:
        return id == cmd::kQualifyVideoCrossHair || id == cmd::kFinishReQualify || id == cmd::kQualifyOther || id == cmd::kQualifyClassG ||
               id == cmd::kDigitizeRefSphere || id == cmd::kCaptureAlongNormal || id == cmd::kRecoverRefSphere ||
               InRange(id, cmd::kQualifyBallFirst, cmd::kQualifyTipLast);
    case 'B':
        return id == cmd::kDigitizeRefSphere || InRange(id, cmd::kQualifyBallFirst, cmd::kQualifyBallLast);
    case 'C':
        return id == cmd::kQualifyVideoCrossHair ||
               InRange(id, cmd::kQualifyCylinderFirst, cmd::kQualifyCylinderLast);
    case 'T':
        return InRange(id, cmd::kQualifyTipFirst, cmd::kQualifyTipLast);
    case 'V':
        return id == cmd::kQualifyVideoCrossHair;
    case 'G':
        return id == cmd::kQualifyClassG;
    default:
        return false;
    }
}

// This only answers whether a command is enabled. OnMeasureFeature does not call it, and can
// therefore be entered during a run, a case it handles separately.
bool MeasureCommands::CanRunProbeCommand(unsigned id) const
{
    if (g_optionFlags.IsBitSet(optionbit::kEditLock) || m_link.Run().Context().IsRunning())
        return false;
    return !(g_stylusDb.GetCurrentTipType() == Stylus_tp::kSp600 && id != cmd::kPointKey5);
}

bool MeasureCommands::PromptNumberOfHits(std::int16_t minimum)
{
    CDataEntry entry;
    entry.Setup(minimum, minimum, 32767, 0, 0, kEnterNewValue, false);
    entry.m_messageText = "Number of Hits";
    entry.m_messageTextSet = true;
    if (entry.DoModal() != IDOK) {
        // The caller has already begun the command, so a cancelled dialog must end it here; the
        // caller then just returns.
        m_link.AbortCommand();
        return false;
    }
    // Holds the count between minimum and 32767 whatever the dialog returns: with minimum 5, a 3
    // becomes 5.
    m_link.Session().SetRequiredHits(std::clamp(entry.m_result, static_cast<int>(minimum), 32767));
    return true;
}

bool MeasureCommands::OnMeasureFeature(unsigned id)
{
    // Separates an operator's key press from a step of a run. The one-more-hit key, the clearing
    // of the plane and the questions to the operator apply only when idle.
    const bool idle = !m_link.Run().Context().IsRunning();
    if (idle) {
        // Pressing the key of the kind being measured asks for one more hit; a scanning
        // tip starts anew instead.
        if ((id == cmd::kLineScanning || InRange(id, cmd::kMeasureLine, cmd::kMeasureConeMulti)) &&
            static_cast<int>(id) == m_link.Session().Command() &&
            g_stylusDb.GetCurrentTipType() < 6) {
            // With 3 hits required and 2 taken, the key makes it 4 required and 2 to go. Returning
            // before BeginCommand keeps the current measurement going.
            m_link.Session().SetRequiredHits(m_link.Session().RequiredHits() + 1);
            m_link.SetHitsToGo(m_link.Session().RequiredHits() - m_link.Session().HitCount());
            return TRUE;
        }
    }
    // Qualification commands skip the tip check; the others need an active tip and ask for a
    // stylus when there is none.
    if (!CanStartCommand(id, kAnyQualification)) {
        if (!g_stylusDb.GetCurrentTip() && !AskForStylus(id))
            return TRUE;
        m_link.CloseGenMsgBox();
        // Tests the tip itself once more, so a positive answer from the prompt alone does not
        // start a measurement.
        if (!g_stylusDb.GetCurrentTip())
            return TRUE;
    }

    // From here on the command is current, so a refusal further down has to end it: the hit prompt
    // through AbortCommand, the pads by setting command 0.
    m_link.BeginCommand(static_cast<std::int32_t>(id));

    // The lowest number the operator may type for a multi-hit command; it stays 1 unless the kind
    // or the ball qualification raises it.
    std::int16_t minimum = 1;
    auto takeHits = [&](const FeatureKindInfo& kind) {
        // Required hits and the prompt's lower limit come from the same entry. During a run the
        // working plane is left as it is.
        m_link.Session().SetRequiredHits(HitsNeeded(kind));
        minimum = static_cast<std::int16_t>(kind.leastHits);
        if (idle && kind.choosesPlane)
            m_link.Session().Measuring().ClearPlane();
    };
    const FeatureKindInfo* kind = FindKindOfCommand(id);
    if (kind) {
        m_circleCadPick = 0;  // no CAD pick without a graphic window
        takeHits(*kind);
    } else {
        // kind stays null on this path, even where takeHits borrows the Point or Plane entry.
        // IsMultiPoint and SetupPadOf below therefore judge these commands by id alone.
        switch (id) {
        case cmd::kInnerRadiusPoint: case cmd::kOuterRadiusPoint: case cmd::kQuickPcsPoint1: case cmd::kQuickPcsPoint2:
        case cmd::kQuickPcsPoint3:
            // The lookup result is dereferenced directly, so the kind table must have a Point
            // entry; the same holds for Plane below.
            takeHits(*FindFeatureKind(Kind::Point));
            break;
        case cmd::kQualifyVideoCrossHair: case cmd::kQuickPcsFirst:
        case cmd::kQualifyCylinderFirst: case cmd::kQualifyCylinderFirst + 1: case cmd::kQualifyCylinderFirst + 2:
        case cmd::kQualifyCylinderLast:
        case cmd::kQualifyTipFirst: case cmd::kQualifyTipFirst + 1: case cmd::kQualifyTipFirst + 2:
        case cmd::kQualifyTipLast:
            takeHits(*FindFeatureKind(Kind::Plane));
            break;
        case cmd::kQualifyBallFirst: case cmd::kQualifyBallFirst + 1: case cmd::kQualifyBallFirst + 2:
        case cmd::kQualifyBallLast:
            // The profile sets the count for the ball commands, with 5 as the fallback. For the
            // last of them, the operator's typed number replaces it outside a run.
            m_link.Session().SetRequiredHits(GetProfileInt("SYSTEM SETTINGS", "Min. Qualify Hits", 5));
            minimum = 5;
            break;
        case cmd::kDigitizeRefSphere: m_link.Session().SetRequiredHits(0); break;
        case cmd::kTwoHitStep: m_link.Session().SetRequiredHits(2); break;
        case cmd::kRackSetupPlane: m_link.Session().SetRequiredHits(4); break;
        case cmd::kRackSetupLine: m_link.Session().SetRequiredHits(2); break;
        case cmd::kRackSetupBayPoint: case cmd::kRackSetupFramePoint: m_link.Session().SetRequiredHits(1); break;
        case cmd::kAutoCircleEditor: case cmd::kAutoThread: m_link.Session().SetRequiredHits(3); break;
        case cmd::kAutoLine: m_link.Session().SetRequiredHits(2); break;
        default: break;
        }
    }

    if (IsMultiPoint(id, kind)) {
        if (idle) {
            if (!PromptNumberOfHits(minimum))
                return TRUE;
        } else if (m_link.Run().Context().Feature()) {
            // A run does not ask: it repeats the count kept with the program feature, so one
            // stored with 8 hits requires 8 again. Without a current feature the count set above
            // stands.
            m_link.Session().SetRequiredHits(m_link.Run().Context().Feature()->m_hitCount);
        }
    }

    bool cancelled = false;
    if (idle) {
        // With automatic direction no pad is opened and each question is answered with 'E'.
        const bool automatic = g_optionFlags.IsBitSet(optionbit::kAutoDirection);
        switch (SetupPadOf(id, kind)) {
        case SetupPad::kPointType: {
            m_link.Status().SetStatusTextId(kSelectDirection);
            char key = 'E';
            if (!automatic) {
                if (CNumberPad::AskDirection(id, true) == -1)
                    key = 0;
                else
                    key = g_numberPad.m_result;
            }
            // 'E' leads to command 280. A dismissed pad leaves key 0, which has no point type, so
            // it ends as cancelled just like an unknown key.
            const unsigned pointType = PointTypeCommand(key);
            if (pointType == 0)
                cancelled = true;
            else
                OnMeasurePointType(pointType);
            // Makes the quick PCS id current again after the point-type step, so that completion
            // at the end runs under that id.
            if (id == cmd::kQuickPcsPoint1 || id == cmd::kQuickPcsPoint3)
                m_link.Session().SetCommand(id);
            break;
        }
        case SetupPad::kDirection:
            m_link.Status().SetStatusTextId(kSelectDirection);
            if (automatic) {
                m_link.Session().Measuring().SetApproach('E');
                m_link.Session().Measuring().ClearPlane();
            } else if (CNumberPad::AskDirection(id, false) == -1) {
                cancelled = true;
            } else {
                // Approach and plane change only once the pad is answered; a dismissed pad leaves
                // both untouched.
                m_link.Session().Measuring().SetApproach(g_numberPad.m_result);
                m_link.Session().Measuring().ClearPlane();
            }
            break;
        case SetupPad::kSizeMode:
            m_link.Status().SetStatusTextId(kSelectSizeMode);
            if (automatic) {
                SetSizeModeFromPad(m_link.Session().Measuring(), 'E');
                m_link.Session().Measuring().ClearPlane();
            } else if (CNumberPad::AskSizeMode() == -1) {
                cancelled = true;
            } else {
                SetSizeModeFromPad(m_link.Session().Measuring(), g_numberPad.m_result);
                m_link.Session().Measuring().ClearPlane();
            }
            break;
        case SetupPad::kNone:
            // There is nothing to ask, yet two commands still need presets: surface points get
            // plane '5' and a status text, the thread is set to inside and not radius.
            if (id == cmd::kDigitizedSurfacePoints) {
                m_link.Status().SetStatusTextId(kSurfaceDigitizing);
                m_link.Session().Measuring().SetWorkingPlane('5');
            } else if (id == cmd::kAutoThread) {
                m_link.Session().Measuring().inside = true;
                m_link.Session().Measuring().radius = false;
            }
            break;
        }
    }

    if (cancelled) {
        // Command 0 means nothing is waiting for hits, which is also what Esc checks. The question
        // shown on the status line is cleared with it.
        m_link.Session().SetCommand(0);
        m_link.Status().SetStatusText("");
        return TRUE;
    }
    // Completion is called as soon as the set-up is done, in a run as well as outside one,
    // possibly before there are hits. The two completion methods below return at once when the hit
    // list is empty.
    m_link.OnCompleteFeature();
    return TRUE;
}

ent_tp* MeasureCommands::CompletePointFeature(char mode)
{
    IMeasuringSession& session = m_link.Session();
    if (session.Hits().empty())
        return nullptr;
    // The stored hit takes the active tip and, for a vector point, the 3-D approach code.
    hit_tp hit = session.Hits().back();
    const int tip = g_stylusDb.GetCurrentTipNumber();
    // hit is a copy, so the tag and the approach code set here reach the session only through
    // MarkLastHit below.
    hit.m_tag = static_cast<std::int16_t>(tip);

    double surface[3];
    // surface keeps the raw position, while compensated starts from the same values and is then
    // corrected for the tip.
    VecCopy(surface, hit.m_position, 3);
    double compensated[3];
    VecCopy(compensated, hit.m_position, 3);
    if (mode == 'E') {
        hit.m_approachCode = '5';
        // Shifts the position by the tip radius against the approach vector: z 10 with radius 2
        // and vector (0, 0, 1) becomes z 8.
        VecLinComb(compensated, 1.0, hit.m_position, -g_stylusDb.GetCurrentTipRadius(), m_link.ApproachVector(), 3);
    } else {
        // A measured point has no free vector here, so the compensation works from the approach
        // code together with the tip and the current PCS.
        g_stylusDb.CompensateTipRadius(compensated, Pcs().Current(), tip, hit.m_approachCode, m_link.Session().Command());
    }
    double pcsPoint[3];
    // Uses the compensated point, so this has to follow the tip correction.
    MachineToPcs(pcsPoint, compensated, Pcs().Current(), true);
    const char code = hit.m_approachCode;
    // Must come before the record is created, because PointAt hands over the session with its
    // hits.
    session.MarkLastHit(hit.m_tag, code);

    ent_tp* record = nullptr;
    // 'M' derives its direction from the approach code and offers the record to the tolerance
    // hook. Any other mode is stored as a vector point with the link's approach vector and skips
    // that hook.
    if (mode == 'M') {
        switch (code) {
        case '1': case '2': case '4': case '6': case '8': case '9':
            // A single-axis point is toleranced both ways.
            g_globalData.Format().SetToleranceFormat(formatbit::kBilateral);
            break;
        default:
            break;
        }
        // The format changes come before PointAt, which reads the global format word.
        g_globalData.Format().SetFromHits(true);
        double approach[3];
        StylusDb::GetApproachVector(approach, code);
        record = m_link.Document().GetStore().CreatePointFeature(PointAt(session, surface, pcsPoint, compensated, approach, code, 'M', m_link.Session().Command()));
        // The hook's return value replaces record, so the edited record is the one that gets
        // stored.
        if (record && m_host.GetComputations().Hooks())
            record = m_host.GetComputations().Hooks()->EditFeatureTolerance(record);
        record = m_link.Document().GetStore().AddFeature(record);
    } else {
        g_globalData.Format().SetFromHits(true);
        double approach[3];
        // The link's vector is in machine coordinates and is turned into the PCS, to match the
        // location.
        MachineToPcsVector(approach, m_link.ApproachVector(), Pcs().Current());
        record = m_link.Document().GetStore().CreatePointFeature(PointAt(session, surface, pcsPoint, compensated, approach, '5', 'E', m_link.Session().Command()));
        record = m_link.Document().GetStore().AddFeature(record);
    }
    // Run settings are copied before FeatureStored is called, so the hook sees the record with
    // them in place.
    if (record) {
        if (m_link.Run().Context().IsRunning())
            CopyRunFeatureSettings(m_link.Run().Context(), record);
        if (m_host.GetComputations().Hooks())
            m_host.GetComputations().Hooks()->FeatureStored(record);
    }
    // Refreshes even when no record came out.
    if (m_host.GetComputations().Hooks())
        m_host.GetComputations().Hooks()->Refresh();
    return record;
}

void MeasureCommands::CompleteDigitizedPoints()
{
    if (m_link.Session().Hits().empty())
        return;
    g_globalData.Format().SetFromHits(true);
    // A cloud has no single position or direction, so both fields get zeros.
    const double zero[3] = {0.0, 0.0, 0.0};
    DigitizedPointsFields fields;
    fields.location = zero;
    fields.vector = zero;
    fields.axisCode = 'S';
    fields.creationCode = 'M';
    fields.format = g_formatFlags;
    fields.hits = &m_link.Session();
    fields.planeCode = '5';
    ent_tp* record = m_link.Document().GetStore().CreateDigitizedPointsFeature(fields);
    if (!record)
        return;
    // A box needs at least two hits; a record with a single hit gets no box attributes.
    if (record->m_hitList && record->m_hitList->GetCount() > 1) {
        double low[3], high[3];
        for (int i = 0; i < 3; ++i) {
            // Starting from the opposite extremes lets the first hit set both limits. lowest() is
            // needed because min() is the smallest positive double and would give a wrong maximum
            // for negative coordinates.
            low[i] = std::numeric_limits<double>::max();
            high[i] = std::numeric_limits<double>::lowest();
        }
        for (POSITION pos = record->m_hitList->GetHeadPosition(); pos;) {
            const auto* hit = static_cast<const hit_tp*>(record->m_hitList->GetNext(pos));
            for (int i = 0; i < 3; ++i) {
                // Each axis is handled by itself: hits at x 2 and x -3 give low -3 and high 2. The
                // positions are the stored ones, without tip compensation.
                low[i] = std::min(low[i], hit->m_position[i]);
                high[i] = std::max(high[i], hit->m_position[i]);
            }
        }
        // An array is made only when the record has none, so attributes already there are kept.
        if (!record->m_attributes)
            record->m_attributes = new CDataArray;
        // Id 5644 takes the high corner and 5643 the low one; code that reads the box must use the
        // same pairing.
        record->m_attributes->SetTripleById(5644, high[0], high[1], high[2]);
        record->m_attributes->SetTripleById(5643, low[0], low[1], low[2]);
    }
    // Needs no check for a run, since the call does nothing outside one. Here the settings go in
    // before the record is added to the store.
    CopyRunFeatureSettings(m_link.Run().Context(), record);
    // Go on with the pointer AddFeature returns; when it is null the hook is skipped but the
    // refresh still happens.
    record = m_link.Document().GetStore().AddFeature(record);
    if (record && m_host.GetComputations().Hooks())
        m_host.GetComputations().Hooks()->FeatureStored(record);
    if (m_host.GetComputations().Hooks())
        m_host.GetComputations().Hooks()->Refresh();
}

void MeasureCommands::CopyRunFeatureSettings(const RunContext& run, ent_tp* record)
{
    // The last test keeps the program feature from being copied onto itself.
    if (!run.IsRunning() || !run.Feature() || !record || record == run.Feature())
        return;
    // The destination comes first, the run's feature is the source.
    CopyRunSettings(*record, *run.Feature());
}
