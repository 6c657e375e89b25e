// The results list's commands: the display and feature commands applied to every picked
// feature, the refresh, and the context menu of the last picked feature.
#include "results/result_win.h"

#include "geometry/fit/scan_plane_fit.h"
#include "model/attribute_ids.h"
#include "model/cad_model.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "results/result_list_host.h"
#include "results/result_menu.h"

namespace {

constexpr std::uint32_t kPickScale = 10000;

int PresetColumn()
{
    return (g_tolColumn >= 0 && g_tolColumn < kTolerancePresets) ? g_tolColumn : 0;
}

CDataArray& Bag(ent_tp& f)
{
    if (!f.m_attributes)
        f.m_attributes = new CDataArray;
    return *f.m_attributes;
}

} // namespace

BEGIN_MESSAGE_MAP(CResultWin, CListBox)
    ON_COMMAND(40154, OnInch)
    ON_COMMAND(40155, OnMetric)
    ON_COMMAND(40156, OnCartesian)
    ON_COMMAND(40157, OnPolar)
    ON_COMMAND(208, OnDecimalDegrees)
    ON_COMMAND(40183, OnDegMinSec)
    ON_COMMAND_EX(40173, OnResultCommand)
    ON_COMMAND_EX(40174, OnResultCommand)
    ON_COMMAND_EX(40175, OnResultCommand)
    ON_COMMAND_EX(40176, OnResultCommand)
    ON_COMMAND_EX(40177, OnResultCommand)
    ON_COMMAND_EX(40178, OnResultCommand)
    ON_COMMAND_EX(154, OnResultCommand)
    ON_COMMAND_EX(289, OnResultCommand)
    ON_COMMAND_EX(515, OnResultCommand)
    ON_COMMAND_EX(516, OnResultCommand)
    ON_COMMAND_EX(684, OnResultCommand)
    ON_COMMAND_EX(1093, OnResultCommand)
    ON_COMMAND_EX(747, OnResultCommand)
    ON_COMMAND(319, OnSwitchDiaRad)
    ON_COMMAND(336, OnSwitchPierceAxis)
    ON_COMMAND(223, OnTogglePrintException)
    ON_COMMAND(225, OnRefreshAll)
    ON_COMMAND(588, OnConvertToPlane)
END_MESSAGE_MAP()

void CResultWin::Refresh()
{
    if (!m_host)
        return;
    const int top = GetTopIndex();
    m_host->RebuildResultList();
    SetTopIndex(top);
    m_host->SaveRecoveryCopy();
}

BOOL CResultWin::OnResultCommand(UINT id)
{
    SetRedraw(FALSE);
    // Redrawing comes back on however the command ends.
    struct RedrawOnExit {
        CResultWin& list;
        ~RedrawOnExit() { list.SetRedraw(TRUE); }
    } redrawOnExit{*this};
    MainObject* program = m_host ? m_host->GetProgram() : nullptr;
    const std::vector<std::uint32_t> picks = m_host ? m_host->GetPickNames() : std::vector<std::uint32_t>();
    bool refresh = false;
    for (std::uint32_t pick : picks) {
        m_chosenFeature = program ? program->FindById(pick / kPickScale) : nullptr;
        if (!m_chosenFeature)
            continue; // a pick whose feature is gone applies to nothing
        if (!ApplyResultCommand(id, *m_chosenFeature))
            break;
        refresh = true;
    }
    if (!refresh)
        return TRUE;
    switch (id) {
    case 40173: case 40174: case 40175: case 40176: case 40177: case 40178:
    case 289: case 515: case 516: case 684: case 1093:
        Refresh();
        break;
    case 154:
        if (m_host)
            m_host->RedrawGraphics();
        break;
    default:
        break;
    }
    return TRUE;
}

bool CResultWin::ApplyResultCommand(UINT id, ent_tp& f)
{
    Bitflags& format = f.m_formatFlags;
    switch (id) {
    case 40173: case 40174: case 40175: case 40176: case 40177:
        Bag(f).SetPrecision(static_cast<std::int32_t>(id - 40173 + 2));
        return true;
    case 40178:
        Bag(f).SetPrecision(0); // 0: the precision of the feature's units
        return true;
    case 154:
        Bag(f).SetInt(attr::kHideFromView, Bag(f).GetInt(attr::kHideFromView) == 0 ? 1 : 0);
        return true;
    case 267:
        format.SetBit(formatbit::kMetric);
        if (g_tolColumn == 2 || g_tolColumn == 3)
            g_tolColumn -= 2;
        g_displayPrecision = g_metricPrecision[PresetColumn()];
        return true;
    case 268:
        format.ClearBit(formatbit::kMetric);
        if (g_tolColumn == 0 || g_tolColumn == 1)
            g_tolColumn += 2;
        g_displayPrecision = g_inchPrecision[PresetColumn()];
        return true;
    case 271:
    case 272:
        format.SetBit(formatbit::kPolar, id == 271);
        f.m_printFlags.SetWord(0);
        return true;
    case 274:
    case 275:
        format.SetBit(formatbit::kDms, id == 275);
        return true;
    case 289:
        if (Bag(f).HasId(attr::kExtendedLength))
            Bag(f).RemoveId(attr::kExtendedLength);
        else
            Bag(f).SetScalar(attr::kExtendedLength, 0.0);
        return true;
    case 319: {
        char* code = nullptr;
        switch (f.m_kind) {
        case Kind::Circle: code = &f.m_geometry.circle.sizeMode; break;
        case Kind::Cylinder: code = &f.m_geometry.cylinder.sizeMode; break;
        case Kind::Cone: code = &f.m_geometry.cone.sizeMode; break;
        case Kind::Sphere: code = &f.m_geometry.sphere.sizeMode; break;
        default: break;
        }
        if (code) {
            switch (*code) {
            case '2': *code = '4'; break;
            case '4': *code = '2'; break;
            case '6': *code = '8'; break;
            case '8': *code = '6'; break;
            default: break;
            }
        }
        return true;
    }
    case 336: {
        char& pierce = f.m_directionCode;
        switch (f.m_planeCode) {
        case '2': case 'A': pierce = pierce == '6' ? '9' : '6'; break;
        case '4': case 'C': pierce = pierce == '8' ? '6' : '8'; break;
        case '6': case 'B': pierce = pierce == '9' ? '8' : '9'; break;
        default: break;
        }
        return true;
    }
    case 515:
    case 516: {
        const int other = id == 515 ? 516 : 515;
        if (f.m_subtype == other)
            return false; // the other boundary: the command stops here
        if (f.m_subtype == static_cast<int>(id))
            f.m_subtype = id == 515 ? 557 : 558;
        else
            f.m_subtype = static_cast<int>(id);
        (void)FitScanPlane(f);
        return true;
    }
    case 684:
    case 1093:
        f.m_constructionChoice = static_cast<std::int32_t>(id);
        return true;
    case 747:
        Bag(f).SetInt(attr::kArcOrFullCircle, Bag(f).GetInt(attr::kArcOrFullCircle) == 747 ? 10054 : 747);
        return true;
    default:
        return true;
    }
}

void CResultWin::OnInch()
{
    OnResultCommand(268);
    Refresh();
}

void CResultWin::OnMetric()
{
    OnResultCommand(267);
    Refresh();
}

void CResultWin::OnCartesian()
{
    OnResultCommand(272);
    Refresh();
}

void CResultWin::OnPolar()
{
    OnResultCommand(271);
    Refresh();
}

void CResultWin::OnDecimalDegrees()
{
    OnResultCommand(274);
    Refresh();
}

void CResultWin::OnDegMinSec()
{
    OnResultCommand(275);
    Refresh();
}

void CResultWin::OnSwitchDiaRad()
{
    if (m_host)
        m_host->CloseProfiler();
    OnResultCommand(319);
    Refresh();
}

void CResultWin::OnSwitchPierceAxis()
{
    if (m_host)
        m_host->CloseProfiler();
    OnResultCommand(336);
    Refresh();
}

void CResultWin::OnRefreshAll()
{
    Refresh();
    if (m_host)
        m_host->RedrawGraphics();
}

void CResultWin::OnTogglePrintException()
{
    if (m_host)
        m_host->CloseProfiler();
    if (m_chosenFeature)
        m_chosenFeature->m_printFlags.SetBit(12, !m_chosenFeature->m_printFlags.IsBitSet(12));
    Refresh();
}

void CResultWin::OnConvertToPlane()
{
    ent_tp* f = m_chosenFeature;
    if (!f || f->m_kind != Kind::Line || f->m_subtype != 521)
        return;
    f->m_creationCode = 'M';
    f->m_subtype = kConvertToPlane;
    f->m_kind = Kind::Plane;
    (void)FitScanPlane(*f);
    f->m_subtype = 0;
    Refresh();
    if (m_host)
        m_host->RedrawGraphics();
}

BOOL CResultWin::PreTranslateMessage(MSG* msg)
{
    if (g_runState != 0)
        return FALSE;
    const std::vector<std::uint32_t> picks = m_host ? m_host->GetPickNames() : std::vector<std::uint32_t>();
    if (msg->message == WM_LBUTTONDBLCLK) {
        if (picks.empty() && m_host)
            m_host->SendFrameCommand(10012);
        return CListBox::PreTranslateMessage(msg);
    }
    if (msg->message != WM_RBUTTONDOWN)
        return CListBox::PreTranslateMessage(msg);
    if (picks.empty()) {
        if (m_host)
            m_host->SendFrameCommand(718);
        return CListBox::PreTranslateMessage(msg);
    }
    MainObject* program = m_host->GetProgram();
    m_chosenFeature = program ? program->FindById(picks.back() / kPickScale) : nullptr;
    if (!m_chosenFeature)
        return CListBox::PreTranslateMessage(msg);
    const CPoint point(static_cast<int>(static_cast<short>(msg->lParam & 0xFFFF)),
                       static_cast<int>(static_cast<short>((msg->lParam >> 16) & 0xFFFF)));
    ShowContextMenu(point);
    return TRUE;
}

void CResultWin::ShowContextMenu(CPoint point)
{
    ent_tp& f = *m_chosenFeature;
    const int picks = static_cast<int>(m_host->GetPickNames().size());
    const bool dcc = m_host->IsDccMachine();
    const ResultMenuFlags flags = ComputeResultMenuFlags(f, picks, dcc);
    m_menuFeatureNumber = static_cast<std::int16_t>(f.m_featureNumber);
    if (flags.closesProfiler)
        m_host->CloseProfiler();
    ClientToScreen(&point);
    // The CAD records open their attribute views, which this list does not serve yet.
    if (flags.viewDataAttribute || flags.cadStepView)
        return;
    CMenu menu;
    if (flags.profilerMenu) {
        if (!menu.LoadMenu(kResultProfilerMenu))
            return;
        CMenu* popup = menu.GetSubMenu(0);
        if (!popup)
            return;
        popup->EnableMenuItem(494, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(495, MF_BYCOMMAND | MF_GRAYED);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
        return;
    }
    if (!flags.characteristics || !menu.LoadMenu(kResultFeatureMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    const bool motionPoints = dcc || g_optionFlags.IsBitSet(optionbit::kIpGeneration);
    BuildResultFeatureMenu(*popup, f, flags, dcc, motionPoints, GetCadModel() != nullptr);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}
