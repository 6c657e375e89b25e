/*
 * Keeps the repeat settings as text while the dialog is open and turns them into numbers on
 * request. DoDataExchange moves the radio choice, labels and values between members and controls.
 * Both radio handlers pull the typed text in, settle m_method, then push everything back out. OK
 * closes the dialog only after Validate, and GetArrayParameters then converts the members that
 * remain.
 */
#include "geometry/nominal/geometry_array_builder.h"

#include "model/unit_scale.h"
#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <cstdlib>

namespace {

constexpr UINT kCartesian = 5021;
constexpr UINT kPolar = 5035;
constexpr UINT kLabels[3] = {2039, 2040, 2041};
constexpr UINT kEdits[3] = {2043, 2044, 2045};
constexpr UINT kCount = 2046;

const CDialogTemplateRegistration kGeometryArrayBuilderTemplate(CGeometryArrayBuilder::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CGeometryArrayBuilder::IDD, "Geometry Array Builder", Column{
        Group("Select Method", Row{Radio(kCartesian, "Cartesian").Group(), Radio(kPolar, "Polar")}),
        Grid(2, {Static(kLabels[0]).Width(60), Edit(kEdits[0]).Width(120), Static(kLabels[1]),
                 Edit(kEdits[1]).Width(120), Static(kLabels[2]), Edit(kEdits[2]).Width(120),
                 Label("Number of Items:"), Edit(kCount, ES_NUMBER).Width(120)}),
        OkCancel(),
    }};
});

} // namespace

BEGIN_MESSAGE_MAP(CGeometryArrayBuilder, CDialog)
    ON_BN_CLICKED(kCartesian, OnCartesian)
    ON_BN_CLICKED(kPolar, OnPolar)
END_MESSAGE_MAP()

CGeometryArrayBuilder::CGeometryArrayBuilder(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CGeometryArrayBuilder::OnInitDialog()
{
    // The base class's OnInitDialog sends the members to the controls, as in MFC, so the label
    // strings have to be filled before it runs.
    UpdateLabels();
    CDialog::OnInitDialog();
    UpdateLabels();
    return TRUE;
}

void CGeometryArrayBuilder::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kCartesian, m_method);
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, static_cast<int>(kLabels[i]), m_labels[i]);
        DDX_Text(pDX, static_cast<int>(kEdits[i]), m_values[i]);
    }
    DDX_Text(pDX, kCount, m_count);
}

// Polar mode uses only the first value, so the other two labels are blanked and their edits hidden
// and disabled. The label strings show up on screen only with the next UpdateData(FALSE).
void CGeometryArrayBuilder::UpdateLabels()
{
    const bool polar = m_method == 1;
    m_labels[0] = polar ? LoadString(1093) : LoadString(1039);
    m_labels[1] = polar ? std::string() : LoadString(1040);
    m_labels[2] = polar ? std::string() : LoadString(1041);
    for (int i = 1; i < 3; ++i) {
        if (CWnd* edit = GetSafeHwnd() ? GetDlgItem(kEdits[i]) : nullptr) {
            edit->EnableWindow(!polar);
            edit->ShowWindow(polar ? SW_HIDE : SW_SHOW);
        }
    }
}

// Also works without a window: the members are then tested only for being non-empty, and the
// number check on the controls is skipped.
bool CGeometryArrayBuilder::Validate()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
    if (m_count.empty())
        return false;
    if (m_method == 1)
        return !m_values[0].empty() && (!GetSafeHwnd() || CheckNumberTexts(this, {kEdits[0], kCount}));
    return !m_values[0].empty() && !m_values[1].empty() && !m_values[2].empty() &&
           (!GetSafeHwnd() || CheckNumberTexts(this, {kEdits[0], kEdits[1], kEdits[2], kCount}));
}

void CGeometryArrayBuilder::OnOK()
{
    if (Validate())
        EndDialog(IDOK);
}

void CGeometryArrayBuilder::OnCartesian()
{
    // Saves the typed text first; without it the UpdateData(FALSE) below would overwrite the edits
    // with older member values.
    UpdateData(TRUE);
    m_method = 0;
    UpdateLabels();
    UpdateData(FALSE);
}

void CGeometryArrayBuilder::OnPolar()
{
    UpdateData(TRUE);
    if (m_kind != 1 && m_kind != 4) {
        AfxMessageBox(LoadString(1403), MB_OK | MB_ICONEXCLAMATION);
        // The exchange above has already read the polar radio into m_method, so it is set back to
        // 0 for UpdateData(FALSE) to reselect Cartesian.
        m_method = 0;
    } else {
        m_method = 1;
        UpdateLabels();
    }
    UpdateData(FALSE);
}

bool CGeometryArrayBuilder::GetArrayParameters(GeometryArrayParams& params) const
{
    if (m_method == 1) {
        params.angleStep = std::atof(m_values[0].c_str());
    } else {
        // With a scale of 25.4, a typed 50.8 becomes an increment of 2. Text that atof cannot read
        // counts as 0.
        const double scale = UnitScale();
        params.dx = std::atof(m_values[0].c_str()) / scale;
        params.dy = std::atof(m_values[1].c_str()) / scale;
        params.dz = std::atof(m_values[2].c_str()) / scale;
    }
    params.count = std::atoi(m_count.c_str());
    params.polar = m_method;
    return true;
}
