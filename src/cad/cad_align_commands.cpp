// CAD Orient, Align and Origin: the model is moved so that a datum face or curve lines up
// with the current PCS, and each move is recorded as a kind-939 record that a run and
// the rebuild of a loaded program repeat.
#include "cad/cad_commands.h"

#include "cad/cad_align_selector.h"
#include "cad/cad_alignment.h"
#include "cad/cad_entities.h"
#include "cad/cad_host.h"
#include "model/command_ids.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/run_progress.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cmath>
#include <cstdio>

namespace {

// A handler called with its repeat id takes the datum and the axes from the current record instead
// of the selection and the dialog, and adds no new record. ReplayCadAlignment passes these ids.
constexpr unsigned kRepeatOrient = cmd::kCadAlignOrient;
constexpr unsigned kRepeatAlign = 968;
constexpr unsigned kRepeatOrigin = cmd::kCadAlignOrigin;
// The 939 sub-ids of Align's axis (X, Y, Z).
constexpr int kAlignAction[3] = {1207, 1206, 1205};

// Tells whether the record carries this action of the CAD transform. A null record or one without
// attributes counts as not having it.
bool RecordHas(const ent_tp* record, int subId)
{
    return record && record->m_attributes && record->m_attributes->HasPair(attr::kCadTransform, subId) != 0;
}

void SetComponent(IwVector3d& v, int i, double value) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = value; }

} // namespace

// Finds the face or curve to align by. A run or a repeat reads the pick id stored under
// attributeId in the current record, where FinishAlignment puts it; otherwise the operator's
// selection decides. On false pickId is left as it was.
bool CadCommands::GetAlignmentDatum(unsigned attributeId, bool repeat, std::uint32_t& pickId)
{
    if (IsRunning() || repeat) {
        const ent_tp* record = m_run.Context().Feature();
        const double id = record && record->m_attributes && record->m_attributes->HasId(static_cast<int>(attributeId))
                              ? record->m_attributes->GetScalar(static_cast<int>(attributeId))
                              : -1.0;
        // The -1 of a missing attribute is turned away here, before the cast: converting a
        // negative double to an unsigned type is undefined.
        if (id < cadpick::kFaceFirst)
            return false;
        pickId = static_cast<std::uint32_t>(id);
        return true;
    }
    const std::vector<std::uint32_t> selection = m_host.GetSelectedPickIds();
    if (!IsCadFaceSelected(selection) && !IsCadCurveSelected(selection))
        return false;
    // With several items selected only the first one counts.
    pickId = selection[0];
    return true;
}

// Turns the model by the Z axis of the picked face, taken against the current PCS. Like the two
// handlers below it returns true on every path, so the result does not tell whether the model
// moved.
bool CadCommands::OnCadAlignOrient(unsigned id)
{
    const bool repeat = id == kRepeatOrient;
    std::uint32_t pickId = 0;
    IwCanonicalSurface face;
    if (!m_store.HasModel() || !GetAlignmentDatum(attr::kCadPrimaryDatum, repeat, pickId) ||
        !GetCadFace(m_store.GetModel(), pickId, face))
        return true;
    // These three kinds have a Z axis that gives a usable direction: the normal of a plane, the
    // axis of a cylinder or cone.
    if (face.kind != IwSurfaceKind::Plane && face.kind != IwSurfaceKind::Cylinder && face.kind != IwSurfaceKind::Cone)
        return true;
    (void)m_store.Transform(OrientPlacement(face.placement.GetZAxis(), PcsFrameOf(Pcs().Current())));
    FinishAlignment(repeat, attr::kCadPrimaryDatum, pickId, 971, {});
    return true;
}

// Turns the model about one PCS axis so that the picked direction lines up. The direction comes
// from a plane, cylinder or cone, or from a straight line; other geometry ends the command with
// nothing moved.
bool CadCommands::OnCadAlignAlign(unsigned id)
{
    const bool repeat = id == kRepeatAlign;
    std::uint32_t pickId = 0;
    if (!m_store.HasModel() || !GetAlignmentDatum(attr::kCadSecondaryDatum, repeat, pickId))
        return true;
    IwVector3d direction;
    IwCanonicalSurface face;
    IwCanonicalCurve curve;
    if (GetCadFace(m_store.GetModel(), pickId, face) &&
        (face.kind == IwSurfaceKind::Plane || face.kind == IwSurfaceKind::Cylinder || face.kind == IwSurfaceKind::Cone))
        direction = face.placement.GetZAxis();
    else if (GetCadCurve(m_store.GetModel(), pickId, curve) && curve.kind == IwCurveKind::Line)
        direction = curve.vector;
    else
        return true;
    const CadPcsFrame pcs = PcsFrameOf(Pcs().Current());
    double angles[3];
    // One angle for each axis X, Y, Z. In the dialog path below, a zero means that the axis is not
    // offered.
    AlignAngles(direction, pcs, angles);

    int axis = -1;
    // A run or a repeat must not ask, so the axis is the one whose sub-id the record holds. If it
    // held several, the last would win.
    if (IsRunning() || repeat) {
        for (int i = 0; i < 3; ++i)
            if (RecordHas(m_run.Context().Feature(), kAlignAction[i]))
                axis = i;
    } else {
        CCadAlignSelector selector(m_dialogs.GetMainWindow());
        const int offered = (angles[0] != 0) + (angles[1] != 0) + (angles[2] != 0);
        // With no angle to turn by there is no choice to make, so no dialog appears and no record
        // is added.
        if (offered == 0)
            return true;
        // The order matters: SelectAction enables and ticks the offered axes, SetOriginOnly
        // unticks them again, and UpdateAxisChoice ticks the axis back if it is the only one.
        // Angles {0, 0.5, 0} open the dialog with Y ticked; {0.3, 0.5, 0} open it with X and Y
        // enabled and neither ticked.
        selector.SetAllChecks(0);
        for (int i = 0; i < 3; ++i)
            if (angles[i] != 0)
                selector.SelectAction(CCadAlignSelector::kAlignX + i);
        selector.SetOriginOnly(true);
        selector.UpdateAxisChoice();
        if (selector.DoModal() != IDOK)
            return true;
        for (int i = 0; i < 3; ++i)
            if (selector.IsActionSelected(CCadAlignSelector::kAlignX + i))
                axis = i;
    }
    // Reached with -1 when the operator pressed OK without an axis, or when the record names none.
    if (axis < 0)
        return true;
    (void)m_store.Transform(AlignPlacement(axis, angles, pcs));
    FinishAlignment(repeat, attr::kCadSecondaryDatum, pickId, 970, {kAlignAction[axis]});
    return true;
}

// Shifts the model so that the reference point of the picked face or curve comes to the PCS
// origin, along the chosen axes only. The axes come from the record, from the dialog or, when the
// datum needs no dialog, from all that it offers.
bool CadCommands::OnCadAlignOrigin(unsigned id)
{
    const bool repeat = id == kRepeatOrigin;
    std::uint32_t pickId = 0;
    if (!m_store.HasModel() || !GetAlignmentDatum(attr::kCadTertiaryDatum, repeat, pickId))
        return true;
    const CadPcsFrame pcs = PcsFrameOf(Pcs().Current());
    IwCanonicalSurface face;
    IwCanonicalCurve curve;
    CadOriginDatum datum;
    // The pick id itself tells a face from a curve, so just one of the two is read and the other
    // goes on as null.
    const bool isFace = IsFacePick(pickId);
    if (isFace ? !GetCadFace(m_store.GetModel(), pickId, face) : !GetCadCurve(m_store.GetModel(), pickId, curve))
        return true;
    if (!OriginDatumOf(isFace ? &face : nullptr, isFace ? nullptr : &curve, pcs, datum))
        return true;

    // Starts as the whole reference point in PCS axes; the components of axes not chosen are then
    // zeroed. A reference of (10, 20, 5) with X and Z chosen leaves (10, 0, 5).
    IwVector3d t = datum.reference;
    std::vector<int> actions;
    if (IsRunning() || repeat) {
        for (int i = 0; i < 3; ++i) {
            // Origin actions are recorded under the selector's own ids, unlike those of Align,
            // which have sub-ids of their own. A recorded axis counts only if the datum still
            // offers it.
            if (datum.offered[i] && RecordHas(m_run.Context().Feature(), CCadAlignSelector::kOriginX + i))
                actions.push_back(CCadAlignSelector::kOriginX + i);
            else
                SetComponent(t, i, 0.0);
        }
    } else if (datum.showDialog) {
        CCadAlignSelector selector(m_dialogs.GetMainWindow());
        selector.SetAllChecks(0);
        for (int i = 0; i < 3; ++i)
            if (datum.offered[i])
                selector.SelectAction(CCadAlignSelector::kOriginX + i);
        if (selector.DoModal() != IDOK)
            return true;
        for (int i = 0; i < 3; ++i) {
            if (datum.offered[i] && selector.IsActionSelected(CCadAlignSelector::kOriginX + i))
                actions.push_back(CCadAlignSelector::kOriginX + i);
            else
                SetComponent(t, i, 0.0);
        }
    } else {
        // A plane fixes its one axis: all of the reference point applies.
        for (int i = 0; i < 3; ++i)
            if (datum.offered[i])
                actions.push_back(CCadAlignSelector::kOriginX + i);
    }
    // The offset gains the shift while the model moves by its negative: a shift of (10, 0, 5)
    // moves the model by (-10, 0, -5). The two must stay opposite for the offset to keep the sum
    // of these moves.
    const IwVector3d shift = pcs.ToMachineVector(t);
    m_store.m_offset = m_store.m_offset + shift;
    m_window.RefreshGraphics();
    IwAxis2Placement placement;
    (void)placement.SetCanonical(shift * -1.0, {1, 0, 0}, {0, 1, 0});
    (void)m_store.Transform(placement);
    FinishAlignment(repeat, attr::kCadTertiaryDatum, pickId, 969, actions);
    return true;
}

// Common end of the three commands, called once the model has moved. A repeat only shows its
// caption with the pick id and reports the change; otherwise a new transform record is added to
// the program. The caption is used for repeats alone.
void CadCommands::FinishAlignment(bool repeat, unsigned attributeId, std::uint32_t pickId, unsigned captionId,
                                  const std::vector<int>& actions)
{
    m_host.SetGraphicCaption({});
    if (repeat) {
        m_host.SetGraphicCaption(Format(LoadString(captionId).c_str(), static_cast<int>(pickId)));
        m_host.CadModelChanged(false);
        return;
    }
    m_host.CadModelChanged(false);
    FeatureStore& store = m_document.GetStore();
    // If no record can be created the model stays moved, with the change already reported.
    ent_tp* record = store.CreateSpecialRecord(0, "", 0, 'C', g_formatFlags);
    if (!record)
        return;
    record->m_kind = Kind::CadTransformStep;
    record->m_geometry.step.subId = 0;
    if (IsRunning()) {
        m_run.AdvanceAfterFeature();
    } else {
        record->m_attributes = new CDataArray;
        // A double holds each 32-bit pick id exactly, so GetAlignmentDatum gets the same id back.
        record->m_attributes->AddScalar(static_cast<int>(attributeId), static_cast<double>(pickId));
        for (int action : actions)
            record->m_attributes->AddPair(attr::kCadTransform, action);
    }
    if (store.AddFeature(record)) {
        m_host.CopyRunFeatureSettings(record);
        m_window.ShowFeatureResult(record);
    }
}

// Repeats one recorded move by calling the handler that matches its datum. A record filled in by
// FinishAlignment holds a single datum, so its kind identifies the command.
void CadCommands::ReplayCadAlignment(ent_tp& record)
{
    if (!record.m_attributes)
        return;
    // The handlers read their datum and axes from the run's current feature, so this record takes
    // that place during the call and the former one is put back at the end.
    ent_tp* const saved = m_run.ReplayAs(&record);
    auto stored = [&](int id) { return record.m_attributes->HasId(id) && record.m_attributes->GetScalar(id) > 0; };
    if (stored(attr::kCadTertiaryDatum))
        (void)OnCadAlignOrigin(kRepeatOrigin);
    else if (stored(attr::kCadSecondaryDatum))
        (void)OnCadAlignAlign(kRepeatAlign);
    else if (stored(attr::kCadPrimaryDatum))
        (void)OnCadAlignOrient(kRepeatOrient);
    (void)m_run.ReplayAs(saved);
}
