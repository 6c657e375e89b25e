// The main frame's results-list methods: showing a feature, rebuilding the list and
// recording program steps. The logic lives in src/results; these bodies wire it to the
// frame's program, counters and command codes.
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "platform/ob_list.h"
#include "results/program_step_table.h"
#include "results/result_dispatch.h"
#include "results/result_list_host.h"
#include "results/result_selection.h"
#include "results/result_win.h"

#include <memory>

namespace {

// Ends an active feature insertion; the commands pass on once the list is rebuilt.
void EndInsertion(CMainFrame& frame)
{
    frame.m_store.m_insertState.Deactivate();
    frame.m_store.m_insertAfterNumber = 0;
    if (g_insertSavedPcs != -1)
        g_currentPcs = g_insertSavedPcs;
}

void PassOnCommand(CMainFrame& frame)
{
    frame.m_lastCommand = frame.m_currentCommand;
    frame.m_currentCommand = 0;
}

void ShowInList(CMainFrame& frame, ent_tp& feature)
{
    ResultLineBuilder& builder = frame.m_resultWin->GetBuilder();
    builder.SetZoneCounters(frame.m_zoneCounters);
    if (ShowFeatureLines(builder, feature, frame.m_store.m_program, frame.m_titlePath))
        frame.m_lastCommand = frame.m_currentCommand;
    else
        frame.m_lastCommand = 0;
}

// What the results list asks of this frame.
class CFrameResultHost : public IResultListHost {
public:
    explicit CFrameResultHost(CMainFrame& frame) : m_frame(frame) {}
    MainObject* GetProgram() override { return m_frame.m_store.m_program; }
    std::vector<std::uint32_t> GetPickNames() override { return m_frame.m_pickNames; }
    void RebuildResultList() override { m_frame.RebuildResultList(true, false); }
    void SaveRecoveryCopy() override { m_frame.SaveRecoveryCopy(); }
    // Until the graphic window, the profiler window and the frame's window exist there
    // is nothing to redraw, close or send to.
    void RedrawGraphics() override {}
    void CloseProfiler() override {}
    void SendFrameCommand(unsigned) override {}
    bool IsDccMachine() override { return m_frame.m_dccMachine != 0; }

private:
    CMainFrame& m_frame;
};

} // namespace

void CMainFrame::AttachResultList(CResultWin* list)
{
    if (m_resultWin)
        m_resultWin->SetHost(nullptr);
    m_resultWin = list;
    if (!list)
        return;
    list->SetHost(std::make_unique<CFrameResultHost>(*this));
    list->SetZoneCounters(m_zoneCounters);
}

void CMainFrame::OnResultListSelChange()
{
    if (!m_resultWin || g_runState != 0)
        return;
    g_runFeature = nullptr;
    m_pickNames = PickNamesFromSelection(*m_resultWin, m_store.m_program);
    SyncResultSelection();
}

void CMainFrame::SyncResultSelection()
{
    if (m_resultWin)
        SelectPickedLines(*m_resultWin, m_store.m_program, m_pickNames);
}

void CMainFrame::ShowFeatureResult(ent_tp* feature)
{
    if (!m_resultWin || !feature)
        return;
    if (m_store.m_insertState.IsActive()) {
        // The rebuild shows the feature in its place among the others.
        RebuildResultList(true, false);
        return;
    }
    ShowInList(*this, *feature);
}

void CMainFrame::RebuildResultList(bool onlyWhenVisible, bool replayCad)
{
    (void)onlyWhenVisible; // without its window the list always counts as shown
    if (!m_resultWin)
        return;
    // An active insertion ends before the rebuild: ended by its first feature, it would
    // start a second rebuild in the middle of this one.
    const bool insertion = m_store.m_insertState.IsActive();
    if (insertion)
        EndInsertion(*this);
    ResultRebuildHooks hooks;
    hooks.showFeature = [this](ent_tp& f) { ShowInList(*this, f); };
    m_resultWin->SetZoneCounters(m_zoneCounters);
    std::int16_t count = static_cast<std::int16_t>(m_store.m_elementCount);
    RebuildResultLines(*m_resultWin, m_store.m_program, replayCad, hooks, count);
    m_store.m_elementCount = count;
    if (insertion)
        PassOnCommand(*this);
}

ent_tp* CMainFrame::AddProgramStep(int code, double value, const std::string& text)
{
    if (m_resultWin)
        m_resultWin->GetBuilder().ClearResultColumns();
    m_lastCommand = code;
    const ent_tp* last = m_store.GetNthFeature(-1, false);
    ProgramStepPlan plan;
    if (!MakeProgramStepPlan(code, value, text, last ? last->m_featureNumber : 0, plan))
        return nullptr;
    ent_tp* record = m_store.CreateSpecialRecord(plan.subId, plan.text, plan.value, 'C', g_formatFlags);
    if (!record)
        return nullptr;
    m_store.AddFeature(record);
    if (plan.establishesPcs && plan.pcsNumber == 1 && g_runState == 0 && m_store.m_program && m_store.m_program->m_featureList) {
        // PCS 1 is set up: the stored paths move into it, so automatic motion follows the part.
        for (POSITION pos = m_store.m_program->m_featureList->GetHeadPosition(); pos;) {
            auto* f = dynamic_cast<ent_tp*>(m_store.m_program->m_featureList->GetNext(pos));
            if (f && f->m_motionPath)
                f->m_motionPath->ConvertToPcs(g_currentPcs);
        }
    }
    return record;
}
