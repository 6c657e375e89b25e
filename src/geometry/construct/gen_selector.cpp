/*
 * Lists the math functions and keeps m_chosenId in step with the selected row. FillList adds a row
 * for each command id, AddFunction stores the id with the row, and OnSelChange reads it back to
 * choose the formula and explanation. The caller must set m_listMode before the dialog opens,
 * since the list is filled during initialisation.
 */
#include "geometry/construct/gen_selector.h"

#include "model/command_ids.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_box.h"
#include "platform/ui/message_map.h"

namespace {

constexpr UINT kList = 5230;
constexpr UINT kFormula = 5147;
constexpr UINT kExplanation = 5282;

const CDialogTemplateRegistration kGenSelectorTemplate(CGenSelector::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CGenSelector::IDD, "Select Math Function", Column{
        ListBox(kList).Size(260, 110),
        Static(kFormula).Width(260),
        Static(kExplanation).Size(260, 60),
        OkCancel(),
    }};
});

} // namespace

BEGIN_MESSAGE_MAP(CGenSelector, CDialog)
    ON_LBN_SELCHANGE(kList, OnSelChange)
    ON_LBN_DBLCLK(kList, OnDoubleClick)
END_MESSAGE_MAP()

CGenSelector::CGenSelector(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CGenSelector::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kList)))
        list->ResetContent();
    SetDlgItemText(kFormula, "");
    SetDlgItemText(kExplanation, "");
    SetWindowText("Select Math Function");
    FillList(m_listMode);
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kList)))
        list->SetCurSel(0);
    // By Win32 convention SetCurSel sends no selection message. Without this direct call, pressing
    // OK at once would return no function.
    OnSelChange();
    return TRUE;
}

void CGenSelector::AddFunction(unsigned commandId)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    if (!list)
        return;
    const int index = list->AddString(LoadString(commandId));
    // The id is tied to the index AddString returns, so lookup doesn't depend on the order of the
    // rows.
    list->SetItemData(index, commandId);
}

void CGenSelector::FillList(int mode)
{
    // Any other mode leaves the list empty; OnSelChange then finds no selection, stores 0 and
    // blanks both texts.
    if (mode == 0 || mode == static_cast<int>(cmd::kMathFunctions))
        for (unsigned id = cmd::kMathFunctionFirst; id <= cmd::kMathFunctionLast; ++id)
            AddFunction(id);
}

void CGenSelector::OnSelChange()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    const int index = list ? list->GetCurSel() : -1;
    m_chosenId = index >= 0 ? static_cast<int>(list->GetItemData(index)) : 0;
    const char* formula = "";
    unsigned explanation = 0;
    switch (m_chosenId) {
    case cmd::kMathAverage: formula = "Average( Feat1, Feat2.....)"; explanation = 807; break;
    case cmd::kMathMinimum: formula = "Minimum( Feat1, Feat2.....)"; explanation = 809; break;
    case cmd::kMathMaximum: formula = "Maximum( Feat1, Feat2.....)"; explanation = 808; break;
    case cmd::kMathSpread: formula = "Spread( Feat1, Feat2.....)"; explanation = 810; break;
    // An id without a case here counts as no choice, even though its row can be selected.
    default: m_chosenId = 0; break;
    }
    SetDlgItemText(kFormula, formula);
    SetDlgItemText(kExplanation, explanation ? LoadString(explanation) : std::string());
}

void CGenSelector::OnDoubleClick()
{
    OnOK();
}
