/*
 * Connects the editing area's command objects to the main frame. Each host turns requests from its
 * commands into calls on the machine, the results list, the graphic window or a modal dialog, and
 * CEditingLink builds hosts and commands in dependency order. Commands and hosts share the frame's
 * machine session, so a command number set by one is seen by the others. The link also registers a
 * source of reasons for disabled commands, which lasts as long as the link does.
 */
#include "shell/editing_link.h"

#include "platform/ui/command_text.h"

#include "controls/number_pad.h"
#include "editing/feat_recall.h"
#include "editing/feature_selection_rows.h"
#include "geometry/construct/pierce_axis_dlg.h"
#include "graphics/graphics_manager.h"
#include "graphics/pick_names.h"
#include "machine/compute/compute_hooks.h"
#include "platform/string_table.h"
#include "machine/machine_link.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "platform/profile.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/run_link.h"
#include "shell/services/frame_services.h"

namespace {

constexpr unsigned kInsertionActive = 1318;
constexpr unsigned kEscCancels = 1319;
constexpr int kPickScale = 10000;
constexpr unsigned kRecallHint = 1409;
constexpr unsigned kSelectAxis = 1653;

} // namespace

// Puts the session back to no command with one required hit and drops the hits taken so far, so
// the next measurement does not start with leftovers of this one.
void CEditingHost::AbandonMeasurement()
{
    MachineLink& machine = *m_frame.m_machine;
    machine.SetHitsToGo(-1);
    machine.Session().SetCommand(0);
    machine.ClearHits();
    machine.Session().SetRequiredHits(1);
}

void CEditingHost::ShowInsertionMode()
{
    m_frame.UseReducedAccelerators();
    m_frame.UpdateToolBarImages(cmd::kToolBarMeasure);
    m_frame.m_machine->CloseGenMsgBox();
    m_frame.m_machine->ShowGenMsgBox(kInsertionActive, kEscCancels, false, false);
}

void CEditingHost::EndInsertionMode()
{
    m_frame.m_machine->CloseGenMsgBox();
    m_frame.RestoreMainMenu();
}

void CEditingHost::RecordUndoAsLastCommand()
{
    m_frame.m_resultsView->m_lastCommand = static_cast<int>(cmd::kUndo);
    m_frame.m_machine->Session().SetCommand(0);
}

// Takes the first selected line that stands for a feature: item data 120000 gives 12, 120004 fails
// the remainder test and 300 is below the scale. The result is 0 without a results window or a
// matching line.
std::int32_t CEditingHost::GetSelectedResultFeature()
{
    const CResultWin* list = m_frame.m_resultsView->m_resultWin;
    if (!list)
        return 0;
    for (int index : list->GetSelItems()) {
        const int itemData = list->GetItemData(index);
        // Feature lines carry the number times the pick scale; headers and listings do not.
        if (itemData >= kPickScale && itemData % kPickScale == 0)
            return itemData / kPickScale;
    }
    return 0;
}

bool CEditingHost::HasMotorisedHead()
{
    const int model = GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1);
    return model == 8 || model == 9 || model == 10 || model == 11 || model == 15;
}

// Runs the dialog over features 1 to lastNumber. The choice is written only after OK, so a
// cancelled dialog leaves the caller's values as they were.
bool CRecallHost::RunRecallDialog(int lastNumber, RecallChoice& choice, const RecalledFeatureMaker& recalled)
{
    CFeatRecall dialog(m_frame.m_store.Program(), &m_frame);
    dialog.SetFeatureRange(1, lastNumber, kRecallHint);
    dialog.SetRecalledFeatureMaker(recalled);
    if (dialog.DoModal() != IDOK)
        return false;
    choice.number = dialog.GetFeatureNumber();
    choice.choice = dialog.GetChoice();
    return true;
}

// With planeKeys, a digit or its letter gives a plane: 2 or A gives 'A', 6 or B gives 'B', 4 or C
// gives 'C'; another key sets key to 0 and returns false. Without planeKeys the pressed character
// is handed back as it is, and the result tells whether it is 2, 4, 6 or 9. When the pad itself
// returns non-zero, key is left untouched.
bool CRecallHost::AskPlaneKey(bool planeKeys, char& key)
{
    if (CNumberPad::AskChoice(!planeKeys) != 0)
        return false;
    const char pressed = g_numberPad.m_result;
    if (planeKeys) {
        key = pressed == '2' || pressed == 'A' ? 'A' : pressed == '6' || pressed == 'B' ? 'B'
              : pressed == '4' || pressed == 'C' ? 'C' : 0;
        return key != 0;
    }
    key = pressed;
    return pressed == '2' || pressed == '4' || pressed == '6' || pressed == '9';
}

int CRecallHost::AskPierceAxisOverIntercepts(const double intercepts[3], const double flags[3], bool plane,
                                             char linePlane)
{
    CPierceAxisDlg dialog(&m_frame);
    if (plane)
        dialog.EnableAxisButtons(intercepts, flags, LoadString(kSelectAxis), true);
    else
        dialog.LabelAxisButtons(intercepts, flags, true, linePlane);
    // The dialog ends with a character code for an axis button, or with a standard dialog result.
    // The codes '6', '8' and '9' go back unchanged, OK becomes 0 and everything else becomes -1,
    // so callers can tell a plain OK from a cancel.
    const int result = dialog.DoModal();
    if (result == '6' || result == '9' || result == '8')
        return result;
    return result == IDOK ? 0 : -1;
}

void CRecallHost::BeginCommand(int command)
{
    m_frame.m_machine->Session().SetCommand(command);
    m_frame.m_machine->ClearHits();
}

// Appends to the filter's lists without clearing them. graphicSelection is set as soon as anything
// is selected, even when no pick yields a feature id. CAD faces and curves come from the
// highlights, not from the selection. Without a graphic window the filter stays unchanged.
void CFeatureSelectionHost::GetGraphicSelection(SelectionFilter& filter)
{
    const GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    if (!graphics)
        return;
    filter.graphicSelection = !graphics->GetSelection().empty();
    for (const PickName& name : graphics->GetSelection())
        if (const std::uint32_t id = PickedFeatureId(name); id != 0)
            filter.selectedIds.push_back(id);
    for (const PickName& name : graphics->GetHighlights())
        if (name.kind == PickKind::CadFace || name.kind == PickKind::CadCurve)
            filter.cadPicks.push_back(name.name);
}

void CFeatureSelectionHost::ClearGraphicPicks()
{
    if (GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr)
        graphics->ClearSelection();
}

void CFeatureSelectionHost::RunCommand(unsigned command)
{
    // With a window the command goes through the normal message path and is finished when
    // SendMessage returns. Without one it is routed straight to the command handlers, so it still
    // runs.
    if (m_frame.GetSafeHwnd())
        m_frame.SendMessage(WM_COMMAND, command, 0);
    else
        m_frame.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
}

// Members are built in the order the struct declares them: each host before the commands that hold
// it, and commands before selection, which takes it as an argument. Keep that order when adding
// members.
CEditingLink::CEditingLink(CMainFrame& frame)
    : host(frame), commands(host, frame.m_services->document, frame.m_services->window, frame.m_services->dialogs,
                            frame.m_services->status, frame.m_machine->Motion(), frame.m_services->run),
      recallHost(frame), recall(recallHost, frame.m_services->document, frame.m_services->window,
                                frame.m_services->dialogs, frame.m_services->status, frame.m_services->run,
                                frame.m_machine->Session().Measuring()),
      selectionHost(frame),
      selection(selectionHost, frame.m_services->document, frame.m_services->window, frame.m_services->dialogs,
                frame.m_services->run, frame.m_machine->Session(), commands),
      motionPoints(host, frame.m_services->document, frame.m_services->dialogs, frame.m_machine->Motion(),
                   frame.m_services->run)
{
    // The callback captures this link, which is also the key for removing it; the link cannot be
    // copied, so both keep pointing at the same object.
    AddDisabledReasonSource(this, [this](UINT id) { return motionPoints.WhyDisabled(id); });
}

CEditingLink::~CEditingLink()
{
    // Removed before the members are destroyed, since the callback uses motionPoints.
    RemoveDisabledReasonSource(this);
}
