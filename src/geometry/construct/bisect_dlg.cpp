/*
 * Shows two candidate bisectors in two columns of read-only fields and records which one the
 * operator picks. On opening, the dialog checks that both features are of the same supported kind,
 * then fills each column by a line or a plane routine. These convert machine coordinates to the
 * feature's own coordinate system, work out intercepts and angles, and pass six labels and six
 * values to a shared setter. For lines, the preselected radio button depends on the projected
 * angles; the choice is read back when OK is pressed.
 */
#include "geometry/construct/bisect_dlg.h"

#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/text_format.h"
#include "model/planar_constructions.h"
#include "model/settings_globals.h"
#include "model/vector_math.h"
#include "platform/string_table.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog_template.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr UINT kRadio1 = 5021;
constexpr UINT kRadio2 = 5028;
constexpr UINT kLabels[2] = {5035, 5041};  // six labels per column
constexpr UINT kEdits[2] = {5022, 5029};   // six edits per column
// Compared with lengths in inches, before unit scaling.
constexpr double kLimit = 10000.0;
// Added to normal components before dividing, so a component of 0 gives a huge intercept instead
// of a division by zero.
constexpr double kTiny = 1e-7;

dlg::Item ColumnItems(int c)
{
    using namespace dlg;
    // Control numbers run on from the column's base: labels 5035 to 5040 and edits 5022 to 5027
    // for the first column, 5041 to 5046 and 5029 to 5034 for the second. Offsets 0 to 2 are
    // pierce points and 3 to 5 attitudes, the order SetColumn expects.
    const UINT l = kLabels[c];
    const UINT e = kEdits[c];
    return Column{
        Group("Pierce Points", Grid(2, {Static(l).Width(40), Edit(e).ReadOnly().Width(120), Static(l + 1),
                                        Edit(e + 1).ReadOnly().Width(120), Static(l + 2),
                                        Edit(e + 2).ReadOnly().Width(120)})),
        Group("Attitudes", Grid(2, {Static(l + 3).Width(40), Edit(e + 3).ReadOnly().Width(120), Static(l + 4),
                                    Edit(e + 4).ReadOnly().Width(120), Static(l + 5),
                                    Edit(e + 5).ReadOnly().Width(120)})),
    };
}

// A namespace-scope object, so the template is registered during static initialisation, before a
// dialog can be opened from main program code.
const CDialogTemplateRegistration kBisectDlgTemplate(CBisectDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CBisectDlg::IDD, "Bisect", Column{
        Row{Column{Radio(kRadio1, "Item 1").Group(), ColumnItems(0)}, Column{Radio(kRadio2, "Item 2"), ColumnItems(1)}},
        OkCancel(),
    }};
});

std::string Length(double inches, double scale)
{
    // Tests the size before scaling, so switching units does not change which lengths are replaced
    // by the text.
    if (std::fabs(inches) >= kLimit)
        return LoadString(1157);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", g_globalData.Display().Precision(), inches * scale);
    return text;
}

std::string Angle(double degrees, const ent_tp& f)
{
    char text[64];
    // The feature's own format flags choose degrees, minutes and seconds; otherwise the number of
    // decimals follows the global tolerance column.
    if (f.m_formatFlags.IsBitSet(formatbit::kDms))
        return FormatDms(degrees);
    std::snprintf(text, sizeof text, "%.*f", g_anglePrecision[g_globalData.Display().ToleranceColumn()], degrees);
    return text;
}

std::string Replace1(unsigned id, const char* value)
{
    std::string text = LoadString(id);
    // Replaces the first "%1" only; a text without the mark is returned unchanged.
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

// Both features are kept by reference, so they must outlive the dialog.
CBisectDlg::CBisectDlg(const ent_tp& first, const ent_tp& second, CWnd* parent)
    : CDialog(IDD, parent), m_first(first), m_second(second)
{
}

void CBisectDlg::SetColumn(int column, const std::string labels[6], const std::string values[6])
{
    const int c = column - 1;
    for (UINT i = 0; i < 6; ++i) {
        SetDlgItemText(kLabels[c] + i, labels[i]);
        SetDlgItemText(kEdits[c] + i, values[i]);
    }
}

void CBisectDlg::FillLineColumn(int column, const ent_tp& line)
{
    const short pcs = static_cast<short>(line.m_pcsNumber);
    double p0[3];
    double p1[3];
    MachineToPcs(p0, line.m_geometry.line.start, pcs, true);
    MachineToPcs(p1, line.m_geometry.line.end, pcs, true);
    // r and s are the indexes of the two axes that span the working plane, in label order: ZX
    // gives 2 and 0, so Z is shown first.
    int r = 2;
    int s = 0;
    std::string labels[6];
    if (line.m_planeCode == '2' || line.m_planeCode == 'A') {
        labels[0] = "X", labels[1] = "Y", labels[3] = "XY", r = 0, s = 1;
    } else if (line.m_planeCode == '6' || line.m_planeCode == 'B') {
        labels[0] = "Y", labels[1] = "Z", labels[3] = "YZ", r = 1, s = 2;
    } else {
        labels[0] = "Z", labels[1] = "X", labels[3] = "ZX", r = 2, s = 0;
    }
    labels[4] = LoadString(1094);
    double intercept[3] = {0.0, 0.0, 0.0};
    double parallel[3] = {0.0, 0.0, 0.0};
    double nearAxis[3] = {0.0, 0.0, 0.0};
    LineAxisIntercept(p0, p1, intercept, line.m_planeCode, parallel, nearAxis);
    const double scale = line.GetUnitScale();
    // Rows 2 and 5 stay empty for a line, which blanks the third field of both groups.
    std::string values[6];
    // The parallel flag is tested first, because a line parallel to an axis has no usable
    // intercept on it.
    values[0] = parallel[r] != 0.0 ? LoadString(1307) : Length(intercept[r], scale);
    values[1] = parallel[s] != 0.0 ? LoadString(1307) : Length(intercept[s], scale);
    double point[3];
    short axis = 0;
    double angle = 0.0;
    line.GetProjectedLine(point, axis, angle, false, -1);
    WrapAngle(-kPi, kPi, angle);
    // The same line seen in the opposite direction: 30 degrees gives -150, and -30 gives -210,
    // which wraps to 150.
    double supplement = angle - kPi;
    WrapAngle(-kPi, kPi, supplement);
    values[3] = Angle(angle * kDegreesPerRadian, line);
    values[4] = Angle(supplement * kDegreesPerRadian, line);
    SetColumn(column, labels, values);
}

void CBisectDlg::FillPlaneColumn(int column, const ent_tp& plane)
{
    const short pcs = static_cast<short>(plane.m_pcsNumber);
    double p[3];
    double n[3];
    MachineToPcs(p, plane.m_geometry.plane.point, pcs, true);
    MachineToPcsVector(n, plane.m_geometry.plane.normal, pcs);
    VecNormalize(n, n, 3);
    // With a unit normal, d is the signed distance of the plane from the origin, and the plane
    // meets axis i at d / n[i]. For n = (0, 0, 1) and d = 5, Z reads about 5, while X becomes 5 /
    // 1e-7 = 5e7 and is replaced by the limit text.
    const double d = VecDot(p, n, 3);
    const double scale = plane.GetUnitScale();
    std::string labels[6] = {"X", "Y", "Z", "XY", "YZ", "ZX"};
    std::string values[6];
    for (int i = 0; i < 3; ++i)
        values[i] = Length(d / (n[i] + kTiny), scale);
    // The subtraction can leave the range of -180 to 180, so the loops bring it back: an angle of
    // -120 gives 210, shown as -150.
    double zx = 90.0 - VecAngleDeg2D(n[2], n[0]);
    while (zx > 180.0)
        zx -= 360.0;
    while (zx < -180.0)
        zx += 360.0;
    values[3] = Angle(VecAngleDeg2D(n[0], n[1]), plane);
    values[4] = Angle(VecAngleDeg2D(n[1], n[2]), plane);
    values[5] = Angle(zx, plane);
    SetColumn(column, labels, values);
}

BOOL CBisectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must come before the columns are filled, since the fill routines read the line or plane
    // geometry without checking the kind.
    if (m_first.m_kind != m_second.m_kind || (m_first.m_kind != Kind::Line && m_first.m_kind != Kind::Plane)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const bool lines = m_first.m_kind == Kind::Line;
    SetWindowText(LoadString(lines ? 1014 : 1009));
    SetDlgItemText(kRadio1, Replace1(lines ? 1016 : 1020, "1"));
    SetDlgItemText(kRadio2, Replace1(lines ? 1016 : 1020, "2"));
    int selected = 1;
    if (lines) {
        FillLineColumn(1, m_first);
        FillLineColumn(2, m_second);
        // The bisector with the smaller projected angle (wrapped into 0..pi) comes first.
        const auto projected = [](const ent_tp& f) {
            double point[3];
            short axis = 0;
            double angle = 0.0;
            f.GetProjectedLine(point, axis, angle, false, -1);
            WrapAngle(-kPi, kPi, angle);
            return angle < 0.0 ? angle + kPi : angle;
        };
        // A projected angle of -30 degrees counts as 150, so a partner at 60 is preselected. Equal
        // angles select the second; planes keep the first.
        selected = projected(m_first) < projected(m_second) ? 1 : 2;
    } else {
        FillPlaneColumn(1, m_first);
        FillPlaneColumn(2, m_second);
    }
    CheckRadioButton(kRadio1, kRadio2, selected == 1 ? kRadio1 : kRadio2);
    return TRUE;
}

void CBisectDlg::OnOK()
{
    // Read before the base class closes the dialog. Cancel does not pass through here and leaves
    // m_choice as it was.
    m_choice = IsDlgButtonChecked(kRadio1) ? 1 : 2;
    CDialog::OnOK();
}
