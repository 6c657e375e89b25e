/*
 * Turns two circles into 22 numbered nodes, each with a model point and a picture position, and
 * reports the vector between two of them. SetFeatures comes first, then ComputeNodes, then
 * ComputeResult once an anchor and a terminus are set; the later steps refuse to work while the
 * nodes are not valid. In the dialog, PreTranslateMessage hands mouse messages over the picture to
 * MouseAt, which finds the node, updates the choice and texts and asks for a repaint. Painting and
 * picking share the node positions and the range of 11 nodes that m_alignment selects.
 */
#include "geometry/construct/extended_distances.h"

#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/settings_globals.h"
#include "platform/string_table.h"
#include "platform/ui/app.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr UINT kAlignPcs = 5021;
constexpr UINT kAlignFeatures = 5035;
constexpr UINT kCartesian = 5025;
constexpr UINT kPolar = 5036;
// The three rows match m_resultTexts and m_resultLabels by index; the third stays blank, as both
// formats fill two rows.
constexpr UINT kResultEdits[3] = {5022, 5023, 5024};
constexpr UINT kResultLabels[3] = {5096, 5097, 5098};
constexpr UINT kHoverEdits[4] = {2040, 2041, 2042, 2043};
constexpr UINT kPrompt = 5147;
// In picture units and applied to each axis separately, so the catch area is a square, not a
// circle.
constexpr int kPickTolerance = 10;

const CDialogTemplateRegistration kExtendedDistancesTemplate(CExtendedDistances::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CExtendedDistances::IDD, "Extended Distances", Column{
        Static(kPrompt).Width(640),
        Row{Picture(CExtendedDistances::kPicture, CExtendedDistances::kPictureWidth,
                    CExtendedDistances::kPictureHeight),
            Column{
                Group("Reporting Formats", Column{Radio(kCartesian, "Cartesian").Group(), Radio(kPolar, "Polar")}),
                Group("Alignments", Column{Radio(kAlignPcs, "Align in PCS").Group(),
                                           Radio(kAlignFeatures, "Align with Features")}),
                Group("Reported Result", Grid(2, {Static(kResultLabels[0]).Width(50), Edit(kResultEdits[0]).ReadOnly(),
                                                  Static(kResultLabels[1]).Width(50), Edit(kResultEdits[1]).ReadOnly(),
                                                  Static(kResultLabels[2]).Width(50), Edit(kResultEdits[2]).ReadOnly()})),
                Grid(2, {Label("X"), Edit(kHoverEdits[0]).ReadOnly().Center(), Label("Y"),
                         Edit(kHoverEdits[1]).ReadOnly().Center(), Label("Z"), Edit(kHoverEdits[2]).ReadOnly().Center(),
                         Label("Node"), Edit(kHoverEdits[3]).ReadOnly().Center()}),
                Stretch(),
                OkCancel(),
            }},
    }};
});

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

/// In-plane axes (q, r) of a plane code.
void PlaneAxes(char code, int& q, int& r)
{
    // The lower axis index always becomes q, the horizontal picture axis. Codes not named here,
    // including unknown ones, fall to X and Y.
    if (code == '4' || code == 'C') {
        q = 0;
        r = 2;
    } else if (code == '6' || code == 'B') {
        q = 1;
        r = 2;
    } else {
        q = 0;
        r = 1;
    }
}

} // namespace

// Mouse messages are absent here because they belong to the picture control's window;
// PreTranslateMessage picks them up.
BEGIN_MESSAGE_MAP(CExtendedDistances, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(kAlignPcs, OnAlignmentChoice)
    ON_BN_CLICKED(kAlignFeatures, OnAlignmentChoice)
    ON_BN_CLICKED(kCartesian, OnFormatChoice)
    ON_BN_CLICKED(kPolar, OnFormatChoice)
END_MESSAGE_MAP()

CExtendedDistances::CExtendedDistances(CWnd* parent) : CDialog(IDD, parent) {}

// Keeps the pointers, not copies, so both records must outlive their use here. The nodes are not
// refreshed: ComputeNodes has to run after a change of features.
void CExtendedDistances::SetFeatures(const ent_tp* first, const ent_tp* second, double unitFactor)
{
    m_first = first;
    m_second = second;
    m_unitFactor = unitFactor;
}

double CExtendedDistances::NodeRadius(const ent_tp& circle)
{
    // The record holds the radius for every size code; the radius codes only change how
    // the size is reported, so halving it here would put the nodes inside the outline.
    return circle.m_geometry.circle.radius;
}

bool CExtendedDistances::ComputeNodes()
{
    // Cleared before the checks, so a failed call cannot leave the nodes of earlier circles
    // usable.
    m_nodesValid = false;
    if (!m_first || !m_second)
        return false;
    int q = 0;
    int r = 1;
    // The first circle's plane sets the axes for both circles.
    PlaneAxes(m_first->m_planeCode, q, r);
    const auto centreOf = [](const ent_tp& f) {
        double c[3];
        MachineToPcs(c, f.m_geometry.circle.centre, Pcs().Current(), true);
        return Vec3::FromArray(c);
    };
    const Vec3 c1 = centreOf(*m_first);
    const Vec3 c2 = centreOf(*m_second);
    const double r1 = NodeRadius(*m_first);
    const double r2 = NodeRadius(*m_second);
    const auto qi = static_cast<std::size_t>(q);
    const auto ri = static_cast<std::size_t>(r);
    const double minQ = std::min(c1[qi] - r1, c2[qi] - r2);
    const double maxQ = std::max(c1[qi] + r1, c2[qi] + r2);
    const double minR = std::min(c1[ri] - r1, c2[ri] - r2);
    const double maxR = std::max(c1[ri] + r1, c2[ri] + r2);
    const double w = std::fabs(maxQ - minQ);
    const double h = std::fabs(maxR - minR);
    // The larger extent fills 80% of the picture height. Radius 1 circles at (0,0) and (4,0) span
    // 6 by 2, so the scale is 0.8 * 442 / 6 = 58.93 and the margins are 52.7 and 162.1, which puts
    // node 1 at about (111.6, 221). Two coinciding points of zero radius have no extent, and the
    // fixed 0.8 avoids dividing by zero.
    const double scale = std::max(w, h) > 0.0 ? 0.8 * kPictureHeight / std::max(w, h) : 0.8;
    const double marginX = (kPictureWidth - scale * w) / 2.0;
    const double marginY = (kPictureHeight - scale * h) / 2.0;
    const auto place = [&](int number, Vec3 model) {
        DistanceNode& n = m_nodes[static_cast<std::size_t>(number)];
        // Resets the whole node, picture radius included, which is why the radii of nodes 1 and 7
        // are set after all of 1 to 11 are placed.
        n = DistanceNode{};
        n.model = model;
        n.pictureX = scale * (model[qi] - minQ) + marginX;
        n.pictureY = scale * (model[ri] - minR) + marginY;
    };
    Vec3 eq;
    Vec3 er;
    eq[qi] = 1.0;
    er[ri] = 1.0;
    place(1, c1);
    place(2, c1 + r1 * eq);
    place(3, c1 - r1 * er);
    place(4, c1 - r1 * eq);
    place(5, c1 + r1 * er);
    place(6, (c1 + c2) / 2.0);
    place(7, c2);
    place(8, c2 + r2 * eq);
    place(9, c2 - r2 * er);
    place(10, c2 - r2 * eq);
    place(11, c2 + r2 * er);
    m_nodes[1].pictureRadius = scale * r1;
    m_nodes[7].pictureRadius = scale * r2;

    const Vec3 u = Unit(c2 - c1);
    const auto along = [&](double radius) { return radius * u; };
    // Turns the radius vector a quarter turn within the plane, (q, r) to (-r, q): (2, 0) becomes
    // (0, 2).
    const auto across = [&](double radius) {
        const Vec3 a = radius * u;
        Vec3 b = a;
        b[qi] = -a[ri];
        b[ri] = a[qi];
        return b;
    };
    // The centres and the midpoint do not depend on the alignment, so they are copied. This must
    // follow the placing and the radii above, or the copies would lack them.
    m_nodes[12] = m_nodes[1];
    m_nodes[17] = m_nodes[6];
    m_nodes[18] = m_nodes[7];
    // The direction runs from circle 1 to circle 2, so 13 and 21 are the facing edges and 15 and
    // 19 the far ones. With radius 1 at (0,0) and (4,0), node 13 lies at x = 1 and node 21 at x =
    // 3.
    place(13, c1 + along(r1));
    place(14, c1 + across(r1));
    place(15, c1 - along(r1));
    place(16, c1 - across(r1));
    place(19, c2 + along(r2));
    place(20, c2 + across(r2));
    place(21, c2 - along(r2));
    place(22, c2 - across(r2));
    m_nodesValid = true;
    return true;
}

// Clears the texts before checking, so a refused call blanks the display, while m_result keeps its
// former value. The node numbers are range checked because -1 means not chosen.
bool CExtendedDistances::ComputeResult()
{
    for (int i = 0; i < 3; ++i) {
        m_resultTexts[i].clear();
        m_resultLabels[i].clear();
    }
    if (!m_nodesValid || m_anchor < 1 || m_anchor > kNodeCount || m_terminus < 1 || m_terminus > kNodeCount)
        return false;
    // m_result stays in inches and only the shown texts use the unit factor. Anchor x = 1 and
    // terminus x = 3 give -2, shown as -50.8 with a factor of 25.4.
    m_result = Node(m_anchor).model - Node(m_terminus).model;
    const Vec3 v = m_result * m_unitFactor;
    const char code = m_first ? m_first->m_planeCode : 0;
    const int decimals = g_globalData.Display().Precision();
    if (m_format == 1) {
        double d[3];
        m_result.ToArray(d);
        // The angle comes from the unscaled vector, since the unit factor does not change
        // direction. It is wrapped to half a turn either way, so 270 degrees is shown as -90.
        double angle = PlaneAngle(d, code);
        WrapAngle(-kPi, kPi, angle);
        m_resultTexts[0] = Fixed(Norm(v), decimals);
        m_resultTexts[1] = Fixed(angle * kDegreesPerRadian, g_anglePrecision[g_globalData.Display().ToleranceColumn()]);
        m_resultLabels[0] = LoadString(1316);
        m_resultLabels[1] = LoadString(code == '4' || code == 'C' ? 1203 : (code == '6' || code == 'B' ? 1204 : 1202));
        return true;
    }
    if (code == '2' || code == 'A') {
        m_resultLabels[0] = "X", m_resultLabels[1] = "Y";
        m_resultTexts[0] = Fixed(v.x, decimals), m_resultTexts[1] = Fixed(v.y, decimals);
    } else if (code == '4' || code == 'C') {
        m_resultLabels[0] = "Z", m_resultLabels[1] = "X";
        m_resultTexts[0] = Fixed(v.z, decimals), m_resultTexts[1] = Fixed(v.x, decimals);
    } else if (code == '6' || code == 'B') {
        m_resultLabels[0] = "Y", m_resultLabels[1] = "Z";
        m_resultTexts[0] = Fixed(v.y, decimals), m_resultTexts[1] = Fixed(v.z, decimals);
    } else {
        m_resultLabels[0] = "X", m_resultLabels[1] = LoadString(1202);
        m_resultTexts[0] = Fixed(v.x, decimals), m_resultTexts[1] = Fixed(v.y, decimals);
    }
    return true;
}

int CExtendedDistances::NodeAt(int x, int y) const
{
    if (!m_nodesValid)
        return -1;
    // Node numbers are tied to the alignment: 1 to 11, or 12 to 22.
    const int first = m_alignment == 1 ? 12 : 1;
    // The lowest number wins where nodes overlap. With radius 1 circles touching at x = 1, nodes
    // 2, 6 and 10 coincide and 2 is returned.
    for (int i = first; i < first + 11; ++i) {
        const DistanceNode& n = Node(i);
        if (std::abs(static_cast<int>(std::lround(n.pictureX)) - x) <= kPickTolerance
            && std::abs(static_cast<int>(std::lround(n.pictureY)) - y) <= kPickTolerance)
            return i;
    }
    return -1;
}

// Flips y, as pixels count down and picture units up: pixel (100, 100) becomes (99, 353). The
// factors are fixed, so a change to the mapping or origin in OnPaint must be matched here, or
// clicks miss the drawn nodes.
void CExtendedDistances::PixelsToPicture(int px, int py, int& x, int& y)
{
    x = static_cast<int>(std::lround(px * 1.03378 - 4.0));
    y = static_cast<int>(std::lround((kPictureHeight - py) * 1.0424)) - 4;
}

BOOL CExtendedDistances::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_alignment = 0;
    m_format = 0;
    m_hover = m_anchor = m_terminus = -1;
    m_prompt = LoadString(519);
    // Without two circles this fails and the dialog still opens, but the picture stays empty, no
    // node can be picked and OnOK keeps it open.
    ComputeNodes();
    UpdateData(FALSE);
    return TRUE;
}

void CExtendedDistances::DoDataExchange(CDataExchange* pDX)
{
    // Each radio call names the first button of its group, so m_format and m_alignment hold the
    // position within the group, and their order in the template matters.
    DDX_Radio(pDX, kCartesian, m_format);
    DDX_Radio(pDX, kAlignPcs, m_alignment);
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, static_cast<int>(kResultEdits[i]), m_resultTexts[i]);
        DDX_Text(pDX, static_cast<int>(kResultLabels[i]), m_resultLabels[i]);
    }
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, static_cast<int>(kHoverEdits[i]), m_hoverTexts[i]);
    DDX_Text(pDX, kPrompt, m_prompt);
}

void CExtendedDistances::MouseAt(UINT message, int px, int py)
{
    int x = 0;
    int y = 0;
    PixelsToPicture(px, py, x, y);
    const int node = NodeAt(x, y);
    // The former state is kept so that a mouse move within the same node does not repaint the
    // picture.
    const int hover = m_hover;
    const int anchor = m_anchor;
    const int terminus = m_terminus;
    bool redraw = false;
    switch (message) {
    case WM_MOUSEMOVE:
        m_hover = node;
        if (node > 0) {
            const DistanceNode& n = Node(node);
            // Hover coordinates are the model point as stored, without the unit factor, and always
            // carry four decimals.
            for (std::size_t i = 0; i < 3; ++i)
                m_hoverTexts[i] = Fixed(n.model[i], 4);
            m_hoverTexts[3] = std::to_string(node);
        } else {
            for (std::string& text : m_hoverTexts)
                text.clear();
        }
        UpdateData(FALSE);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The left button sets the anchor, the right one the terminus. A click beside the nodes
        // keeps the earlier choice.
        if (node > 0)
            (message == WM_LBUTTONDOWN ? m_anchor : m_terminus) = node;
        ComputeResult();
        UpdateData(FALSE);
        break;
    case WM_LBUTTONDBLCLK:
        m_anchor = m_terminus = -1;
        ComputeResult();
        UpdateData(FALSE);
        // Forces a repaint even if nothing was chosen before, which the comparison below would not
        // notice.
        redraw = true;
        break;
    default:
        return;
    }
    if (redraw || hover != m_hover || anchor != m_anchor || terminus != m_terminus)
        if (CWnd* picture = GetDlgItem(kPicture)) {
            // The dialog is invalidated as well because its own OnPaint draws the picture;
            // UpdateWindow then paints without waiting for the message queue.
            picture->Invalidate();
            Invalidate();
            UpdateWindow();
        }
}

BOOL CExtendedDistances::PreTranslateMessage(MSG* pMsg)
{
    const UINT m = pMsg->message;
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK) {
        // The message's point is in the client coordinates of the window it is for.
        CWnd* picture = GetDlgItem(kPicture);
        if (picture && pMsg->hwnd == picture->GetSafeHwnd()) {
            if (m == WM_MOUSEMOVE)
                SetCursor(LoadStandardCursor(IDC_HAND));
            MouseAt(m, pMsg->pt.x, pMsg->pt.y);
        }
    }
    // The message goes on to the base class even after MouseAt has used it, so normal dialog
    // handling continues.
    return CDialog::PreTranslateMessage(pMsg);
}

void CExtendedDistances::OnOK()
{
    // Otherwise returns without a word and the dialog stays open; the same node twice would give a
    // zero vector.
    if (m_anchor > 0 && m_terminus > 0 && m_anchor != m_terminus)
        EndDialog(IDOK);
}

void CExtendedDistances::OnAlignmentChoice()
{
    UpdateData(TRUE);
    // The chosen numbers belong to the former alignment's range and would not be among the nodes
    // now drawn, so the picks start afresh.
    m_hover = m_anchor = m_terminus = -1;
    Invalidate();
}

// The chosen nodes stay, as they do not depend on the format. The texts are rebuilt and the
// picture is repainted because the dashed path differs between the formats.
void CExtendedDistances::OnFormatChoice()
{
    UpdateData(TRUE);
    ComputeResult();
    UpdateData(FALSE);
    Invalidate();
}

void CExtendedDistances::OnPaint()
{
    // Must be created even when the picture is missing: it validates the update region, without
    // which Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    CWnd* area = GetDlgItem(kPicture);
    if (!area)
        return;
    CRect client;
    area->GetClientRect(&client);
    CClientDC dc(area);
    // Filled before the mapping mode changes, because the client rectangle is in pixels.
    dc.FillSolidRect(client, RGB(255, 255, 255));
    dc.SetMapMode(MM_LOENGLISH);
    // Moves the origin to 4 pixels inside the bottom left corner; with MM_LOENGLISH y then grows
    // upwards, as in the node positions.
    dc.SetViewportOrg(4, client.Height() - 4);
    DrawPicture(dc);
}

void CExtendedDistances::DrawPicture(CDC& dc)
{
    if (!m_nodesValid)
        return;
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen dashed(PS_DASH, 0, RGB(0, 0, 192));
    CPen green(PS_SOLID, 0, RGB(0, 200, 0));
    CPen blue(PS_SOLID, 0, RGB(0, 0, 200));
    CPen* old = dc.SelectObject(&black);
    // Without a hollow brush, each shape would be filled and cover what was drawn beneath it.
    dc.SelectStockObject(NULL_BRUSH);
    // The outlines come from nodes 1 and 7 in both alignments.
    for (int centre : {1, 7}) {
        const DistanceNode& n = Node(centre);
        const int cx = static_cast<int>(std::lround(n.pictureX));
        const int cy = static_cast<int>(std::lround(n.pictureY));
        const int r = static_cast<int>(n.pictureRadius);
        dc.Ellipse(cx - r, cy + r, cx + r, cy - r);
    }
    const int first = m_alignment == 1 ? 12 : 1;
    for (int i = first; i < first + 11; ++i) {
        const DistanceNode& n = Node(i);
        const int x = static_cast<int>(std::lround(n.pictureX));
        const int y = static_cast<int>(std::lround(n.pictureY));
        const bool hovered = i == m_hover;
        if (i == m_terminus || i == m_anchor) {
            // The terminus colour wins when one node is both anchor and terminus.
            dc.SelectObject(i == m_terminus ? &blue : &green);
            const int r = hovered ? 12 : 8;
            dc.Ellipse(x - r, y + r, x + r, y - r);
        } else {
            dc.SelectObject(&black);
            const int half = hovered ? 6 : 2;
            dc.Rectangle(x - half, y + half, x + half, y - half);
        }
    }
    if (m_anchor > 0 && m_terminus > 0) {
        dc.SelectObject(&dashed);
        const DistanceNode& a = Node(m_anchor);
        const DistanceNode& t = Node(m_terminus);
        const int ax = static_cast<int>(std::lround(a.pictureX));
        const int ay = static_cast<int>(std::lround(a.pictureY));
        const int tx = static_cast<int>(std::lround(t.pictureX));
        const int ty = static_cast<int>(std::lround(t.pictureY));
        dc.MoveTo(ax, ay);
        // Cartesian shows the two components as legs, vertical first: from (100, 200) to (300, 50)
        // it passes (100, 50). Polar draws the straight line.
        if (m_format != 1)
            dc.LineTo(ax, ty);
        dc.LineTo(tx, ty);
    }
    // The pens are local, so the former pen must be back in the context before they are destroyed.
    dc.SelectObject(old);
}
