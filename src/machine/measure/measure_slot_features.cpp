// Features measured from a few hits in one go: the crossing of two probed lines, a slot or
// web from two opposite walls, and an oval slot from two circles of three hits each.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"

#include "geometry/fit/hit_list_fits.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "machine/compute/compute_hooks.h"
#include "controls/number_pad.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"

#include <cmath>

namespace {

constexpr std::int16_t kSlotKind = 4096;
constexpr int kFourPointIntersect = cmd::kFourPointIntersect;
constexpr int kSlotWeb = cmd::kSlotWeb;
constexpr int kOvalSlot = cmd::kOvalSlot;

// The direction of the wall facing the first; 0 when the first is not on one axis.
char FacingDirection(char first)
{
    // Facing codes pair up around the middle of the keypad, so each pair adds up to ten: '4' gives
    // '6', '1' gives '9' and '8' gives '2'. A code such as '5' falls to the default, and OnSlotWeb
    // takes that 0 as its sign to end the command.
    switch (first) {
    case '1': return '9';
    case '9': return '1';
    case '2': return '8';
    case '8': return '2';
    case '4': return '6';
    case '6': return '4';
    default: return 0;
    }
}

// A new kind-4096 feature with the fields every measured feature takes.
ent_tp* NewSlotFeature(MachineLink& link, char creationCode)
{
    g_globalData.Format().SetFromHits(true);
    auto* record = new ent_tp;
    record->m_kind = kSlotKind;
    record->m_creationCode = creationCode;
    record->m_formatFlags = g_formatFlags;
    record->m_linked = g_linkedInsert ? 1 : 0;
    record->m_pcsNumber = Pcs().Current();
    // The plane is copied as the session holds it now, so every caller settles the working plane
    // before asking for the record. A plane set later would not reach this feature.
    record->m_planeCode = link.Session().Measuring().Plane();
    TakeHits(record, &link.Session());
    // TakeHits runs first because the count comes from the record's own list; a record left
    // without a list counts 0. The caller owns the record until StoreSlotFeature takes it, and
    // deletes it when its computation refuses.
    record->m_hitCount = static_cast<std::int16_t>(record->m_hitList ? record->m_hitList->GetCount() : 0);
    return record;
}

// Numbers the feature, gives it the taught path (or the run feature's), stores it and
// tells the results and the recovery copy.
void StoreSlotFeature(MachineLink& link, ent_tp* record)
{
    // Outside a run the path comes from the store's taught path. During a run it comes from the
    // run's feature, and a run feature without a path leaves the record's path as it was.
    const RunContext& run = link.Run().Context();
    if (!run.IsRunning()) {
        link.Document().GetStore().GiveTaughtPathTo(*record);
    } else if (run.Feature() && run.Feature()->m_motionPath) {
        // The array is copied by value into a new object, so the two features do not share one
        // path pointer.
        record->m_motionPath = new CPmacArray;
        *record->m_motionPath = *run.Feature()->m_motionPath;
    }
    link.Document().GetStore().AssignFeatureId(*record, run);
    record->m_featureNumber = link.Document().GetStore().TakeNextFeatureNumber();
    // The hook returns the record to carry on with, and everything below uses that pointer.
    // Callers must not touch the pointer they passed in once this function returns.
    if (link.Host().GetComputations().Hooks())
        record = link.Host().GetComputations().Hooks()->EditFeatureTolerance(record);
    link.Document().GetStore().AddFeature(record);
    MeasureCommands::CopyRunFeatureSettings(run, record);
    // The hooks are told last, when the record is already in the store and has its id, number and
    // run settings.
    if (link.Host().GetComputations().Hooks()) {
        link.Host().GetComputations().Hooks()->FeatureStored(record);
        link.Host().GetComputations().Hooks()->Refresh();
    }
}

void RestartFourPointIntersect(MachineLink& link)
{
    // This restart does not drop old hits; the completion clears them before calling it. The
    // prompt counts from HitCount() + 1, so with no hits held it reads 1 of 4, and with hits left
    // over it would start further on.
    link.Session().SetCommand(kFourPointIntersect);
    link.Session().SetRequiredHits(4);
    link.SetHitsToGo(4);
    link.Status().SetStatusText(Format(LoadResString(435).c_str(), ApproachDirText(link.Session().Measuring().Approach()).c_str(),
                               link.Session().HitCount() + 1, static_cast<int>(link.Session().RequiredHits())));
}

void RestartSlotWeb(MachineLink& link)
{
    // Unlike the four-point restart, this one clears the hits itself, so anything that still needs
    // them must be read before the call.
    link.ClearHits();
    link.Session().SetRequiredHits(2);
    link.Session().SetCommand(kSlotWeb);
    link.Status().SetStatusText(Format(LoadResString(437).c_str(), ApproachDirText(link.Session().Measuring().Approach()).c_str()));
    link.SetHitsToGo(2);
    link.ResetDirectionSum();
}

void RestartOvalSlot(MachineLink& link)
{
    g_hitDirectionMask.m_mask = 0;
    link.Session().SetRequiredHits(6);
    link.Session().SetCommand(kOvalSlot);
    // Six hits are two circles of three, so the prompt starts at the first hit of the first
    // radius.
    link.Status().SetStatusText(Format(LoadResString(442).c_str(), "Rad 1 (1/3)"));
    link.SetHitsToGo(6);
    link.ResetDirectionSum();
}

// Hits first..last (0-based, both included) of those there are.
std::span<const hit_tp> HitRange(std::span<const hit_tp> hits, std::size_t first, std::size_t last)
{
    // The test must come before the subtraction, which is unsigned: with 2 hits and first = 3 it
    // would wrap to a huge length. A short list gives a short range: with 4 hits, 3..5 becomes
    // min(6, 4) - 3 = 1 hit.
    if (first >= hits.size())
        return {};
    return hits.subspan(first, std::min(last + 1, hits.size()) - first);
}

} // namespace

void MeasureCommands::OnFourPointIntersect()
{
    m_link.Session().SetRequiredHits(4);
    m_link.ResetDirectionSum();
    m_link.ClearHits();
    m_link.Status().SetStatusTextId(1245);
    // Both pads leave their answer in g_numberPad.m_result, so the first is stored before the
    // second is asked. The second pad opens even after the first was cancelled, and one cancelled
    // pad is enough to end the command.
    const bool first = CNumberPad::AskDirection(kFourPointIntersect, false) != -1;
    if (first) {
        m_link.Session().Measuring().SetApproach(g_numberPad.m_result);
        m_link.Session().Measuring().ClearPlane();
    }
    m_link.Status().SetStatusTextId(343);
    const bool second = CNumberPad::AskDirection(kFourPointIntersect, false) != -1;
    if (second) {
        m_link.Session().Measuring().SetSecondApproach(g_numberPad.m_result);
        m_link.Session().Measuring().ClearPlane();
    }
    if (!first || !second) {
        m_link.Session().SetCommand(0);
        m_link.Status().SetStatusText("");
        return;
    }
    RestartFourPointIntersect(m_link);
}

void MeasureCommands::CompleteFourPointIntersect()
{
    const std::span<const hit_tp> hits = m_link.Session().Hits();
    if (hits.empty())
        return;
    double normal[3], point[3], sum = 0.0;
    // A plane is fitted through all the hits and its normal turned into part coordinates; the
    // largest component names the plane. A normal of (1, 0, 0) there gives index 0, the plane
    // normal to X. When the fit returns 0 the session keeps the plane it had.
    if (FitHitPlane(hits, normal, point, sum, 'E', 0) != 0) {
        double pcs[3];
        MachineToPcsVector(pcs, normal, Pcs().Current());
        m_link.Session().Measuring().TakeFittedPlane(PlaneCodeNormalTo(VecMaxAbsIndex(pcs, 3)));
    }
    ent_tp* record = NewSlotFeature(m_link, 'I');
    // The record is not stored yet when the lines give no crossing, so it is freed here. The same
    // command then starts over with no hits.
    if (!record->ComputeFourPointIntersect(m_link.Session().Measuring().Approach(), g_hitSideCode)) {
        delete record;
        AfxMessageBox(534, MB_ICONEXCLAMATION);
        m_link.ClearHits();
        m_link.ResetDirectionSum();
        RestartFourPointIntersect(m_link);
        return;
    }
    StoreSlotFeature(m_link, record);
    if (m_link.Run().Context().IsRunning()) {
        m_link.Run().AdvanceAfterFeature();
        return;
    }
    // The approaches are derived from the hits, so this has to happen before ClearHits.
    if (AutoDirection())
        m_link.Session().Measuring().TakeBothApproachesFromHits();
    m_link.ClearHits();
    m_link.ResetDirectionSum();
    RestartFourPointIntersect(m_link);
}

void MeasureCommands::OnSlotWeb()
{
    if (AutoDirection()) {
        m_link.Session().Measuring().TakeBothApproachesFromHits();
    } else {
        m_link.Status().SetStatusTextId(1245);
        // A cancelled pad keeps the approach already held. If that was '4', the command still
        // starts, with '6' as the facing wall; if it was '5', there is no facing wall and the
        // command ends.
        if (CNumberPad::AskDirection(kSlotWeb, false) != -1) {
            m_link.Session().Measuring().SetApproach(g_numberPad.m_result);
            m_link.Session().Measuring().ClearPlane();
        }
        m_link.Session().Measuring().SetSecondApproach(FacingDirection(m_link.Session().Measuring().Approach()));
        if (m_link.Session().Measuring().SecondApproach() == 0) {
            m_link.Session().SetCommand(0);
            m_link.Status().SetStatusText("");
            return;
        }
    }
    RestartSlotWeb(m_link);
}

void MeasureCommands::CompleteSlotWeb()
{
    const char a = m_link.Session().Measuring().Approach();
    const char b = m_link.Session().Measuring().SecondApproach();
    // The walls' axis decides the plane: pairs along X or Y take XY, pairs along Z take ZX. It is
    // set here because NewSlotFeature copies it. A mixed pair such as '4' and '9' ends the command
    // without making a record.
    if ((a == '4' || a == '6') && (b == '6' || b == '4')) {
        m_link.Session().Measuring().SetWorkingPlane(ToChar(PlaneCode::XY));
    } else if ((a == '1' || a == '9') && (b == '9' || b == '1')) {
        m_link.Session().Measuring().SetWorkingPlane(ToChar(PlaneCode::XY));
    } else if ((a == '2' || a == '8') && (b == '8' || b == '2')) {
        m_link.Session().Measuring().SetWorkingPlane(ToChar(PlaneCode::ZX));
    } else {
        m_link.ClearHits();
        m_link.Session().SetCommand(0);
        m_link.Status().SetStatusText("");
        return;
    }
    ent_tp* record = NewSlotFeature(m_link, 'W');
    record->m_geometry.slot.approach1 = a;
    record->m_geometry.slot.approach2 = b;
    if (!record->ComputeSlotFromHits(a, g_hitSideCode)) {
        delete record;
        m_link.ClearHits();
        return;
    }
    StoreSlotFeature(m_link, record);
    if (m_link.Run().Context().IsRunning()) {
        m_link.Run().AdvanceAfterFeature();
        return;
    }
    // RestartSlotWeb clears the hits, so the approaches for the next slot are taken from them
    // first.
    if (AutoDirection())
        m_link.Session().Measuring().TakeBothApproachesFromHits();
    RestartSlotWeb(m_link);
}

void MeasureCommands::OnOvalSlot()
{
    m_link.Status().SetStatusTextId(1246);
    if (CNumberPad::AskSizeMode() != -1) {
        // The answer 'E' is stored as size mode '2'; other answers are stored as given. A
        // cancelled pad keeps the present mode and plane, and the command starts all the same.
        SetCircleSizeMode(m_link.Session().Measuring(), g_numberPad.m_result == 'E' ? '2' : g_numberPad.m_result);
        m_link.Session().Measuring().ClearPlane();
    }
    RestartOvalSlot(m_link);
}

void MeasureCommands::CompleteOvalSlot()
{
    const std::span<const hit_tp> hits = m_link.Session().Hits();
    double r1 = 0.0, r2 = 0.0, c1[3] = {}, c2[3] = {};
    // Each circle fitted becomes the working plane, as the record takes it.
    PlaneCode plane = PlaneCode::XY;
    // Hits 0 to 2 make the first circle and 3 to 5 the second. The second is tried only when the
    // first fitted, and since the record is made after both, it carries the second circle's plane.
    bool fitted = FitCircle(HitRange(hits, 0, 2), r1, c1, plane) == 1;
    if (fitted) {
        m_link.Session().Measuring().TakeFittedPlane(plane);
        fitted = FitCircle(HitRange(hits, 3, 5), r2, c2, plane) == 1;
        if (fitted)
            m_link.Session().Measuring().TakeFittedPlane(plane);
    }
    if (fitted) {
        const double tip = g_stylusDb.GetCurrentTipRadius();
        const bool inside = m_link.Session().Measuring().inside;
        // The fitted circle runs through the ball centres, which lie one tip radius inside a bore
        // and one outside a boss. With a fitted radius of 0.5 and a tip radius of 0.05 the result
        // is 0.55 inside and 0.45 outside.
        r1 += inside ? tip : -tip;
        r2 += inside ? tip : -tip;
        double p1[3], p2[3], mid[3], midMachine[3];
        MachineToPcs(p1, c1, Pcs().Current(), true);
        MachineToPcs(p2, c2, Pcs().Current(), true);
        // The slot's centre is the midpoint of the two circle centres, formed in part coordinates:
        // (-2, 1) and (2, 1) give (0, 1). It is then turned back, because the record keeps the
        // part position in m_location and the machine position in its geometry.
        VecLinComb(mid, 0.5, p1, 0.5, p2, 3);
        PcsToMachine(midMachine, mid, Pcs().Current(), true);

        ent_tp* record = NewSlotFeature(m_link, 'O');
        VecCopy(record->m_location, mid, 3);
        VecCopy(record->m_geometry.slot.point, midMachine, 3);
        record->m_axisCode = inside ? '3' : '7';
        if (!record->m_attributes)
            record->m_attributes = new CDataArray;
        record->m_attributes->AddScalar(923, r1);
        record->m_attributes->AddScalar(924, r2);
        // These two triples hold the circle centres in machine coordinates, not the part
        // coordinates used for m_location.
        record->m_attributes->SetTriple(925, 925, c1[0], c1[1], c1[2]);
        record->m_attributes->SetTriple(926, 926, c2[0], c2[1], c2[2]);
        StoreSlotFeature(m_link, record);
    } else if (m_host.GetComputations().Hooks()) {
        // Three hits that give no circle: the slot cannot be made; measure it again.
        m_host.GetComputations().Hooks()->ShowMessage("The least-squares solution did not converge!");
    }
    // Both outcomes arrive here, so a run moves on even when no record was stored. Outside a run
    // the hits are dropped and the next slot starts.
    if (m_link.Run().Context().IsRunning()) {
        m_link.Run().AdvanceAfterFeature();
        return;
    }
    m_link.ClearHits();
    RestartOvalSlot(m_link);
}
