/*
 * Paints a dial that turns with a table angle and reports when no rotary coordinate system is
 * active. SetAngle stores the angle and its negation, then invalidates the window; OnPaint later
 * redraws everything from that stored state. Shapes and labels are placed by one polar helper, so
 * they rotate together.
 */
#include "shell/r_axis.h"

#include "model/angle_math.h"
#include "model/wcs_tp.h"
#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);

// Angle 0 points right and, because y grows downwards, 90 points down. The casts drop the fraction
// of each offset.
CPoint OnCircle(CPoint centre, int radius, double degrees)
{
    const double a = degrees / kDegreesPerRadian;
    return {centre.x + static_cast<int>(radius * std::cos(a)), centre.y + static_cast<int>(radius * std::sin(a))};
}

// The pie from direction `from` to direction `to`, swept counter-clockwise on the screen
// (towards smaller angles, since y grows downwards).
void Pie(CDC& dc, CPoint centre, int radius, double from, double to)
{
    double sweep = from - to;
    // Brings a negative sweep into range: from 10 to 350 gives -340, which becomes 20.
    while (sweep < 0)
        sweep += 360.0;
    std::vector<CPoint> points{centre};
    // Steps are about 5 degrees, so a 90 degree sweep gives 18 steps and 20 points including the
    // centre. The minimum of 2 keeps narrow slices curved.
    const int steps = std::max(2, static_cast<int>(sweep / 5.0));
    for (int i = 0; i <= steps; ++i)
        points.push_back(OnCircle(centre, radius, from - sweep * i / steps));
    dc.Polygon(points.data(), static_cast<int>(points.size()));
}

} // namespace

BEGIN_MESSAGE_MAP(CRAxis, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRAxis::CRAxis()
{
    m_labelFont.CreateFont(16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    m_textFont.CreateFont(16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
}

CRAxis::~CRAxis() = default;

BOOL CRAxis::Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, text, style, rect, parent, id);
}

void CRAxis::SetAngle(double tableAngle)
{
    // A hundredth of a degree repaints; the allowance keeps 0.01 itself above the limit.
    if (std::fabs(tableAngle - m_tableAngle) < 0.01 - 1e-9)
        return;
    m_tableAngle = tableAngle;
    m_shownAngle = -tableAngle;
    // The angle may be set before the window exists; the first paint then picks it up.
    if (m_hWnd)
        Invalidate(TRUE);
}

void CRAxis::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, kFace);
    const double theta = m_shownAngle;

    CRect box = client;
    // The margin leaves room for the labels. A 100 by 60 client gives margins of 18 and 10, a side
    // of 40, radius 20 and centre (38, 30).
    const int dx = static_cast<int>(box.Width() * 0.18);
    const int dy = static_cast<int>(box.Height() * 0.18);
    box.left += dx;
    box.right -= dx;
    box.top += dy;
    box.bottom -= dy;
    const int side = std::min(box.Width(), box.Height());
    if (side <= 0)
        return;
    const int r = side / 2;
    const CPoint c{box.left + side / 2, box.top + side / 2};

    CBrush red(RGB(255, 0, 0));
    CBrush green(RGB(0, 255, 0));
    CBrush black(RGB(0, 0, 0));
    dc.Ellipse(box.left, box.top, box.left + side, box.top + side);
    CBrush* oldBrush = dc.SelectObject(&green);
    Pie(dc, c, r, theta - 90, theta - 180);
    dc.SelectObject(&red);
    Pie(dc, c, r, theta + 90, theta);
    // The local brushes are destroyed before dc, so neither may still be selected by then.
    dc.SelectObject(oldBrush);

    CFont* oldFont = dc.SelectObject(&m_textFont);
    const std::string angleText = Format("%5.2lf", 0.0 - theta + 0.0); // never "-0.00"
    const CSize t = dc.GetTextExtent(angleText);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    dc.TextOut(c.x - t.cx / 2, c.y + t.cy / 2 - t.cy, angleText);
    dc.FrameRect(CRect(c.x - t.cx / 2, c.y - t.cy / 2, c.x - t.cx / 2 + t.cx, c.y - t.cy / 2 + t.cy), &black);

    dc.SetBkColor(kFace);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&m_labelFont);
    // At theta 0 these point up, right, down and left. A table angle of 30 makes theta -30,
    // turning them counter-clockwise on the screen.
    const struct { const char* text; double direction; } labels[] = {
        {"+Z", theta - 90}, {"-Y", theta}, {"-Z", theta + 90}, {"+Y", theta + 180}};
    for (const auto& label : labels) {
        const CSize e = dc.GetTextExtent(label.text);
        // Half the text's diagonal keeps a label outside the circle at any rotation: a 16 by 12
        // label is centred 10 pixels beyond the rim.
        const int d = static_cast<int>(std::hypot(e.cx, e.cy) / 2);
        const CPoint p = OnCircle(c, r + d, label.direction);
        dc.TextOut(p.x - e.cx / 2, p.y + e.cy / 2 - e.cy, label.text);
    }

    // Drawn last so that the notice covers whatever lies in the bottom right corner.
    if (!Pcs().Rotary().IsActive()) {
        dc.SelectObject(&m_textFont);
        const std::string text = "WCS INACTIVE";
        const CSize e = dc.GetTextExtent(text);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(255, 255, 0));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(client.right - e.cx, client.bottom - e.cy, text);
        dc.SetBkMode(TRANSPARENT);
    }
    dc.SelectObject(oldFont);
}
