/*
 * Lets the operator enter a reference length, a measured length and a compensation factor for each
 * axis. The entry mode decides whether the measured length or the factor is typed; the change
 * handlers work out the other one from the reference length. The m_updating flag keeps a text the
 * dialog writes itself from setting off those handlers. Edits stay in the fields until OnOK has
 * checked them all, and only then are they stored.
 */
#include "machine/probing/scale_setup.h"

#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <vector>

namespace {

// Registered under the dialog's IDD during static initialisation, before any instance is
// constructed.
const CDialogTemplateRegistration kScaleSetupTemplate(CScaleSetup::IDD, [] {
    using namespace dlg;
    auto axisRow = [](const char* name, int axis) {
        return Row{Label(name).Width(50), Edit(CScaleSetup::kReferenceIds[axis]).Width(110),
                   Edit(CScaleSetup::kMeasuredIds[axis]).Width(110), Edit(CScaleSetup::kFactorIds[axis]).Width(110)};
    };
    return CDialogTemplate{CScaleSetup::IDD, "Enter Scale Setup Values", Column{
        Row{Space(50), Label("Reference Length").Width(110), Label("Measured Length").Width(110),
            Label("Comp. Value").Width(110)},
        axisRow("X Axis", 0),
        axisRow("Y Axis", 1),
        axisRow("Z Axis", 2),
        axisRow("A Axis", 3),
        Row{Check(CScaleSetup::kEntryMode, LoadString(1433)), Stretch(), DefPush(IDOK, "Ok"),
            Push(IDCANCEL, "Cancel")},
    }};
});

// Maps a control id to its axis index within one column, or -1 when the id is not in that column.
int AxisOf(const UINT (&ids)[kScaleAxes], UINT id)
{
    for (int axis = 0; axis < kScaleAxes; ++axis)
        if (ids[axis] == id)
            return axis;
    return -1;
}

} // namespace

// A range entry takes in every id between its two ends, so these ranges have to follow any change
// to the id arrays. The handlers drop an id that AxisOf does not find.
BEGIN_MESSAGE_MAP(CScaleSetup, CDialog)
    ON_BN_CLICKED(CScaleSetup::kEntryMode, OnEntryMode)
    ON_CONTROL_RANGE(EN_CHANGE, CScaleSetup::kMeasuredIds[0], CScaleSetup::kMeasuredIds[2], OnChangeMeasured)
    ON_CONTROL_RANGE(EN_CHANGE, CScaleSetup::kMeasuredIds[3], CScaleSetup::kMeasuredIds[3], OnChangeMeasured)
    ON_CONTROL_RANGE(EN_CHANGE, CScaleSetup::kFactorIds[0], CScaleSetup::kFactorIds[0], OnChangeFactor)
    ON_CONTROL_RANGE(EN_CHANGE, CScaleSetup::kFactorIds[1], CScaleSetup::kFactorIds[2], OnChangeFactor)
    ON_CONTROL_RANGE(EN_CHANGE, CScaleSetup::kFactorIds[3], CScaleSetup::kFactorIds[3], OnChangeFactor)
END_MESSAGE_MAP()

CScaleSetup::CScaleSetup(CWnd* parent) : CDialog(IDD, parent), m_values(LoadScaleSetupValues()) {}

BOOL CScaleSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Setting an edit's text raises EN_CHANGE. Without the flag, filling one column would
    // recompute another from fields not yet filled, and the stored values would not be shown as
    // they are.
    m_updating = true;
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        SetDlgItemText(static_cast<int>(kReferenceIds[axis]), FormatFixed(m_values.reference[axis], 8));
        SetDlgItemText(static_cast<int>(kMeasuredIds[axis]), FormatFixed(m_values.measured[axis], 8));
        SetDlgItemText(static_cast<int>(kFactorIds[axis]), FormatFixed(m_values.factor[axis], 8));
    }
    m_updating = false;
    CheckDlgButton(static_cast<int>(kEntryMode), m_values.useCompEntry ? 1 : 0);
    ApplyEntryMode();
    return TRUE;
}

// Exactly one of the two columns is open for typing: the factors when useCompEntry is set, the
// measured lengths otherwise.
void CScaleSetup::ApplyEntryMode()
{
    const bool typed = m_values.useCompEntry;
    SetDlgItemText(static_cast<int>(kEntryMode), LoadString(typed ? 1434 : 1433));
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        if (CWnd* factor = GetDlgItem(static_cast<int>(kFactorIds[axis])))
            factor->EnableWindow(typed);
        if (CWnd* measured = GetDlgItem(static_cast<int>(kMeasuredIds[axis])))
            measured->EnableWindow(!typed);
    }
}

void CScaleSetup::OnEntryMode()
{
    // The mode is held in m_values and the check box is set from it, so the two cannot drift
    // apart.
    m_values.useCompEntry = !m_values.useCompEntry;
    CheckDlgButton(static_cast<int>(kEntryMode), m_values.useCompEntry ? 1 : 0);
    ApplyEntryMode();
}

std::optional<double> CScaleSetup::TextOf(UINT id) const
{
    // Blank reads as 0; "12,5" is no length at all, never 12.
    const std::string text = GetDlgItemText(static_cast<int>(id));
    if (text.find_first_not_of(" \t") == std::string::npos)
        return 0.0;
    double value = 0.0;
    if (!ParseWholeNumber(text, value))
        return std::nullopt;
    return value;
}

void CScaleSetup::OnChangeMeasured(UINT id)
{
    const int axis = AxisOf(kMeasuredIds, id);
    if (m_updating || axis < 0)
        return;
    // A text that is no number, as may happen halfway through typing, leaves the factor as it was.
    // A blank field counts as 0 and goes on to the calculation, which may also give no result.
    const std::optional<double> reference = TextOf(kReferenceIds[axis]), measured = TextOf(id);
    if (!reference || !measured)
        return;
    if (const std::optional<double> factor = FactorFromLengths(*reference, *measured)) {
        // Writing the factor raises its own EN_CHANGE. Unguarded, OnChangeFactor would work the
        // measured length back from the formatted factor and overwrite the text being typed.
        m_updating = true;
        SetDlgItemText(static_cast<int>(kFactorIds[axis]), ScaleValueText(*factor));
        m_updating = false;
    }
}

void CScaleSetup::OnChangeFactor(UINT id)
{
    const int axis = AxisOf(kFactorIds, id);
    if (m_updating || axis < 0)
        return;
    const std::optional<double> reference = TextOf(kReferenceIds[axis]), factor = TextOf(id);
    if (!reference || !factor)
        return;
    // The mirror of OnChangeMeasured: here the typed factor is kept and the measured length
    // follows.
    if (const std::optional<double> measured = MeasuredFromFactor(*reference, *factor)) {
        m_updating = true;
        SetDlgItemText(static_cast<int>(kMeasuredIds[axis]), ScaleValueText(*measured));
        m_updating = false;
    }
}

void CScaleSetup::OnOK()
{
    std::vector<int> ids;
    for (const auto* column : {kReferenceIds, kMeasuredIds, kFactorIds})
        for (int axis = 0; axis < kScaleAxes; ++axis)
            ids.push_back(static_cast<int>(column[axis]));
    // All columns are checked, including the one closed for typing, before any value is taken
    // over.
    if (!CheckNumberTexts(this, ids))
        return;
    // Works on a copy, so a refusal at a later axis leaves m_values whole; the copy also carries
    // the entry mode along.
    SScaleSetupValues values = m_values;
    for (int axis = 0; axis < kScaleAxes; ++axis) {
        values.reference[axis] = TextOf(kReferenceIds[axis]).value_or(0.0);
        values.measured[axis] = TextOf(kMeasuredIds[axis]).value_or(0.0);
        values.factor[axis] = TextOf(kFactorIds[axis]).value_or(0.0);
        // A blank factor reads as 0 and is refused here as well. The first such axis gets the
        // focus and the dialog stays open.
        if (values.factor[axis] == 0.0) {
            MessageBox("The compensation value of each axis must be a number other than 0.", "Scale Setup",
                       MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(static_cast<int>(kFactorIds[axis])))
                edit->SetFocus();
            return;
        }
    }
    m_values = values;
    // A failed write is reported but does not keep the dialog open: it still ends with IDOK.
    if (!StoreScaleSetupValues(m_values))
        MessageBox("The scale setup values are in force but could not be written to the settings.",
                   "Scale Setup", MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDOK);
}
