/*
 * Turns a click on one of six radio buttons into a command id and closes at once, with no OK
 * button. One table ties each button to its two commands and its tip, and both the tool tips and
 * the click handler read it. The return mode must be set before the click, because the handler
 * picks the command from it. Cancel leaves the stored command as it was.
 */
#include "geometry/construct/fit_dialog.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr UINT kFirstKind = 2201;
constexpr UINT kSurface = 2207;

struct KindButton {
    UINT id;
    unsigned construct;
    unsigned convert;
    unsigned tip;
};
// The ids must stay consecutive from kFirstKind, because the message map routes exactly 2201 to
// 2206.
constexpr KindButton kKinds[] = {
    {2201, cmd::kConstructLine, 964, 1057},     {2202, cmd::kConstructCircle, 752, 1068},
    {2203, cmd::kConstructPlane, 588, 1069},    {2204, cmd::kConstructCylinder, 963, 1070},
    {2205, cmd::kConstructCone, 962, 1071},     {2206, cmd::kConstructSphere, 965, 1085},
};

const CDialogTemplateRegistration kFitDialogTemplate(CFitDialog::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CFitDialog::IDD, "Fit features", Column{
        Static(5282, "Select Fit Feature"),
        Group("", Column{Radio(2201, "&Line").Group(), Radio(2202, "&Circle"), Radio(2203, "&Plane"),
                         Radio(2204, "C&ylinder"), Radio(2205, "C&one"), Radio(2206, "&Sphere"),
                         Radio(kSurface, "S&urface").Disabled()}),
        Static(5147, "Select the Feature\nto be Constructed."),
        Row{Stretch(), Push(IDCANCEL, "Cancel")},
    }};
});

} // namespace

BEGIN_MESSAGE_MAP(CFitDialog, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstKind, kFirstKind + 5, OnKind)
END_MESSAGE_MAP()

CFitDialog::CFitDialog(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CFitDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* surface = GetDlgItem(kSurface))
        surface->EnableWindow(FALSE);
    if (g_optionFlags.IsBitSet(optionbit::kToolTips) && m_toolTips.Create(this)) {
        for (const KindButton& k : kKinds)
            if (CWnd* button = GetDlgItem(k.id))
                m_toolTips.AddTool(button, LoadString(k.tip));
        // The surface button is not in the table, so its tip is added separately.
        if (CWnd* surface = GetDlgItem(kSurface))
            m_toolTips.AddTool(surface, LoadString(1086));
        m_toolTips.Activate(TRUE);
    }
    return TRUE;
}

void CFitDialog::OnKind(UINT id)
{
    // For 2204 this yields kConstructCylinder, or 963 in return mode.
    for (const KindButton& k : kKinds)
        if (k.id == id)
            m_resultCommand = m_returnMode ? k.convert : k.construct;
    EndDialog(IDOK);
}
