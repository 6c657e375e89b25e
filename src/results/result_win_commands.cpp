// The results list's commands: the display and feature commands applied to every picked
// feature, the refresh, and the context menu of the last picked feature.
#include "results/result_win.h"

#include "geometry/construct/fit_dialog.h"
#include "controls/data_entry.h"
#include "geometry/fit/scan_plane_fit.h"
#include "model/attribute_ids.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/report_bits.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "machine/motion_service.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "results/result_list_host.h"
#include "results/result_menu.h"
#include "results/program_step_table.h"
#include "results/result_selection.h"
#include "scanning/vp_edit_profile.h"
#include "tolerance/tolerance_items.h"

#include <algorithm>
#include <cstring>

namespace {

// Dividing a pick name by this gives the feature's unique id: 570000 / 10000 = 57.
constexpr std::uint32_t kPickScale = 10000;
// Counts are stored through a cast to std::int16_t, and this is the largest value that fits.
constexpr int kMaxRequiredHits = 32767;
constexpr unsigned kChangeHitsMessage = 773;
constexpr unsigned kNumberOfHitsPrompt = 1136;
constexpr unsigned kNumberOfFeaturesMessage = 1406;
constexpr unsigned kEnterNewValuePrompt = 624;
constexpr unsigned kCommentTitle = 1570;
/// The direction codes of + X, - X, + Y, - Y, + Z, -Z.
constexpr char kPointDirectionCodes[6] = {'6', '4', '9', '1', '8', '2'};

/// The fewest hits a measured feature of the kind can be measured with; 0: not asked.
int MinimumRequiredHits(int kind)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row ? row->changeHitsLeast : 0;
}

/// The fewest features a fitted feature of the kind can be fitted through; 0: not asked.
int MinimumFitFeatures(int kind)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row ? row->fitLeast : 0;
}

/// The point and its last hit take the direction; the ball centre is compensated again
/// along it with the point's own tip, in its own coordinate system.
void ApplyPointDirection(ent_tp& point, char code)
{
    // The order matters: the new code is stored first, then the tip compensation uses it, and the
    // location is worked out last from the compensated point.
    point.m_planeCode = code;
    if (point.m_hitList && !point.m_hitList->IsEmpty())
        if (auto* last = dynamic_cast<hit_tp*>(point.m_hitList->GetTail()))
            last->m_approachCode = code;
    PointGeometry& g = point.m_geometry.point;
    // The start is a copy of position2, which is not written here. Choosing +X and then +Y
    // therefore compensates from the same ball centre each time instead of adding one compensation
    // to another.
    double compensated[3] = {g.position2[0], g.position2[1], g.position2[2]};
    const auto pcs = static_cast<short>(point.m_pcsNumber);
    g_stylusDb.CompensateTipRadius(compensated, pcs, point.m_probeNumber, code, point.m_subtype);
    std::copy(compensated, compensated + 3, g.position);
    MachineToPcs(point.m_location, compensated, pcs, true);
}

void SetStepText(StepGeometry& step, const std::string& text)
{
    // Longer text is cut at kProgramStepTextMax. The terminator goes after the copied characters,
    // so step.text needs room for kProgramStepTextMax + 1 of them.
    const std::size_t length = std::min(text.size(), kProgramStepTextMax);
    std::memcpy(step.text, text.data(), length);
    step.text[length] = '\0';
}

// Creates the attribute array at the first request, so even a read through it leaves the feature
// with an array of its own.
CDataArray& Bag(ent_tp& f)
{
    if (!f.m_attributes)
        f.m_attributes = new CDataArray;
    return *f.m_attributes;
}

} // namespace

// The ON_COMMAND_EX entries for OnResultCommand pass the id straight to the common loop, while the
// ON_COMMAND entries go to handlers that wrap that loop or do something else. Ranges whose two
// ends are the same id are there because ON_COMMAND_RANGE hands the id to the handler and plain
// ON_COMMAND does not.
BEGIN_MESSAGE_MAP(CResultWin, CListBox)
    ON_COMMAND(cmd::kResultInch, OnInch)
    ON_COMMAND(cmd::kResultMetric, OnMetric)
    ON_COMMAND(cmd::kResultCartesian, OnCartesian)
    ON_COMMAND(cmd::kResultPolar, OnPolar)
    ON_COMMAND(cmd::kResultDecimalDegrees, OnDecimalDegrees)
    ON_COMMAND(cmd::kResultDegMinSec, OnDegMinSec)
    ON_COMMAND_EX(cmd::kResultPrecisionFirst, OnResultCommand)
    ON_COMMAND_EX(cmd::kResultPrecision3, OnResultCommand)
    ON_COMMAND_EX(cmd::kResultPrecision4, OnResultCommand)
    ON_COMMAND_EX(cmd::kResultPrecision5, OnResultCommand)
    ON_COMMAND_EX(cmd::kResultPrecisionLast, OnResultCommand)
    ON_COMMAND_EX(cmd::kResultPrecisionDefault, OnResultCommand)
    ON_COMMAND_EX(cmd::kHideFeature, OnResultCommand)
    ON_COMMAND_EX(cmd::kSwitchExtendedLength, OnResultCommand)
    ON_COMMAND_EX(cmd::kUpperBoundaryPlane, OnResultCommand)
    ON_COMMAND_EX(cmd::kLowerBoundaryPlane, OnResultCommand)
    ON_COMMAND_EX(cmd::kProjectionAngles, OnResultCommand)
    ON_COMMAND_EX(cmd::kThetaAngle, OnResultCommand)
    ON_COMMAND_EX(cmd::kChangeRequiredHits, OnResultCommand)
    ON_COMMAND_EX(cmd::kBuildVectors, OnResultCommand)
    ON_COMMAND(cmd::kEditFitFeature, OnEditFitFeature)
    ON_COMMAND_RANGE(cmd::kPointDirectionPlusX, cmd::kPointDirectionMinusZ, OnPointDirection)
    ON_COMMAND_RANGE(cmd::kRecallAs3dPoint, cmd::kRecallAs3dPoint, OnRecallFeature)
    ON_COMMAND_RANGE(cmd::kRecallFeature, cmd::kRecallFeature, OnRecallFeature)
    ON_COMMAND(cmd::kUndeleteFeature, OnToggleDeleted)
    ON_COMMAND(cmd::kEditMotionPoints, OnEditMotionPoints)
    ON_COMMAND_RANGE(cmd::kConeOffset, cmd::kConeDiameter, OnConeCommand)
    ON_COMMAND(cmd::kConfigureFeatureAveraging, OnFeatureAveraging)
    ON_COMMAND(cmd::kInsertComment, OnEditComment)
    ON_COMMAND(cmd::kSwitchArcFullCircle, OnSwitchArcFullCircle)
    ON_COMMAND(cmd::kEditVpProfile, OnEditVpProfile)
    ON_COMMAND(cmd::kRealtimeSpc, OnRealtimeSpc)
    ON_COMMAND_RANGE(cmd::kFeatureProfiler, cmd::kFeatureProfiler, OnOpenProfile)
    ON_COMMAND_RANGE(cmd::kActivateProfiler, cmd::kActivateProfiler, OnOpenProfile)
    ON_COMMAND_RANGE(cmd::kCircularProfile, cmd::kCircularProfile, OnOpenProfile)
    ON_COMMAND(cmd::kDeactivateProfiler, OnCloseProfile)
    ON_COMMAND(cmd::kConvertToFeature, OnConvertToFeature)
    ON_COMMAND_RANGE(cmd::kConvertToCircle, cmd::kConvertToCircle, OnConvertHits)
    ON_COMMAND_RANGE(cmd::kConvertToCone, cmd::kConvertToSphere, OnConvertHits)
    ON_COMMAND(cmd::kSwitchDiaRad, OnSwitchDiaRad)
    ON_COMMAND(cmd::kSwitchPierceAxis, OnSwitchPierceAxis)
    ON_COMMAND(cmd::kTogglePrintException, OnTogglePrintException)
    ON_COMMAND(cmd::kRefreshAll, OnRefreshAll)
    ON_COMMAND(cmd::kConvertToPlane, OnConvertToPlane)
    ON_COMMAND(cmd::kEditTolerance, OnEditTolerance)
    ON_COMMAND(cmd::kEditCircleMeasurementPoints, OnEditCircleMeasurement)
    ON_COMMAND(cmd::kPrintSelectedItems, PrintSelectedItems)
    ON_COMMAND(cmd::kPrintOotOnly, PrintOutOfToleranceReport)
    ON_COMMAND_EX(cmd::kApplyReportOffset, OnForwardCommand)
    ON_COMMAND_EX(cmd::kFeatureLabel, OnForwardCommand)
    ON_COMMAND_EX(cmd::kFeatureTags, OnForwardCommand)
    ON_COMMAND_EX(cmd::kViewDataAttribute, OnForwardCommand)
    ON_COMMAND_EX(cmd::kViewCadStepData, OnForwardCommand)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

bool CResultWin::IsRunInProgress() const
{
    return m_run && m_run->Context().IsRunning();
}

bool CResultWin::IsEditingLocked() const
{
    return IsRunInProgress() || g_optionFlags.IsBitSet(optionbit::kEditLock);
}

void CResultWin::Refresh()
{
    if (!m_host)
        return;
    // The top line is read before the rebuild, because emptying the list sets it to 0 and adding
    // lines scrolls it. If the new list is shorter, SetTopIndex holds the old value within it.
    const int top = GetTopIndex();
    m_window->RebuildResultList(true);
    SetTopIndex(top);
}

void CResultWin::MarkProgramChanged()
{
    if (!m_host)
        return;
    if (MainObject* program = m_document->GetProgram())
        program->m_modified = 1;
}

void CResultWin::ProgramChanged()
{
    MarkProgramChanged();
    Refresh();
}

// Runs one command over the picks: ApplyResultCommand changes each feature and reports whether it
// differs and whether to go on, and the part after the loop marks the program and refreshes once
// for them all. Ids missing from the final switch are refreshed by the handler that called this.
BOOL CResultWin::OnResultCommand(UINT id)
{
    if (IsEditingLocked() && IsResultCommandChanging(id))
        return TRUE; // the menu greys it; a command arriving anyway changes nothing
    SetRedraw(FALSE);
    // Redrawing comes back on however the command ends.
    struct RedrawOnExit {
        // The destructor runs at each return after this point, including the early one, so the
        // list cannot be left with redrawing off. On the normal path that is after the refresh
        // below.
        CResultWin& list;
        ~RedrawOnExit() { list.SetRedraw(TRUE); }
    } redrawOnExit{*this};
    MainObject* program = m_host ? m_document->GetProgram() : nullptr;
    // Without a host there are no picks, so the loop is skipped and the function returns TRUE with
    // nothing changed.
    const std::vector<std::uint32_t> picks = m_host ? m_host->GetPickNames() : std::vector<std::uint32_t>();
    bool refresh = false;
    bool changed = false;
    for (std::uint32_t pick : picks) {
        // The member is moved along with the loop, so after a command it points at the last pick
        // handled, or is null when that pick's feature was not found. Handlers that use
        // m_chosenFeature afterwards depend on this.
        m_chosenFeature = program ? program->FindById(pick / kPickScale) : nullptr;
        if (!m_chosenFeature)
            continue; // a pick whose feature is gone applies to nothing
        bool changedOne = false;
        const bool goOn = ApplyResultCommand(id, *m_chosenFeature, changedOne);
        // The result is gathered before the stop is tested, so a change made to an earlier pick
        // still counts when a later one ends the command.
        changed = changed || changedOne;
        if (!goOn)
            break;
        refresh = true;
    }
    // The units, polar and DMS commands refresh (and write the recovery copy) in their
    // handlers; the rest below.
    if (changed && IsResultCommandKept(id))
        MarkProgramChanged();
    // Both are false when no pick had a feature, or when the first one stopped the command without
    // a change.
    if (!refresh && !changed)
        return TRUE;
    switch (id) {
    case cmd::kResultPrecisionFirst: case cmd::kResultPrecision3: case cmd::kResultPrecision4:
    case cmd::kResultPrecision5: case cmd::kResultPrecisionLast: case cmd::kResultPrecisionDefault:
    case cmd::kSwitchExtendedLength: case cmd::kUpperBoundaryPlane: case cmd::kLowerBoundaryPlane:
    case cmd::kProjectionAngles: case cmd::kThetaAngle: case cmd::kChangeRequiredHits:
        // A cancelled entry leaves changed false, and the list is then not rebuilt.
        if (changed)
            Refresh();
        break;
    case cmd::kHideFeature:
        if (m_host) {
            // Hiding affects the graphic view, so the list lines are not rebuilt.
            m_window->RedrawGraphics();
        }
        break;
    case cmd::kBuildVectors:
        // The picture of a scanned cloud follows its switches: whiskers or hits.
        if (m_host) {
            m_window->RebuildResultList(true);
            m_window->RefreshGraphics();
        }
        break;
    default:
        break;
    }
    return TRUE;
}

// Changes one record and does no refreshing, since the caller does that once after the last pick.
// Returning false stops the remaining picks, but those already handled keep their change.
bool CResultWin::ApplyResultCommand(UINT id, ent_tp& f, bool& changed)
{
    Bitflags& format = f.m_formatFlags;
    // Set in advance because most commands alter the record; the cases that may do nothing set it
    // back to false.
    changed = true;
    switch (id) {
    case cmd::kResultPrecisionFirst: case cmd::kResultPrecision3: case cmd::kResultPrecision4:
    case cmd::kResultPrecision5: case cmd::kResultPrecisionLast:
        // The number of decimals comes from the distance to the first id: kResultPrecisionFirst
        // gives 0 + 2 = 2, and an id two higher gives 4.
        Bag(f).SetPrecision(static_cast<std::int32_t>(id - cmd::kResultPrecisionFirst + 2));
        return true;
    case cmd::kResultPrecisionDefault:
        Bag(f).SetPrecision(0); // 0: the precision of the feature's units
        return true;
    case cmd::kHideFeature:
        // Works as a toggle for each feature separately, so picks with mixed states swap them
        // instead of all becoming hidden.
        Bag(f).SetInt(attr::kHideFromView, Bag(f).GetInt(attr::kHideFromView) == 0 ? 1 : 0);
        return true;
    case cmd::kSetMetric:
        format.SetMetric(true);
        // Besides the feature's own flag, the global display units are switched, so this reaches
        // further than the picked feature.
        g_globalData.Display().SwitchUnits(true);
        return true;
    case cmd::kSetInch:
        format.SetMetric(false);
        g_globalData.Display().SwitchUnits(false);
        return true;
    case cmd::kSetPolar:
    case cmd::kSetCartesian:
        format.SetPolar(id == cmd::kSetPolar);
        // The print selection is cleared even when the feature already had the requested
        // coordinate form.
        f.m_printFlags.ClearSelection();
        return true;
    case cmd::kSetDecimalDegrees:
    case cmd::kSetDegMinSec:
        format.SetDms(id == cmd::kSetDegMinSec);
        return true;
    case cmd::kSwitchExtendedLength:
        // The presence of the attribute is the switch: it is removed if there and added with 0.0
        // if not.
        if (Bag(f).HasId(attr::kExtendedLength))
            Bag(f).RemoveId(attr::kExtendedLength);
        else
            Bag(f).SetScalar(attr::kExtendedLength, 0.0);
        return true;
    case cmd::kSwitchDiaRad: {
        // Stays null for kinds without a size mode, and such a pick is passed over without
        // stopping the others.
        char* code = nullptr;
        switch (f.m_kind) {
        case Kind::Circle: code = &f.m_geometry.circle.sizeMode; break;
        case Kind::Cylinder: code = &f.m_geometry.cylinder.sizeMode; break;
        case Kind::Cone: code = &f.m_geometry.cone.sizeMode; break;
        case Kind::Sphere: code = &f.m_geometry.sphere.sizeMode; break;
        default: break;
        }
        if (code) {
            // The codes swap in pairs, 2 with 4 and 6 with 8, so a second use restores the first
            // value. Other codes are left as they are.
            switch (*code) {
            case '2': *code = '4'; break;
            case '4': *code = '2'; break;
            case '6': *code = '8'; break;
            case '8': *code = '6'; break;
            default: break;
            }
        }
        return true;
    }
    case cmd::kSwitchPierceAxis: {
        char& pierce = f.m_directionCode;
        // Each plane switches between two codes, and a code outside the pair goes to the one
        // tested for second. With plane code '2', '6' becomes '9', while '9' or a stray '8'
        // becomes '6'.
        switch (f.m_planeCode) {
        case '2': case 'A': pierce = pierce == '6' ? '9' : '6'; break;
        case '4': case 'C': pierce = pierce == '8' ? '6' : '8'; break;
        case '6': case 'B': pierce = pierce == '9' ? '8' : '9'; break;
        default: break;
        }
        return true;
    }
    case cmd::kUpperBoundaryPlane:
    case cmd::kLowerBoundaryPlane: {
        const int other = id == cmd::kUpperBoundaryPlane ? cmd::kLowerBoundaryPlane : cmd::kUpperBoundaryPlane;
        // A feature already set to the opposite boundary is not switched over directly; the user
        // has to take that boundary off first.
        if (f.m_subtype == other) {
            changed = false;
            return false; // the other boundary: the command stops here
        }
        // Choosing the same boundary again takes it off, leaving 557 for the upper and 558 for the
        // lower. The plane is fitted again in both directions because the subtype has changed.
        if (f.m_subtype == static_cast<int>(id))
            f.m_subtype = id == cmd::kUpperBoundaryPlane ? 557 : 558;
        else
            f.m_subtype = static_cast<int>(id);
        (void)FitScanPlane(f);
        return true;
    }
    case cmd::kProjectionAngles:
    case cmd::kThetaAngle:
        // The command id itself is stored as the choice, so renumbering these commands would alter
        // the meaning of stored records.
        f.m_constructionChoice = static_cast<std::int32_t>(id);
        return true;
    case cmd::kSwitchArcFullCircle:
        // A value other than 747 becomes 747, and 747 becomes 10054, so the first use on an unset
        // feature gives 747.
        Bag(f).SetInt(attr::kArcOrFullCircle, Bag(f).GetInt(attr::kArcOrFullCircle) == 747 ? 10054 : 747);
        return true;
    case cmd::kChangeRequiredHits: {
        changed = false;
        // An unmeasured feature ends the command for the remaining picks, whereas a kind without a
        // minimum below is only passed over.
        if (!f.IsMeasured())
            return false;
        const int minimum = MinimumRequiredHits(f.m_kind);
        if (minimum == 0)
            return true;
        double value = f.m_hitCount;
        if (AskWholeNumber(minimum, kChangeHitsMessage, kNumberOfHitsPrompt, value)) {
            // Compared before the assignment, so confirming the number already stored does not
            // count as a change.
            changed = f.m_hitCount != static_cast<std::int16_t>(value);
            f.m_hitCount = static_cast<std::int16_t>(value);
        }
        return true;
    }
    case cmd::kBuildVectors:
        changed = false;
        // Vectors are built against the CAD model: without one the command does nothing.
        if (GetCadModel() == nullptr)
            return false;
        // The profile band editor reports whether it altered anything, and only then is the
        // program marked as changed.
        changed = Bag(f).EditProfileBand(format.IsBitSet(formatbit::kMetric));
        return true;
    default:
        return true;
    }
}

// Leaves value untouched on cancel, so a caller may preset it and ignore it after a false result.
bool CResultWin::AskWholeNumber(int minimum, unsigned messageId, unsigned promptId, double& value)
{
    CDataEntry entry(this);
    entry.Setup(minimum, value, kMaxRequiredHits, 0, static_cast<int>(messageId), static_cast<int>(promptId), false);
    if (entry.DoModal() != IDOK)
        return false;
    // The entry is held within the limits here as well: with a minimum of 3, an entered 1 comes
    // back as 3.
    value = std::clamp(entry.m_value, static_cast<double>(minimum), static_cast<double>(kMaxRequiredHits));
    return true;
}

// This and the five handlers after it test the lock themselves because Refresh would otherwise
// still run when OnResultCommand refuses. The refresh belongs here since the set commands have no
// case in the switch at the end of OnResultCommand.
void CResultWin::OnInch()
{
    if (IsEditingLocked())
        return;
    OnResultCommand(cmd::kSetInch);
    Refresh();
}

void CResultWin::OnMetric()
{
    if (IsEditingLocked())
        return;
    OnResultCommand(cmd::kSetMetric);
    Refresh();
}

void CResultWin::OnCartesian()
{
    if (IsEditingLocked())
        return;
    OnResultCommand(cmd::kSetCartesian);
    Refresh();
}

void CResultWin::OnPolar()
{
    if (IsEditingLocked())
        return;
    OnResultCommand(cmd::kSetPolar);
    Refresh();
}

void CResultWin::OnDecimalDegrees()
{
    if (IsEditingLocked())
        return;
    OnResultCommand(cmd::kSetDecimalDegrees);
    Refresh();
}

void CResultWin::OnDegMinSec()
{
    if (IsEditingLocked())
        return;
    OnResultCommand(cmd::kSetDegMinSec);
    Refresh();
}

void CResultWin::OnSwitchDiaRad()
{
    if (IsEditingLocked())
        return;
    // The profile viewer is closed before the record changes, so it does not go on showing values
    // from before the switch.
    if (m_host)
        m_window->CloseProfiler();
    OnResultCommand(cmd::kSwitchDiaRad);
    Refresh();
}

void CResultWin::OnSwitchPierceAxis()
{
    if (IsEditingLocked())
        return;
    if (m_host)
        m_window->CloseProfiler();
    OnResultCommand(cmd::kSwitchPierceAxis);
    Refresh();
}

void CResultWin::OnRefreshAll()
{
    // Not tied to the edit lock, because rebuilding the list and redrawing leave the features as
    // they are.
    Refresh();
    if (m_host)
        m_window->RedrawGraphics();
}

void CResultWin::OnTogglePrintException()
{
    if (IsEditingLocked())
        return;
    if (m_host)
        m_window->CloseProfiler();
    // Acts on the feature of the last menu only, not on each pick, and inverts its text print bit.
    if (m_chosenFeature) {
        m_chosenFeature->m_printFlags.Select(printbit::kText, !m_chosenFeature->m_printFlags.IsBitSet(printbit::kText));
        MarkProgramChanged();
    }
    Refresh();
}

void CResultWin::OnConvertToPlane()
{
    if (IsEditingLocked())
        return;
    ent_tp* f = m_chosenFeature;
    // The conversion rewrites the record in place, so a feature that is not a scanned polyline is
    // turned away before anything is touched.
    if (!f || f->m_kind != Kind::Line || f->m_subtype != subtype::kScannedPolyline)
        return;
    f->m_creationCode = 'M';
    // This subtype is in place only while the plane is fitted and is cleared to 0 straight after,
    // so the subtype and kind have to be set before FitScanPlane is called.
    f->m_subtype = subtype::kConvertToPlane;
    f->m_kind = Kind::Plane;
    (void)FitScanPlane(*f);
    f->m_subtype = 0;
    ProgramChanged();
    if (m_host)
        m_window->RedrawGraphics();
}

void CResultWin::OnSwitchArcFullCircle()
{
    if (IsEditingLocked() || !m_host)
        return;
    m_window->CloseProfiler();
    OnResultCommand(cmd::kSwitchArcFullCircle);
    Refresh();
    // Done last, so the picture is drawn from the switched features.
    m_window->RedrawGraphics();
}

void CResultWin::OnRealtimeSpc()
{
    if (m_host)
        m_window->SendCommand(cmd::kRunVarnoq);
}

void CResultWin::OnOpenProfile(UINT id)
{
    if (m_host && m_chosenFeature)
        m_host->OpenProfile(*m_chosenFeature, id);
}

void CResultWin::OnCloseProfile()
{
    if (m_host)
        m_window->CloseProfiler();
}

void CResultWin::OnEditVpProfile()
{
    if (IsEditingLocked() || !m_host || !m_chosenFeature)
        return;
    m_window->CloseProfiler();
    MainObject* program = m_document->GetProgram();
    const std::vector<std::uint32_t> picks = m_host->GetPickNames();
    constexpr int kProfileSlot = 9; // the 'G' band
    CVPEditProfile dialog(this);
    dialog.m_unitFactor = m_chosenFeature->GetUnitScale();
    dialog.m_plus = m_chosenFeature->GetTolPlus(kProfileSlot);
    dialog.m_minus = m_chosenFeature->GetTolMinus(kProfileSlot);
    dialog.m_selectionCount = static_cast<int>(picks.size());
    // Set only for exactly one pick. The dialog then shows that point's number, actual values and
    // nominals; with more picks it shows "Various", and only the band can be applied.
    ent_tp* only = picks.size() == 1 && program ? program->FindById(picks.front() / kPickScale) : nullptr;
    if (only) {
        m_chosenFeature = only;
        dialog.m_numberText = std::to_string(only->m_featureNumber);
        for (int i = 0; i < 3; ++i) {
            dialog.m_actualText[static_cast<size_t>(i)] =
                only->FormatCharacteristicValue(i, g_globalData.Display().Precision(), false, false, false);
            dialog.m_nominal[static_cast<size_t>(i)] = only->GetTolNominal(i);
        }
    } else {
        dialog.m_numberText = "Various";
    }
    if (dialog.DoModal() == IDOK && program) {
        SetRedraw(FALSE);
        std::uint32_t previous = 0;
        for (std::uint32_t pick : picks) {
            // Repeated picks of one feature that follow each other are handled once. As previous
            // starts at 0, a leading pick with id 0 is skipped too.
            const std::uint32_t id = pick / kPickScale;
            if (id == previous)
                continue;
            previous = id;
            ent_tp* f = program->FindById(id);
            if (!f)
                continue;
            (void)SetTolerance(f, 'G', 0.0, dialog.m_plus, dialog.m_minus, 1);
            // Nominals belong to one point, so they are written only for the single pick. The
            // index i takes the letter X, Y or Z out of the literal, and the limits are stored as
            // 0.
            if (f == only)
                for (int i = 0; i < 3; ++i)
                    (void)SetTolerance(f, "XYZ"[i], dialog.m_nominal[static_cast<size_t>(i)], 0.0, 0.0, 1);
        }
        SetRedraw(TRUE);
        MarkProgramChanged();
    }
    // An empty pick list makes this a plain deselection. It and the two calls after it also run
    // when the dialog was cancelled.
    SelectPickedLines(*this, program, {});
    m_window->RedrawGraphics();
    m_window->RebuildResultList(true);
}

void CResultWin::OnConvertToFeature()
{
    if (IsEditingLocked() || !m_chosenFeature)
        return;
    CFitDialog dialog(this);
    dialog.SetFeatureKind(m_chosenFeature->m_featureNumber);
    if (dialog.DoModal() != IDOK || dialog.GetFeatureKind() == 0)
        return;
    // The dialog's choice is itself a command id. SendMessage returns only after the handler has
    // run, and that handler makes its own checks of the lock and the chosen feature.
    SendMessage(WM_COMMAND, static_cast<WPARAM>(dialog.GetFeatureKind()));
}

void CResultWin::OnConvertHits(UINT id)
{
    if (IsEditingLocked() || !m_host || !m_chosenFeature)
        return;
    // The fit has nothing to work on without hits, so the host is not asked.
    if (!m_chosenFeature->m_hitList || m_chosenFeature->m_hitList->IsEmpty())
        return;
    unsigned measure = 0;
    // Translates the convert command into the measuring command that the host expects. The default
    // case drops an id inside the mapped range that is not one of the five.
    switch (id) {
    case cmd::kConvertToCircle: measure = cmd::kMeasureCircle; break;
    case cmd::kConvertToCone: measure = cmd::kMeasureCone; break;
    case cmd::kConvertToCylinder: measure = cmd::kMeasureCylinder; break;
    case cmd::kConvertToLine: measure = cmd::kMeasureLine; break;
    case cmd::kConvertToSphere: measure = cmd::kMeasureSphere; break;
    default: return;
    }
    m_host->FitFeatureFromHits(*m_chosenFeature, measure);
}

void CResultWin::OnEditTolerance()
{
    if (IsEditingLocked())
        return;
    // The tolerancing area edits the picked feature and refreshes the list.
    if (m_host)
        m_window->SendCommand(cmd::kEditTolerance);
}

void CResultWin::OnEditCircleMeasurement()
{
    if (IsEditingLocked() || !m_host || !m_chosenFeature || m_chosenFeature->m_kind != Kind::Circle)
        return;
    m_window->CloseProfiler();
    // A false result means that the circle was not edited, so the program is not marked and
    // nothing is redrawn.
    if (!m_host->EditCirclePath(*m_chosenFeature))
        return;
    ProgramChanged();
    m_window->RedrawGraphics();
}

void CResultWin::OnEditFitFeature()
{
    if (IsEditingLocked() || !m_chosenFeature)
        return;
    const int minimum = MinimumFitFeatures(m_chosenFeature->m_kind);
    if (minimum == 0)
        return;
    // For a fitted feature the hit count field holds the number of features it is fitted through.
    double value = m_chosenFeature->m_hitCount;
    // Besides a cancel, confirming the stored number ends the command here, so the program is not
    // offered for saving without a difference.
    if (!AskWholeNumber(minimum, kNumberOfFeaturesMessage, kEnterNewValuePrompt, value) ||
        m_chosenFeature->m_hitCount == static_cast<std::int16_t>(value))
        return;
    m_chosenFeature->m_hitCount = static_cast<std::int16_t>(value);
    ProgramChanged();
}

void CResultWin::OnPointDirection(UINT id)
{
    if (IsEditingLocked() || !m_chosenFeature || m_chosenFeature->m_kind != Kind::Point)
        return;
    if (m_host)
        m_window->CloseProfiler();
    // The id is turned into an index without a check, so it has to stay within the mapped range of
    // six. With ids from 5406, 5409 gives index 3, the code '1' for -Y.
    ApplyPointDirection(*m_chosenFeature, kPointDirectionCodes[id - cmd::kPointDirectionPlusX]);
    ProgramChanged();
    if (m_host)
        m_window->RedrawGraphics();
}

void CResultWin::OnRecallFeature(UINT id)
{
    if (IsEditingLocked() || !m_host)
        return;
    m_window->CloseProfiler();
    // Each forwarded recall may change the list, so redrawing is held off until the last pick is
    // done and the window catches up once.
    SetRedraw(FALSE);
    MainObject* program = m_document->GetProgram();
    std::uint32_t previous = 0;
    for (std::uint32_t pick : m_host->GetPickNames()) {
        // Picks carry unique ids, but the forwarded command needs the feature number, hence the
        // lookup for each pick. A pick without a feature is left out.
        const std::uint32_t unique = pick / kPickScale;
        if (unique == previous)
            continue;
        previous = unique;
        if (const ent_tp* f = program ? program->FindById(unique) : nullptr)
            ForwardCommand(id, f->m_featureNumber);
    }
    SetRedraw(TRUE);
    // The selection is dropped before the rebuild, so the recalled features do not stay picked for
    // the next command.
    SetSel(-1, FALSE);
    m_window->RebuildResultList(true);
}

void CResultWin::OnToggleDeleted()
{
    if (IsEditingLocked() || !m_host || m_menuFeatureNumber <= 0)
        return;
    // The editing area rebuilds the list and the pictures and writes the recovery copy;
    // the list only keeps its place.
    const int top = GetTopIndex();
    // Uses the number saved when the menu opened and not the record pointer, as the command may
    // change the program's records.
    ForwardCommand(cmd::kUndeleteFeature, m_menuFeatureNumber);
    if (m_run)
        m_run->ForgetFeature();
    SetTopIndex(top);
}

void CResultWin::OnEditMotionPoints()
{
    if (IsEditingLocked() || !m_host || !m_chosenFeature)
        return;
    ForwardCommand(cmd::kEditMotionPoints, m_chosenFeature->m_featureNumber);
    // Passing no picks clears the selection once the editor has returned.
    SelectPickedLines(*this, m_document->GetProgram(), {});
}

void CResultWin::OnConeCommand(UINT id)
{
    if (IsEditingLocked() || !m_host)
        return;
    ForwardCommand(id, m_menuFeatureNumber);
    // Only the diameter command clears the selection; after the offset command the picks stay.
    if (id == cmd::kConeDiameter)
        SelectPickedLines(*this, m_document->GetProgram(), {});
}

void CResultWin::OnFeatureAveraging()
{
    // The tolerancing area edits the picked feature and refreshes the list on OK.
    if (!IsEditingLocked() && m_host)
        ForwardCommand(cmd::kConfigureFeatureAveraging, m_menuFeatureNumber);
}

void CResultWin::OnEditComment()
{
    if (IsEditingLocked() || !m_host || !m_chosenFeature || m_chosenFeature->m_kind != Kind::ProgramStep)
        return;
    m_window->CloseProfiler();
    StepGeometry& step = m_chosenFeature->m_geometry.step;
    // The editor works on a copy, so a cancel leaves the step's text unchanged. On OK, SetStepText
    // cuts the text to the step's limit.
    std::string text = step.text;
    if (!m_host->EditComment(text, kCommentTitle))
        return;
    SetStepText(step, text);
    ProgramChanged();
}

void CResultWin::PrintSelectedItems()
{
    if (!m_host)
        return;
    m_window->CloseProfiler();
    std::vector<std::uint32_t> ids;
    for (std::uint32_t pick : m_host->GetPickNames()) {
        const std::uint32_t id = pick / kPickScale;
        // Only neighbouring repeats are dropped: ids 5, 5, 7 become 5, 7, but 5, 7, 5 would keep
        // both fives.
        if (ids.empty() || ids.back() != id)
            ids.push_back(id);
    }
    SetPrintSelection(ids);
    // The mode has to be on before the rebuild and stay on until printing returns. If the print
    // command were only posted, the second rebuild would bring back the full list before the
    // report was made.
    m_printSelectedMode = true;
    m_window->RebuildResultList(true);
    m_window->SendCommand(cmd::kFilePrint);
    m_printSelectedMode = false;
    m_window->RebuildResultList(true);
}

void CResultWin::PrintOutOfToleranceReport()
{
    if (!m_host)
        return;
    m_window->CloseProfiler();
    // Emptied first because AddOotFeature only ever adds, and features now within tolerance would
    // otherwise stay in the report.
    ClearOotFeatures();
    g_globalData.Print().SetOutOfTolOnly(true);
    m_window->RebuildResultList(true); // refills the out-of-tolerance set
    m_window->SendCommand(cmd::kFilePrint);
    g_globalData.Print().SetOutOfTolOnly(false);
    m_window->RebuildResultList(true);
}

BOOL CResultWin::OnForwardCommand(UINT id)
{
    if (m_host)
        ForwardCommand(id, m_menuFeatureNumber);
    // TRUE marks the command as handled, so it is not routed any further, even when there was no
    // host to forward it.
    return TRUE;
}

// The feature number can be read through GetContextFeatureNumber only while SendCommand runs. The
// area that carries out the command has to fetch it before returning, since it reads 0 afterwards.
void CResultWin::ForwardCommand(UINT id, std::int32_t featureNumber)
{
    if (!m_host)
        return;
    m_window->CloseProfiler();
    m_menuCommandActive = true;
    m_contextFeatureNumber = featureNumber;
    m_window->SendCommand(id);
    m_menuCommandActive = false;
    m_contextFeatureNumber = 0;
}

void CResultWin::OnMouseMove(UINT flags, CPoint point)
{
    // The narrow list widens again at the first move over it.
    if (g_optionFlags.IsBitSet(optionbit::kQuickZooms) && g_optionFlags.IsBitSet(optionbit::kNarrowResults)) {
        // The option is switched off before the layout, so later mouse moves do not arrange the
        // windows again. In full screen only the option changes.
        g_globalData.Options().SetNarrowResults(false);
        if (!g_globalData.Display().FullScreen() && m_host) {
            m_window->ArrangeChildWindows();
            m_window->RedrawGraphics();
        }
    }
    CListBox::OnMouseMove(flags, point);
}

// Runs before the list box sees the message. Right and double clicks are acted on here, and
// returning TRUE keeps the right click that opened a menu away from the list box, so it cannot
// disturb the selection.
BOOL CResultWin::PreTranslateMessage(MSG* msg)
{
    if (IsRunInProgress())
        return FALSE;
    const std::vector<std::uint32_t> picks = m_host ? m_host->GetPickNames() : std::vector<std::uint32_t>();
    if (msg->message == WM_LBUTTONDBLCLK) {
        if (picks.empty() && m_host)
            m_window->SendCommand(cmd::kReportHeader);
        return CListBox::PreTranslateMessage(msg);
    }
    if (msg->message != WM_RBUTTONDOWN)
        return CListBox::PreTranslateMessage(msg);
    if (picks.empty()) {
        if (m_host)
            m_window->SendCommand(cmd::kViewFeatureSelection);
        return CListBox::PreTranslateMessage(msg);
    }
    // Picks come only from a host, and the document is set together with it, so a non-empty pick
    // list means that m_document was given as well.
    MainObject* program = m_document->GetProgram();
    m_chosenFeature = program ? program->FindById(picks.back() / kPickScale) : nullptr;
    if (!m_chosenFeature)
        return CListBox::PreTranslateMessage(msg);
    // Each half of lParam is a signed 16-bit coordinate: 0xFFFF has to become -1, not 65535.
    const CPoint point(static_cast<int>(static_cast<short>(msg->lParam & 0xFFFF)),
                       static_cast<int>(static_cast<short>((msg->lParam >> 16) & 0xFFFF)));
    ShowContextMenu(point);
    return TRUE;
}

// Expects m_chosenFeature and m_host to be set, which PreTranslateMessage has checked. The feature
// and the number of picks decide the flags, and the flags decide between an attribute view, the
// profiler menu, the feature menu or nothing.
void CResultWin::ShowContextMenu(CPoint point)
{
    ent_tp& f = *m_chosenFeature;
    const int picks = static_cast<int>(m_host->GetPickNames().size());
    const bool dcc = m_motion && m_motion->IsDccMachine();
    const ResultMenuFlags flags = ComputeResultMenuFlags(f, picks, dcc);
    // Stored before a menu can open, because the handlers that forward a command read the number
    // from here.
    m_menuFeatureNumber = f.m_featureNumber;
    if (flags.closesProfiler)
        m_window->CloseProfiler();
    // The click arrives in client coordinates, while TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    // The CAD records open their attribute views at once, without a menu.
    if (flags.viewDataAttribute || flags.cadStepView) {
        (void)OnForwardCommand(flags.viewDataAttribute ? cmd::kViewDataAttribute : cmd::kViewCadStepData);
        return;
    }
    CMenu menu;
    if (flags.profilerMenu) {
        if (!menu.LoadMenu(kResultProfilerMenu))
            return;
        CMenu* popup = menu.GetSubMenu(0);
        if (!popup)
            return;
        // This window is the menu's owner, so the chosen item comes back as a command through the
        // message map above.
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
        return;
    }
    if (!flags.characteristics || !menu.LoadMenu(kResultFeatureMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    const bool motionPoints = dcc || g_optionFlags.IsBitSet(optionbit::kIpGeneration);
    BuildResultFeatureMenu(*popup, f, flags, dcc, motionPoints, GetCadModel() != nullptr);
    // Greying comes after the menu is built, so it covers the entries added for this feature too.
    // The handlers test the lock again, since a command can arrive without the menu.
    if (IsEditingLocked())
        GreyChangingResultCommands(*popup);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}
