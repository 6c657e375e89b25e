/*
 * Decides which construction commands are available, dispatches them, and gives their handlers the
 * shared steps of picking operands, storing the result and finishing. A command first asks
 * ChooseOperands for its pair, builds a record, passes it through Store and ends in
 * FinishConstruction or, if it cannot go on, in Refuse. The same handlers serve the operator and a
 * run: RunFeature returns the stored feature being repeated, or null when the operator is in
 * charge. FinishConstruction writes the operand ids into the new feature, and ChooseOperands reads
 * them back in the same order when that feature is run again.
 */
#include "geometry/construct/construction_commands.h"

#include "model/services/measured_command.h"
#include "model/creation_code.h"

#include "geometry/construct/construct_operands.h"
#include "geometry/construct/construction_host.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "geometry/nominal/create_geometry.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/services/run_progress.h"
#include "model/vec3.h"

#include <algorithm>

namespace {

// A pick code carries the feature id above its last four decimal digits, so dividing by this drops
// them: 120003 gives id 12.
constexpr std::uint32_t kPickScale = 10000;

} // namespace

// A replay started by ReplayFeature takes precedence over the run's own feature. Handlers treat a
// non-null result as the order to use stored choices instead of asking.
const ent_tp* ConstructionCommands::RunFeature() const
{
    if (m_replay)
        return m_replay;
    return m_run.Context().IsProceeding() ? m_run.Context().Feature() : nullptr;
}

bool ConstructionCommands::Operands::Usable() const
{
    // The null tests must stay in front, as the geometry checks dereference both pointers. A
    // deleted or unknown id shows up here as a null operand.
    return a && b && HasFiniteGeometry(*a) && HasFiniteGeometry(*b);
}

ConstructionCommands::Operands ConstructionCommands::ChooseOperands() const
{
    // The sources are tried in order: the ids stored in the run's feature, the selection, the
    // picks, then the last two features. An id that is not found leaves a null operand and does
    // not move on to the next source, so a wrong pair is not taken silently.
    Operands ops;
    FeatureStore& store = m_document.GetStore();
    MainObject* program = store.Program();
    const auto byId = [program](std::uint32_t id) { return program ? program->FindById(id) : nullptr; };
    if (const ent_tp* run = RunFeature()) {
        const CDataArray& bag = CDataArray::OrEmpty(run->m_attributes);
        // Positions 1 and 2 match the order in which FinishConstruction adds the ids. The negative
        // defaults make a missing reference fail the test below, and a run then falls to the last
        // two features without looking at selection or picks.
        const double a = bag.GetNthScalar(attr::kReferencedFeature, 1, -2.0);
        const double b = bag.GetNthScalar(attr::kReferencedFeature, 2, -1.0);
        if (a > 0 && b > 0) {
            ops.idA = static_cast<std::uint32_t>(a);
            ops.idB = static_cast<std::uint32_t>(b);
            ops.a = byId(ops.idA);
            ops.b = byId(ops.idB);
            return ops;
        }
    } else if (const std::vector<std::uint32_t>& selection = m_document.GetSelectedIds(); selection.size() >= 2) {
        // The second selected entry becomes a and the first becomes b, which sets the sign of a
        // signed difference. Entries after the second are ignored.
        ops.idA = selection[1];
        ops.idB = selection[0];
        ops.a = byId(ops.idA);
        ops.b = byId(ops.idB);
        ops.fromSelection = true;
        return ops;
    } else if (const std::vector<std::uint32_t> picks = m_host.GetPickCodes(); picks.size() == 2) {
        ops.idA = picks[0] / kPickScale;
        ops.idB = picks[1] / kPickScale;
        ops.a = byId(ops.idA);
        ops.b = byId(ops.idB);
        ops.fromPicks = true;
        return ops;
    }
    // The older of the two is a and the newer is b. With fewer than two features a pointer is null
    // and its id is 0.
    ops.a = store.GetNthFeature(-2, true);
    ops.b = store.GetNthFeature(-1, true);
    ops.idA = ops.a ? ops.a->GetId() : 0;
    ops.idB = ops.b ? ops.b->GetId() : 0;
    return ops;
}

bool ConstructionCommands::CanStart() const
{
    // The program is tested before the store is asked for a feature. Beyond these two, a lock on
    // editing or a run in progress also blocks a start.
    FeatureStore& store = m_document.GetStore();
    return store.Program() && store.GetNthFeature(-1, true) && !g_optionFlags.IsBitSet(optionbit::kEditLock)
        && !m_run.Context().IsRunning();
}

bool ConstructionCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // The features the command will take: the selected or picked pair, else the last two.
    const auto lastTwo = [this](auto test) {
        // The pair comes from the same ChooseOperands that the command will use, so the menu state
        // and the command agree on the operands. CanStart is evaluated first and spares this
        // lookup when it fails.
        const Operands ops = ChooseOperands();
        return test(ops.a, ops.b);
    };
    const bool pcsPending = g_formatFlags.IsBitSet(formatbit::kPcsPending);
    switch (id) {
    case cmd::kBisector:
        enabled = CanStart() && lastTwo([](const ent_tp* a, const ent_tp* b) { return CanConstructBisector(a, b); });
        return true;
    case cmd::kDistance:
    case cmd::kExtendedDistances:
        enabled = CanStart() && !pcsPending && lastTwo([](const ent_tp* a, const ent_tp* b) {
            return CanConstructDistance(a, b, Pcs().Current());
        });
        return true;
    case cmd::kIntersect:
        enabled = CanStart() && lastTwo([](const ent_tp* a, const ent_tp* b) { return CanConstructIntersect(a, b); });
        return true;
    case cmd::kAngle:
        enabled = CanStart() && !pcsPending
               && lastTwo([](const ent_tp* a, const ent_tp* b) { return CanConstructAngle(a, b); });
        return true;
    case cmd::kConstructLine:
    case cmd::kConstructCircle:
    case cmd::kConstructPlane: {
        FeatureStore& store = m_document.GetStore();
        // A line asks for the last two features, a circle or plane for the last three. Their masks
        // are joined, and the loop stops at the first one that does not exist.
        const int needed = id == cmd::kConstructLine ? 2 : 3;
        std::uint32_t mask = 0;
        bool all = CanStart();
        for (int i = 1; all && i <= needed; ++i) {
            const ent_tp* f = store.GetNthFeature(static_cast<short>(-i), true);
            if (!f) {
                all = false;
                break;
            }
            CAxisMask m;
            SetAxisMaskFromFeature(m, *f);
            mask |= m.m_mask;
        }
        if (all) {
            const ent_tp* last = store.GetNthFeature(-1, true);
            const ent_tp* second = store.GetNthFeature(-2, true);
            // The third feature is compared for a plane alone, and the id test in front keeps the
            // null pointer of a line from being dereferenced.
            const ent_tp* third = needed == 3 ? store.GetNthFeature(-3, true) : nullptr;
            all = last->m_pcsNumber == second->m_pcsNumber
               && (id != cmd::kConstructPlane || third->m_pcsNumber == last->m_pcsNumber);
        }
        // The joined mask must equal an entry exactly; it is not enough to contain one. Masks 2
        // and 8 join to 10, which a line accepts, while 1 and 2 join to 3, which it does not.
        const auto oneOf = [mask](std::initializer_list<std::uint32_t> list) {
            return std::find(list.begin(), list.end(), mask) != list.end();
        };
        if (id == cmd::kConstructLine)
            enabled = all && oneOf({1, 2, 4, 8, 9, 10, 16, 18, 20, 32, 33, 36, 64, 72, 80, 96});
        else if (id == cmd::kConstructCircle)
            enabled = all && oneOf({8, 16, 32, 72, 80, 96});
        else
            enabled = all && oneOf({1, 2, 4, 8, 16, 32, 64, 72, 80, 96});
        return true;
    }
    case cmd::kConstructCylinder:
    case cmd::kConstructCone:
    case cmd::kConstructSphere:
    case cmd::kConvertToFeature:
        enabled = true;
        return true;
    case cmd::kConeOffset:
    case cmd::kConeDiameter: {
        // The newest entry is fetched here with false as the second argument, and the deleted flag
        // is then tested separately.
        const ent_tp* last = CanStart() ? m_document.GetStore().GetNthFeature(-1, false) : nullptr;
        enabled = last && last->m_kind == Kind::Cone && !last->m_formatFlags.IsBitSet(formatbit::kDeleted);
        return true;
    }
    case cmd::kMathFunctions:
        enabled = CanStart();
        return true;
    case cmd::kCreatePoint:
    case cmd::kCreateLine:
    case cmd::kCreateCircle:
    case cmd::kCreatePlane:
    case cmd::kCreateSphere:
    case cmd::kCreateCylinder:
        enabled = true;
        return true;
    default:
        if (id >= cmd::kMathFunctionFirst && id <= cmd::kMathFunctionLast) {
            enabled = CanStart();
            return true;
        }
        // False tells the caller that the id belongs to someone else, and enabled is left
        // untouched.
        return false;
    }
}

std::string ConstructionCommands::WhyDisabled(unsigned id) const
{
    std::string name;
    switch (id) {
    case cmd::kDistance: name = "Distance"; break;
    case cmd::kExtendedDistances: name = "Extended Distances"; break;
    case cmd::kAngle: name = "Angle"; break;
    case cmd::kIntersect: name = "Intersect"; break;
    case cmd::kBisector: name = "Bisector"; break;
    default: return {};
    }
    // Starting from true means an id that OnUpdateCommand does not handle yields no reason at all.
    bool enabled = true;
    (void)OnUpdateCommand(id, enabled);
    if (enabled)
        return {};
    // The tests go from the general to the particular. CanStart fails for a run or a lock as well,
    // so these are named first; if it still fails after them, a program or a feature is missing.
    if (m_run.Context().IsRunning() || g_optionFlags.IsBitSet(optionbit::kEditLock))
        return name + ": not while a run is going on or the program is locked for editing.";
    if (!CanStart())
        return name + ": measure a feature first.";
    const bool distanceOrAngle = id != cmd::kIntersect && id != cmd::kBisector;
    if (distanceOrAngle && g_formatFlags.IsBitSet(formatbit::kPcsPending))
        return name + ": the part system under way is not complete yet; finish it (Align, Origin) first.";
    const Operands ops = ChooseOperands();
    // Names the source ChooseOperands really used, so the message points at the features the
    // operator has to change.
    const char* which = ops.fromSelection ? "the selected features" : (ops.fromPicks ? "the picked features" : "the last two features");
    if (!ops.a || !ops.b)
        return name + ": it takes two features; measure another or select two in the results list.";
    const bool distance = id == cmd::kDistance || id == cmd::kExtendedDistances;
    if (distance && (ops.a->m_pcsNumber != Pcs().Current() || ops.b->m_pcsNumber != Pcs().Current()))
        return name + ": " + which + " were not measured in the current part system (they keep the values of "
             + "the system they were measured in). Bring them into it with Construct > Recall Feat, or measure "
             + "them again.";
    return name + ": " + which + " are not a pair it can take. Select two other features in the results list or "
         + "the 3-D view.";
}

bool ConstructionCommands::OnCommand(unsigned id)
{
    // True means the id was handled, not that something was built. The enabled state is not tested
    // here, so handlers such as OnConstructDistance check their operands again.
    switch (id) {
    case cmd::kBisector: OnConstructBisector(); return true;
    case cmd::kDistance:
    case cmd::kExtendedDistances: OnConstructDistance(id); return true;
    case cmd::kIntersect: OnConstructIntersect(); return true;
    case cmd::kAngle: OnConstructAngle(); return true;
    case cmd::kConstructLine:
    case cmd::kConstructCircle:
    case cmd::kConstructPlane:
    case cmd::kConstructCylinder:
    case cmd::kConstructCone:
    case cmd::kConstructSphere: OnConstructFit(id); return true;
    case cmd::kConvertToFeature: OnConvertToFeature(); return true;
    case cmd::kConeOffset: OnConeOffset(); return true;
    case cmd::kConeDiameter: OnConeDiameter(); return true;
    case cmd::kMathFunctions: OnChooseMathFunction(); return true;
    case cmd::kCreatePoint:
    case cmd::kCreateLine:
    case cmd::kCreateCircle:
    case cmd::kCreatePlane:
    case cmd::kCreateSphere:
    case cmd::kCreateCylinder: return OnCreateFeature(id);
    default:
        if (id >= cmd::kMathFunctionFirst && id <= cmd::kMathFunctionLast) {
            OnMathFunction(id);
            return true;
        }
        return false;
    }
}

unsigned ConstructionCommands::ReplayCommandOf(const ent_tp& stored)
{
    // The kind is looked at before the creation code, as the same field values mean different
    // things for a distance and for an intersection. A result of 0 means no command can rebuild
    // the feature.
    const CreationCode creation = CreationOf(stored);
    if (stored.m_kind == Kind::Distance) {
        if (creation == CreationCode::kVectorPoint)
            return cmd::kExtendedDistances;
        if (creation == CreationCode::kMathDistance)
            return cmd::kMathFunctionLast;
        // 68 is what OnConstructDistance writes for a plain distance.
        return stored.m_constructionCode == 68 ? cmd::kDistance : 0;
    }
    if (stored.m_kind == Kind::Angle)
        return cmd::kAngle;
    if (creation == CreationCode::kAverage && stored.m_kind == Kind::Point)
        return cmd::kMathFunctionFirst;
    if (creation == CreationCode::kMinimum && stored.m_kind == Kind::Point)
        return cmd::kMathFunctionFirst + 1;
    if (creation == CreationCode::kMaximum && stored.m_kind == Kind::Point)
        return cmd::kMathFunctionFirst + 2;
    if (creation == CreationCode::kRecalled && stored.m_kind == Kind::Cone) {
        // The form code tells the two cone reports apart, 1 for the offset and 2 for the diameter;
        // another value cannot be replayed.
        const int form = stored.m_geometry.cone.formCode;
        return form == 1 ? cmd::kConeOffset : (form == 2 ? cmd::kConeDiameter : 0);
    }
    if (creation == CreationCode::kFitted) {
        // A fitted feature is rebuilt by the fit command listed for its kind, or by none if the
        // kind has no row.
        const FeatureKindInfo* row = FindFeatureKind(stored.m_kind);
        return row ? row->fitCommand : 0;
    }
    if (creation == CreationCode::kConstructed) {
        // 84 is set by the intersection handlers, for points, lines and circles alike.
        if (stored.m_constructionCode == 84)
            return cmd::kIntersect;
        if (stored.m_constructionCode == 66)
            return cmd::kBisector;
    }
    return 0;
}

StepReplay ConstructionCommands::ReplayStep(const ent_tp& stored)
{
    if (ReplayCommandOf(stored) == 0)
        return StepReplay::kNotBuilt;
    // kWaiting reports that a command was run for the step. Whether it stored a feature is not
    // passed back.
    return ReplayFeature(stored) ? StepReplay::kWaiting : StepReplay::kNotBuilt;
}

bool ConstructionCommands::ReplayFeature(const ent_tp& stored)
{
    const unsigned command = ReplayCommandOf(stored);
    if (command == 0)
        return false;
    // m_replay must be set before the command runs, since RunFeature then leads the handler to
    // this feature's operands and choices. The former value is put back afterwards, so a replay
    // inside another one leaves the outer one intact.
    const ent_tp* previous = m_replay;
    m_replay = &stored;
    if (command == cmd::kConeOffset || command == cmd::kConeDiameter)
        CreateReportCone(stored.m_geometry.cone.formCode, stored.m_geometry.cone.gaugeValue);
    else if (command >= cmd::kMathFunctionFirst && command <= cmd::kMathFunctionLast)
        OnMathFunction(command);
    else
        OnCommand(command);
    m_replay = previous;
    return true;
}

void ConstructionCommands::Refuse()
{
    // A run or replay is offered an abort, while the operator working by hand gets a message. Both
    // then clear the status line and advance, and the selection is kept for another try.
    if (RunFeature())
        m_host.AskAbortRun();
    else
        m_dialogs.ShowMessage(1242);
    m_status.SetStatusTextId(0);
    m_run.AdvanceAfterFeature();
}

void ConstructionCommands::EndSelection()
{
    m_document.GetSelectedIds().clear();
}

ent_tp* ConstructionCommands::Store(ent_tp* record)
{
    if (!record)
        return nullptr;
    // The edited record replaces the one passed in, and callers must go on with the returned
    // pointer, not their own. A null record passes through, which lets callers nest the create
    // call.
    record = m_dialogs.EditFeatureTolerance(record);
    return m_document.GetStore().AddFeature(record);
}

void ConstructionCommands::FinishConstruction(ent_tp* feature, const Operands& ops)
{
    // The closing steps after this block run for a null feature too, so a command that stored
    // nothing still clears its prompt, advances the run and drops the selection.
    if (feature) {
        if (!feature->m_attributes)
            feature->m_attributes = new CDataArray;
        // The order a, then b, is what a later run relies on: swapped, it would reverse a signed
        // distance. Both are written before the host is told of the feature.
        feature->m_attributes->AddScalar(attr::kReferencedFeature, ops.idA);
        feature->m_attributes->AddScalar(attr::kReferencedFeature, ops.idB);
        m_host.FeatureStored(feature);
        MainObject* program = m_document.GetStore().Program();
        // Each operand is counted as referenced by the new feature. If both ids are the same, that
        // one feature gets two references.
        for (std::uint32_t id : {ops.idA, ops.idB}) {
            if (ent_tp* operand = program ? program->FindById(id) : nullptr) {
                operand->AddReference();
            }
        }
    }
    m_status.SetStatusTextId(0);
    m_run.AdvanceAfterFeature();
    EndSelection();
    m_window.RedrawMainWindow();
}

ent_tp* ConstructionCommands::StorePoint(Vec3 machine, std::int16_t pcs, char planeCode, char creationCode)
{
    // The record takes the machine point as both first and second, since a point has no extent,
    // and the converted position as its location.
    double m[3];
    machine.ToArray(m);
    double location[3];
    MachineToPcs(location, m, pcs, true);
    const double up[3] = {0.0, 0.0, 1.0};
    PointFields f;
    f.pcs = pcs;
    f.creationCode = creationCode;
    f.planeCode = planeCode;
    f.format = g_formatFlags;
    f.location = location;
    f.first = m;
    f.second = m;
    f.direction = up;
    return Store(m_document.GetStore().CreatePointFeature(f));
}

ent_tp* ConstructionCommands::StoreConstructedLine(const double first[3], const double second[3],
                                                   const double location[3], std::int16_t pcs, char planeCode,
                                                   int constructionCode, int choice)
{
    g_globalData.Format().SetFromHits(false);
    LineFields f;
    f.kind = Kind::Line;
    f.first = first;
    f.second = second;
    f.location = location;
    f.pcs = pcs;
    f.creationCode = 'C';
    f.planeCode = planeCode;
    // Axis and approach come from the measuring state, not from parameters, so the caller must
    // have chosen the line axis before this call, as StoreIntersectLine does.
    f.directionCode = m_measured.Measuring().LineAxis();
    f.approach = m_measured.Measuring().Approach();
    f.format = g_formatFlags;
    ent_tp* feature = Store(m_document.GetStore().CreateLineOrPlaneFeature(f));
    if (feature) {
        feature->m_constructionCode = constructionCode;
        feature->m_constructionChoice = choice;
    }
    return feature;
}

bool ConstructionCommands::OnCreateFeature(unsigned commandId)
{
    // An id outside the list returns false before the measured command is reset or a dialog opens.
    std::int16_t kind = 0;
    switch (commandId) {
    case cmd::kCreatePoint: kind = Kind::Point; break;
    case cmd::kCreateLine: kind = Kind::Line; break;
    case cmd::kCreateCircle: kind = Kind::Circle; break;
    case cmd::kCreatePlane: kind = Kind::Plane; break;
    case cmd::kCreateSphere: kind = Kind::Sphere; break;
    case cmd::kCreateCylinder: kind = Kind::Cylinder; break;
    default: return false;
    }
    m_measured.SetCommand(0);
    CCreateGeometry dialog(m_host, m_document, m_window, m_dialogs, m_measured, m_dialogs.GetMainWindow());
    // The kind is set before the labels, which depend on it, and both before the dialog is shown.
    // Its result is not examined: the window is redrawn however it was closed.
    dialog.SetKind(kind);
    dialog.SetKindLabels();
    dialog.DoModal();
    m_window.RedrawMainWindow();
    return true;
}
