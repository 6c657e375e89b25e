#include "machine/paths/machine_paths.h"

#include "machine/compute/feature_computations.h"
#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/paths/auto_line.h"
#include "machine/paths/auto_thread.h"
#include "machine/paths/circle_edit.h"
#include "machine/paths/home.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/globals.h"

MachinePaths::MachinePaths(MachineLink& link)
    : m_link(link), m_autoLine(std::make_unique<CAutoLine>(link)), m_autoThread(std::make_unique<CAutoThread>(link))
{
    FeatureComputations& computations = link.Host().GetComputations();
    computations.m_lineTaught = [this](Vec3 start, Vec3 end) {
        m_link.ClearHits();
        m_link.Session().SetCommand(0);
        m_autoLine->OnLineTaught(start, end);
    };
    computations.m_circleTaught = [this](Vec3 centre, double radius, double start, double stop) {
        if (m_link.Session().Command() != static_cast<int>(cmd::kAutoThread))
            return false;
        m_link.ClearHits();
        m_link.Session().SetCommand(0);
        m_autoThread->OnThreadTaught(centre, radius, start, stop);
        return true;
    };
}

MachinePaths::~MachinePaths()
{
    FeatureComputations& computations = m_link.Host().GetComputations();
    computations.m_lineTaught = nullptr;
    computations.m_circleTaught = nullptr;
}

bool MachinePaths::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kAutoLine:
    case cmd::kAutoThread:
    case cmd::kAutoCircleEditor:
    case cmd::kHomeSystem:
        enabled = g_runState == 0;
        return true;
    default:
        return false;
    }
}

bool MachinePaths::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kAutoLine: OnAutoLine(); return true;
    case cmd::kAutoThread: OnAutoThread(); return true;
    case cmd::kAutoCircleEditor: OnAutoCircleEditor(); return true;
    case cmd::kHomeSystem: OnHomeTheSystem(); return true;
    default: return false;
    }
}

namespace {

// A teach left unfinished when its dialog closes ends with it.
void EndUnfinishedTeach(MachineLink& link, unsigned command)
{
    if (link.Session().Command() == static_cast<int>(command)) {
        link.Session().SetCommand(0);
        link.ClearHits();
        link.Host().SetStatusText(std::string());
    }
}

} // namespace

void MachinePaths::OnAutoLine()
{
    (void)m_autoLine->DoModal();
    EndUnfinishedTeach(m_link, cmd::kAutoLine);
}

void MachinePaths::OnAutoThread()
{
    m_autoThread->PrepareNew(m_link.Host().GetStore().m_lastFeatureNumber + 1);
    (void)m_autoThread->DoModal();
    EndUnfinishedTeach(m_link, cmd::kAutoThread);
}

void MachinePaths::OnAutoCircleEditor()
{
    CCircleEdit editor(m_link);
    editor.PrepareNew();
    (void)editor.DoModal();
}

void MachinePaths::OnHomeTheSystem()
{
    CHome dialog(m_link.Host().GetController(), m_link.Host().GetMainWindow());
    (void)dialog.DoModal();
}
