/*
 * Gives the option pages their shared behaviour: filling controls without marking the page as
 * edited, relaying tool tips, and recording the active page. Fills run under m_filling, which
 * MarkModified tests before it enables Apply. Profile writes made here for a page go through the
 * shared context, so a refusal is reported after the sheet closes.
 */
#include "shell/options/options_page.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool WriteOptionWord()
{
    // The word is stored as a double, which holds any 32-bit value exactly, so no option bit is
    // lost.
    return WriteProfileDouble(kSystemSettings, "cflags", static_cast<double>(g_optionFlags.GetWord()), 1);
}

BOOL OptionsPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTipsMade)
        m_toolTips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL OptionsPage::OnInitDialog()
{
    m_filling = true;
    CPropertyPage::OnInitDialog();
    m_filling = false;
    return TRUE;
}

void OptionsPage::ShowControls()
{
    // The earlier value is restored rather than cleared, so a call made during OnInitDialog does
    // not end that fill early.
    const bool filling = m_filling;
    m_filling = true;
    UpdateData(FALSE);
    m_filling = filling;
}

void OptionsPage::StoreDefaultPage()
{
    if (CPropertySheet* sheet = GetSheet())
        m_ctx.Note(WriteProfileInt(kSystemSettings, "default page", sheet->GetActiveIndex()));
}

void OptionsPage::CreateToolTips(const std::vector<std::pair<UINT, UINT>>& tips)
{
    // Later calls skip the creation and only switch the tips on or off by the current option bit.
    if (!m_toolTipsMade && m_hWnd) {
        m_toolTips.Create(this);
        for (const auto& [control, text] : tips)
            if (CWnd* item = GetDlgItem(static_cast<int>(control)))
                m_toolTips.AddTool(item, LoadString(text));
        m_toolTipsMade = true;
    }
    if (m_toolTipsMade)
        m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
}

double OptionsPage::UnitFactor()
{
    return UnitScale();
}

bool ParseNumberText(std::string_view text, double& value)
{
    return ParseWholeNumber(text, value);
}

void DDV_NumberText(CDataExchange* pDX, int id, const std::string& text, double minimum, double maximum)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Names the edit first, so that a failed check can return the focus to it.
    pDX->PrepareEditCtrl(id);
    double value = 0;
    if (!ParseNumberText(text, value)) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    DDV_MinMaxDouble(pDX, value, minimum, maximum);
}
