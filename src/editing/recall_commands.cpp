/*
 * Turns the recall commands and a run's stored recalls into features made from an earlier feature,
 * or from the base planes and origin of a coordinate system. A command first passes the enabling
 * test, then takes its source from the results list when one is named there, or else from the
 * host's dialog. Base components share one path between operator and run: a stored step supplies
 * the answers that the operator would be asked for. A replayed recall is resolved from the stored
 * id to a feature number and then handled like any other request. The replay entry point tells the
 * run whether the entry was a recall.
 */
#include "editing/recall_commands.h"

#include "editing/recall_host.h"
#include "model/command_ids.h"
#include "model/creation_code.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/services/main_window_service.h"
#include "model/services/measuring_context.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kRecallPrompt = 1123;
constexpr unsigned kPcsNumberMessage = 1144;
constexpr unsigned kPcsNumberPrompt = 1630;

} // namespace

RecallCommands::RecallCommands(IRecallHost& host, IProgramDocument& document, IMainWindowService& window,
                               IOperatorDialogs& dialogs, IStatusLine& status, IRunProgress& run,
                               MeasuringContext& measuring)
    : m_host(host), m_run(run), m_measuring(measuring), m_document(document), m_window(window), m_dialogs(dialogs), m_status(status)
{
}

// Guards the commands only. ReplayStep does not come through here, so a run can still replay
// recalls while IsRunning is true.
bool RecallCommands::CanEdit() const
{
    return !m_run.Context().IsRunning() && !g_optionFlags.IsBitSet(optionbit::kEditLock);
}

// The return value tells whether the id belongs to this area, not whether it may run; for a
// foreign id enabled is left untouched.
bool RecallCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kRecallFeature:
        enabled = CanEdit() && m_document.GetStore().LastFeatureNumber() >= 1;
        return true;
    case cmd::kRecallAs3dPoint:
        // Only the results list's context menu recalls as a 3-D point: it names the feature.
        enabled = CanEdit() && m_document.GetContextFeatureNumber() > 0;
        return true;
    case cmd::kRecallPcsBaseComponents:
        enabled = CanEdit();
        return true;
    default:
        return false;
    }
}

bool RecallCommands::OnCommand(unsigned id)
{
    bool enabled = false;
    if (!OnUpdateCommand(id, enabled))
        return false;
    // A known but disabled command counts as handled, so true goes back although nothing was done.
    if (!enabled)
        return true;
    // A feature named by the results list wins over the dialog. The id test keeps the base
    // components out of this branch, because they have no source feature.
    if (const int context = m_document.GetContextFeatureNumber();
        context > 0 && (id == cmd::kRecallFeature || id == cmd::kRecallAs3dPoint)) {
        RecallRequest request;
        request.number = context;
        // The command id doubles as the mode that asks for a 3-D point; 0 is a plain recall.
        request.mode = id == cmd::kRecallAs3dPoint ? static_cast<int>(id) : 0;
        (void)RecallFeature(request);
    } else if (id == cmd::kRecallFeature)
        OnRecallFeature();
    else
        OnRecallPcsBaseComponents();
    return true;
}

void RecallCommands::OnRecallFeature()
{
    const int last = m_document.GetStore().LastFeatureNumber();
    // This method is public and can be entered without the enabling test, so an empty program is
    // turned away here too.
    if (last < 1)
        return;
    m_host.BeginCommand(static_cast<int>(cmd::kRecallFeature));
    m_status.SetStatusTextId(kRecallPrompt);
    RecallChoice choice;
    // The dialog gets PreviewRecall as a callback, so it can show what a choice would make while
    // nothing is stored.
    if (!m_host.RunRecallDialog(last, choice, [this](int number, int option) { return PreviewRecall(number, option); })) {
        // Cancelled: the prompt and the command go with the dialog.
        m_host.BeginCommand(0);
        m_status.SetStatusText(std::string());
        return;
    }
    RecallRequest request;
    request.number = choice.number;
    // Choice 0 is a real option as well as the default value, so this flag is what tells a dialog
    // answer from no answer.
    request.fromDialog = true;
    request.choice = choice.choice;
    (void)RecallFeature(request);
}

// Loops until it has a plane key it can use. The operator is asked again after any other key,
// while a stored step gets one pass, since it would give the same code each time.
void RecallCommands::OnRecallPcsBaseComponents(const ent_tp* runStep)
{
    m_host.BeginCommand(static_cast<int>(cmd::kRecallPcsBaseComponents));
    m_window.UpdateToolBarImages(cmd::kToolBarMeasure);
    int index = 0;
    char planeCode = 0;
    int serial = 1;
    for (;;) {
        if (runStep) {
            // Reverses the codes stored below, back to the keys: 'A' becomes '2', 'B' becomes '6',
            // 'C' becomes '4', and the origin point's '5' becomes '9'.
            planeCode = runStep->m_planeCode == 'A' ? '2' : runStep->m_planeCode == 'B' ? '6'
                        : runStep->m_planeCode == 'C' ? '4' : runStep->m_planeCode == '5' ? '9' : runStep->m_planeCode;
            index = runStep->m_referenceNumber;
            // The index comes from a stored record, so one outside the table falls back to entry 0
            // before it is used for the lookup.
            if (index < 0 || index >= kPcsTableSize)
                index = 0;
        } else {
            serial = 1;
            // When the table's serial is 1 there is no choice to make, and serial keeps the 1 set
            // above.
            if (Pcs().Serial() != 1) {
                double value = 1.0;
                if (!m_dialogs.AskValue(1.0, 1.0, Pcs().Serial() > 1 ? Pcs().Serial() : 1, 0, kPcsNumberMessage, kPcsNumberPrompt,
                                        value))
                    return;
                serial = static_cast<int>(value);
            }
            // A negative result for the serial becomes entry 0, which keeps the index valid for
            // Entry below.
            index = std::max(Pcs().EntryOfSerial(serial), 0);
            if (!m_host.AskPlaneKey(false, planeCode))
                return;
        }
        if (planeCode == '2' || planeCode == '6' || planeCode == '4' || planeCode == '9')
            break;
        if (runStep)
            return; // a stored step with another code: nothing to replay
    }
    m_measuring.SetWorkingPlane(planeCode);
    const view_tp& pcs = Pcs().Entry(index);
    FeatureStore& store = m_document.GetStore();
    if (planeCode == '9') {
        // The origin as a 3-D point, recorded in the machine system with its location in
        // the current one.
        double p[3] = {pcs.m_origin[0], pcs.m_origin[1], pcs.m_origin[2]};
        double q[3];
        MachineToPcs(q, p, Pcs().Current(), true);
        g_globalData.Format().SetFromHits(false);
        const double up[3] = {0, 0, 1};
        PointFields f;
        f.pcs = 0;
        f.creationCode = ToByte(CreationCode::kPcsOrigin);
        f.planeCode = '5';
        f.format = g_formatFlags;
        // The fields refer to the local arrays p, q and up, so the record has to be created before
        // this block ends.
        f.location = q;
        f.first = p;
        f.second = p;
        f.direction = up;
        f.subtype = 1;
        ent_tp* point = store.CreatePointFeature(f);
        if (!point)
            return;
        point->m_referenceNumber = runStep ? runStep->m_referenceNumber : index;
        // A replay opens no tolerance sheet. The pointer that comes back replaces the old one, as
        // it does for AddFeature below.
        if (!runStep)
            point = m_dialogs.EditFeatureTolerance(point);
        point = store.AddFeature(point);
        m_window.ShowFeatureResult(point);
        m_window.RefreshGraphics();
        if (runStep)
            m_run.AdvanceAfterFeature();
        return;
    }
    // Picks the axis normal to the plane: '2' (XY) gives index 2 for Z, '6' (YZ) gives 0 for X,
    // and '4' (ZX) gives 1 for Y.
    const int axis = planeCode == '2' ? 2 : planeCode == '6' ? 0 : 1;
    double point[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    if (Pcs().Current() == 0) {
        normal[axis] = 1.0;
    } else {
        for (int i = 0; i < 3; ++i) {
            point[i] = pcs.m_origin[i];
            normal[i] = pcs.m_axes[axis][i];
        }
    }
    const double origin[3] = {0, 0, 0};
    LineFields f;
    f.kind = Kind::Plane;
    f.first = point;
    f.second = normal;
    f.location = origin;
    f.pcs = Pcs().Current();
    f.creationCode = ToByte(CreationCode::kConstructed);
    f.planeCode = planeCode == '2' ? 'A' : planeCode == '6' ? 'B' : 'C';
    f.format = g_formatFlags;
    f.directionCode = m_measuring.LineAxis();
    f.approach = m_measuring.Approach();
    ent_tp* plane = store.CreateLineOrPlaneFeature(f);
    if (!plane)
        return;
    plane = store.AddFeature(plane);
    // Together with the constructed creation code, 'R' is how ReplayStep tells this plane from
    // other constructed planes; the reference number gives it the table index.
    plane->m_constructionCode = 'R';
    plane->m_referenceNumber = index;
    m_window.ShowFeatureResult(plane);
    m_status.SetStatusText(std::string());
    m_window.RefreshGraphics();
    m_run.AdvanceAfterFeature();
}

// Tries the two base-component forms first, since they carry other creation codes than a recalled
// feature. Whatever matches none of the three goes back as kNotBuilt.
StepReplay RecallCommands::ReplayStep(ent_tp& entry)
{
    const CreationCode creation = CreationOf(entry);
    if (entry.m_kind == Kind::Plane && creation == CreationCode::kConstructed && entry.m_constructionCode == 'R') {
        OnRecallPcsBaseComponents(&entry);
        return StepReplay::kWaiting;
    }
    if (entry.m_kind == Kind::Point && creation == CreationCode::kPcsOrigin) {
        OnRecallPcsBaseComponents(&entry);
        return StepReplay::kWaiting;
    }
    if (creation != CreationCode::kRecalled)
        return StepReplay::kNotBuilt;
    // The source is the feature of the program being built whose id the stored recall
    // names: the run gives each feature the id of the stored one it measured. One the run
    // has not measured (it comes later, or is gone) or that is deleted gives nothing to
    // recall: the operator hears of it and skips or aborts. The run queued its next step
    // before the recall, so a skip goes on from there.
    MainObject* program = m_document.GetProgram();
    // The reference is signed and ids are unsigned, so without the test for a positive value a
    // negative one would turn into a huge id.
    const ent_tp* source = program && entry.m_referenceNumber > 0
                               ? program->FindById(static_cast<std::uint32_t>(entry.m_referenceNumber))
                               : nullptr;
    if (!source) {
        (void)m_run.OfferSkip(Format("Feature %d recalls a feature that this run has not measured: the feature "
                                     "recalled comes after it in the program or is not there.",
                                     entry.m_featureNumber));
        return StepReplay::kWaiting;
    }
    if (source->m_formatFlags.IsBitSet(formatbit::kDeleted)) {
        (void)m_run.OfferSkip(Format("Feature %d recalls feature %d, which is deleted.", entry.m_featureNumber,
                                     source->m_featureNumber));
        return StepReplay::kWaiting;
    }
    // RecallFeature looks its source up by number, so the id is translated here; the number in
    // this run may differ from the one in the stored program.
    const int number = source->m_featureNumber;
    RecallRequest request;
    request.number = number;
    request.runStep = &entry;
    // A source that is gone or deleted recalls nothing; the recall went on with the run.
    (void)RecallFeature(request);
    return StepReplay::kWaiting;
}
