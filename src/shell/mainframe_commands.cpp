// Shell commands of the main frame that belong to no single feature area: the offset
// plane and small helpers the feature areas share.
#include "shell/mainframe.h"

#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/probing/probing_globals.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_fields.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/record_list.h"
#include "model/unit_scale.h"
#include "platform/date_time.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wnd.h"
#include "results/results_view.h"
#include "shell/ambrit.h"
#include "shell/mainframe_parts.h"
#include "machine/compute/compute_hooks.h"
#include "shell/external_programs.h"
#include "controls/data_entry.h"
#include "shell/program_files.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

// These three are numbers of texts in the string table; the message box and the entry dialog are
// given the number instead of the text.
constexpr unsigned kRepeatRefused = 1306;
constexpr unsigned kOffsetPlaneTitle = 836;
constexpr unsigned kNewValuePrompt = 624;

} // namespace

// The message is posted, not sent, so its handler runs later from the message loop and the caller
// finishes first. It goes to the application's main window, which need not be this frame; without
// a main window it is dropped.
void CMainFrame::PostFrameMessage(unsigned message, std::uintptr_t wParam)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(message, wParam);
}

// Copies ten values, so both arrays must hold at least that many. If either feature is null the
// target stays as it was.
void CMainFrame::CopyReportOffsets(ent_tp* target, const ent_tp* source)
{
    if (!target || !source)
        return;
    for (int i = 0; i < 10; ++i)
        target->m_reportOffsets[i] = source->m_reportOffsets[i];
}

// True tells the caller to drop the action, and the operator has then already been told. For
// example 10042 after 10042 is refused, while 10042 after 10041 passes without a message.
bool CMainFrame::RefuseRepeatedAction(int previous, int next)
{
    if (previous != next)
        return false;
    AfxMessageBox(kRepeatRefused, MB_ICONEXCLAMATION);
    return true;
}

// Base plane and distance come from the feature being executed when a run is proceeding, otherwise
// from the single pick and a dialog. After that both ways share the same steps, with the distance
// in inches. Each failed check returns before a feature is created, so the program is left
// unchanged.
void CMainFrame::OnConstructOffsetPlane()
{
    if (!m_store.Program())
        return;
    std::uint32_t baseId = 0;
    double distance = 0.0;
    const RunContext& run = m_run->engine.Context();
    if (run.IsProceeding() && run.Feature()) {
        const CDataArray* attributes = run.Feature()->m_attributes;
        if (!attributes || !attributes->HasId(attr::kReferencedFeature))
            return;
        const double id = attributes->GetScalar(attr::kReferencedFeature);
        // Ids are stored as floating-point scalars. Values below 1 are rejected before the cast,
        // because converting a negative number to an unsigned integer is undefined.
        if (id < 1.0)
            return;
        baseId = static_cast<std::uint32_t>(id);
        // Kept in inches when the plane was made.
        distance = attributes->GetScalar(attr::kOffsetDistance);
    } else {
        if (m_resultsView->m_pickNames.size() != 1)
            return;
        // A pick name is the feature id times 10000 plus a remainder, so the division drops the
        // last four digits: 120003 gives feature 12.
        baseId = m_resultsView->m_pickNames.front() / 10000;
        CDataEntry entry;
        entry.Setup(-32768.0, 0.0, 32767.0, 5, kOffsetPlaneTitle, kNewValuePrompt, false);
        if (entry.DoModal() != IDOK)
            return;
        // The value is typed in display units; 12.7 with millimetres on becomes 0.5.
        distance = entry.m_value / UnitScale(&g_formatFlags);
    }
    ent_tp* base = m_store.Program()->FindById(baseId);
    if (!base || base->m_kind != Kind::Plane)
        return;

    // A positive distance moves towards the positive side of the normal's main axis,
    // whichever way the base's normal points.
    const double* n = base->m_geometry.plane.normal;
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The normal need not have unit length, so it is divided by its length below; a zero normal
    // has no direction and would divide by zero.
    if (length == 0.0)
        return;
    double offset[3];
    int axis = 0;
    for (int i = 0; i < 3; ++i) {
        offset[i] = n[i] / length * distance;
        // Strictly greater, so on a tie the earlier axis wins: a normal with equal X and Y parts
        // is judged by X.
        if (std::fabs(n[i]) > std::fabs(n[axis]))
            axis = i;
    }
    // With normal (0, 0, -1), a distance of 0.5 first gives -0.5 in Z and is flipped to +0.5,
    // while -0.25 gives +0.25 and is flipped to -0.25. A zero distance gives no offset and no
    // flip.
    if ((distance > 0.0 && offset[axis] <= 0.0) || (distance <= 0.0 && offset[axis] > 0.0))
        for (double& v : offset)
            v = -v;
    double point[3];
    for (int i = 0; i < 3; ++i)
        point[i] = base->m_geometry.plane.point[i] + offset[i];
    double location[3];
    MachineToPcs(location, point, Pcs().Current(), true);

    g_globalData.Format().SetFromHits(false);
    PlaneFields fields;
    fields.point = point;
    // The base's own normal is passed on, neither scaled nor flipped, so the new plane faces the
    // same way even when the offset was reversed.
    fields.normal = n;
    fields.location = location;
    fields.pcs = Pcs().Current();
    fields.creationCode = 'C';
    fields.format = g_formatFlags;
    fields.planeCode = base->m_planeCode;
    fields.directionCode = m_machine->Session().Measuring().LineAxis();
    fields.approach = m_machine->Session().Measuring().Approach();
    ent_tp* plane = m_store.CreatePlaneFeature(fields);
    if (!plane)
        return;
    if (m_computeHooks && !run.IsRunning())
        plane = m_computeHooks->EditFeatureTolerance(plane);
    m_store.AddFeature(plane);
    // Set after creation on purpose: it replaces the direction code that was filled in from the
    // measuring session's line axis.
    plane->m_directionCode = base->m_directionCode;
    plane->m_constructionCode = 'O';
    if (!plane->m_attributes)
        plane->m_attributes = new CDataArray;
    // These two attributes are what the proceeding branch above reads when this feature is
    // executed again, so distance and id must be stored in the units and form expected there.
    plane->m_attributes->AddScalar(attr::kOffsetDistance, distance);
    plane->m_attributes->AddScalar(attr::kReferencedFeature, static_cast<double>(baseId));
    if (run.IsProceeding())
        MeasureCommands::CopyRunFeatureSettings(run, plane);
    m_resultsView->ShowFeatureResult(plane);
    // Counts the new plane as a user of the base.
    base->AddReference();
    m_run->engine.AdvanceAfterFeature();
}

// Takes elements off the end, newest first, until the one with the given number is gone, and
// returns how many went. With features 1 to 5 and number 4 it undoes 5 and 4 and returns 2; with
// number 9 the last one is already lower and it returns 0.
int UndoFeaturesBackTo(const MainObject* program, std::int32_t number, const std::function<bool()>& undoLast)
{
    int undone = 0;
    while (program && program->m_featureList && !program->m_featureList->IsEmpty()) {
        const auto* last = dynamic_cast<const ent_tp*>(program->m_featureList->GetTail());
        // The number is read before the undo, which may delete the element. An element of another
        // type counts as 0 and so ends the loop for any positive number.
        const std::int32_t lastNumber = last ? last->m_featureNumber : 0;
        if (lastNumber < number)
            break;
        const int before = program->m_featureList->GetCount();
        // An undo that removes nothing would take the same element again for ever.
        if (!undoLast() || program->m_featureList->GetCount() >= before)
            break;
        ++undone;
        // Stops at the element itself, so an earlier one with the same number stays.
        if (lastNumber <= number)
            break;
    }
    return undone;
}
