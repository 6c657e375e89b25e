/*
 * Connects the profile area and the 3-D view's profile display to the frame. Requests are
 * forwarded to the graphic window, the machine link or the feature store, and a missing graphic
 * window or machine link gives no action or a null result.
 */
#include "shell/profile_link.h"

#include "editing/feat_recall.h"
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "graphics/graphics_manager.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"

CProfileLink::CProfileLink(CMainFrame& frame)
    : host(frame), commands(host, frame.m_services->document, frame.m_services->window, frame.m_services->status,
                            frame.m_services->dialogs, frame.m_services->run)
{
}

void CWhiskerDisplayLink::RebuildProfileList(const WhiskerSettings& s)
{
    GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr;
    if (!graphics)
        return;
    // The settings cross from one struct to another field by field, so a new field reaches the
    // graphics only if it is copied here too.
    ProfileWhiskerSettings settings;
    settings.whiskerLength = s.whiskerLength;
    settings.plusTolerance = s.plusTolerance;
    settings.minusTolerance = s.minusTolerance;
    settings.probeOffset = s.probeOffset;
    settings.manualOffset = s.manualOffset;
    graphics->RebuildProfileList(settings);
}

void CWhiskerDisplayLink::ClearProfileList()
{
    if (GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr)
        graphics->ClearProfileList();
}

void CProfileFrameHost::FocusMainWindow()
{
    if (m_frame.GetSafeHwnd())
        m_frame.SetFocus();
}

IMeasuringSession* CProfileFrameHost::Session()
{
    return m_frame.m_machine ? &m_frame.m_machine->Session() : nullptr;
}

CProfiler*& CProfileFrameHost::ProfilerSlot()
{
    // Returned by reference, so the caller can set or clear the frame's own pointer, not a copy of
    // it.
    return m_frame.m_profiler;
}

bool CProfileFrameHost::AskFeatureNumber(int last, int& number)
{
    constexpr unsigned kEditFeaturePrompt = 1160; // "Edit Feature #"
    CFeatRecall dialog(m_frame.m_store.Program(), &m_frame);
    dialog.SetFeatureRange(1, last, kEditFeaturePrompt);
    if (dialog.DoModal() != IDOK)
        return false;
    // Written only after OK; on cancel the caller's number keeps its old value.
    number = dialog.GetFeatureNumber();
    return true;
}
