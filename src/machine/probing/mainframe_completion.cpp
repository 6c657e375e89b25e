// The frame's decision after a counted hit, and the early end of a measurement (F5):
// the hits-to-go display, and the end of commands that complete nothing of their own.
// The measure commands and the feature computations complete their own kinds.
#include "shell/mainframe.h"

#include "machine/probing/probing_globals.h"

namespace {

// Commands that the completion table hands to a computation, a qualification or a rack
// set-up step; every other command ends at the completion.
bool HasCompletionOfItsOwn(int command)
{
    switch (command) {
    case 10050: case 211: case 212: case 508: case 509: case 511:   // points
    case 10052: case 10053: case 333:                               // lines
    case 10054: case 10055: case 176: case 187:                     // circles, threads
    case 10056: case 10057: case 505:                               // planes
    case 10058: case 10059: case 10060: case 10061: case 10062: case 10063:
    case 145: case 149: case 938:
    case 238: case 264: case 265: case 286: case 287: case 291: case 292: case 297: case 299:
    case 170: case 171: case 172: case 174: case 177:               // rack set-up
    case 342: case 436: case 521:
        return true;
    default:
        return command >= 10015 && command <= 10026;  // qualification
    }
}

} // namespace

void CMainFrame::OnCompleteFeature()
{
    g_qualificationCompleted = false;
    if (m_currentCommand == 149 || m_currentCommand == 111) {
        m_hitsToGo = m_hitCount;
    } else {
        m_hitsToGo = m_hitCount < m_requiredHits ? m_requiredHits - m_hitCount : m_requiredHits;
        if (m_profiler)
            m_hitsToGo = m_hitCount;
    }
    if (HasCompletionOfItsOwn(m_currentCommand))
        return;
    m_currentCommand = 0;
    ClearHits();
    SetStatusText("");
}

void CMainFrame::OnEndMeasurement()
{
    // The Selvane gauge ends with its scan feature, never with a completion.
    if (m_currentCommand == 193)
        return;
    m_requiredHits = m_hitCount;
    OnCompleteFeature();
}
