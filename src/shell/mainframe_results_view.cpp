// The main window's commands on the results list as a whole: scrolling, the screen mode,
// the program-wide display modes with the steps that record them, the out-of-tolerance and
// hit switches, the diagnostic listing and the display font size.
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "results/result_globals.h"
#include "results/result_win.h"

#include <algorithm>

namespace {

// Lines per page command, a fixed number whatever the height of the window.
constexpr int kPage = 15;

// Falls back to column 0 when g_tolColumn is out of range, so the precision tables are not read
// outside their bounds.
int PresetColumn()
{
    return (g_tolColumn >= 0 && g_tolColumn < kTolerancePresets) ? g_tolColumn : 0;
}

// Flips a bit of the program's format word and records the switch as a shown step.
void SwitchMode(CMainFrame& frame, int bit, int stepWhenOn, int stepWhenOff)
{
    frame.m_lastCommand = 0;
    // The flip comes before the step is recorded, because AddProgramStep creates the record with
    // the current g_formatFlags.
    g_formatFlags.SetBit(bit, !g_formatFlags.IsBitSet(bit));
    // Bit 0 chooses between inch and metric, and each has its own precision, so the displayed one
    // is fetched again.
    if (bit == 0)
        g_displayPrecision = g_formatFlags.IsBitSet(formatbit::kMetric) ? g_metricPrecision[PresetColumn()]
                                                       : g_inchPrecision[PresetColumn()];
    const bool on = g_formatFlags.IsBitSet(bit);
    const double modeChange = g_formatFlags.IsBitSet(formatbit::kModeChange) ? 1.0 : 0.0;
    // The step names the mode just entered, and its value is 1 or 0 for the mode change bit. A
    // null step is ignored by ShowFeatureResult.
    ent_tp* step = frame.AddProgramStep(on ? stepWhenOn : stepWhenOff, modeChange, std::string());
    frame.ShowFeatureResult(step);
}

} // namespace

bool CMainFrame::OnScrollResults(unsigned id)
{
    if (!m_resultWin)
        return true;
    int top = m_resultWin->GetTopIndex();
    switch (id) {
    case 40205: top = std::max(top - 1, 0); break;
    case 40206: ++top; break;
    case 40207: top = std::max(top - kPage, 0); break;
    case 40208: top += kPage; break;
    case 40209: top = 0; break;
    // Leaves the last page in view: 40 lines give a top of 25, and fewer than 15 give 0.
    case 1005: top = std::max(m_resultWin->GetCount() - kPage, 0); break;
    default: return true;
    }
    m_resultWin->SetTopIndex(top);
    return true;
}

bool CMainFrame::OnResultsScreenMode(unsigned id)
{
    if (id == 230)
        g_resultsFullScreen = false;
    else if (id == 40222)
        g_resultsFullScreen = true;
    else if (id == 10146)
        g_resultsFullScreen = !g_resultsFullScreen;
    // The list object can exist before its window does, so the handle is checked too.
    if (m_resultWin && m_resultWin->GetSafeHwnd())
        m_resultWin->UpdateWindow();
    return true;
}

void CMainFrame::OnToggleInchMetric()
{
    // Bit 0 set means metric, so 1190 records the change to metric and 1189 the change back to
    // inch.
    SwitchMode(*this, 0, 1190, 1189);
}

void CMainFrame::OnToggleCartesianPolar()
{
    SwitchMode(*this, 1, 1191, 1192);
}

void CMainFrame::OnToggleDmsDecimal()
{
    SwitchMode(*this, 11, 1208, 1195);
}

void CMainFrame::OnToggleOotOnly()
{
    // Only the switch changes: no step is recorded and the list is not rebuilt.
    g_printOutOfTolOnly = !g_printOutOfTolOnly;
}

bool CMainFrame::OnShowHits(unsigned id)
{
    if (id == 228)
        g_displayHits = true;
    else if (id == 229)
        g_displayHits = false;
    else if (id == 10176)
        g_displayHits = !g_displayHits;
    return true;
}

void CMainFrame::OnToggleFeatureListDump()
{
    if (!m_resultWin)
        return;
    // Flipped only when there is a list, so the switch always matches a listing that could be
    // shown.
    g_featureListDump = !g_featureListDump;
    if (!g_featureListDump) {
        RebuildResultList(true, false);
        return;
    }
    m_resultWin->RemoveAllLines();
    // Redrawing is off while the lines are added and goes on again at the end, also when there is
    // no program.
    m_resultWin->SetRedraw(FALSE);
    if (m_store.m_program && m_store.m_program->m_featureList) {
        m_store.m_elementCount = static_cast<std::int16_t>(m_store.m_program->m_featureList->GetCount());
        int position = 0;
        // The position advances for skipped entries as well, so it stays the true place in the
        // feature list.
        for (POSITION pos = m_store.m_program->m_featureList->GetHeadPosition(); pos; ++position) {
            const auto* f = dynamic_cast<const ent_tp*>(m_store.m_program->m_featureList->GetNext(pos));
            if (!f)
                continue;
            m_resultWin->AddLine(Format("Position: %d %d ", position, f->m_kind)
                                     + f->GetDescription(true, true, -1, false, false),
                                 0, ++g_resultLineCounter);
        }
    }
    m_resultWin->SetRedraw(TRUE);
}

bool CMainFrame::OnReportFontSize(unsigned id)
{
    const int size = id == 707 ? 150 : id == 708 ? 180 : 120;
    // A size that was never stored counts as 120, so choosing 120 then brings up no message.
    if (size != GetProfileInt("SYSTEM SETTINGS", "Dspl font size", 120))
        AfxMessageBox(705, MB_ICONEXCLAMATION | MB_OKCANCEL);
    WriteProfileInt("SYSTEM SETTINGS", "Dspl font size", size);
    return true;
}
