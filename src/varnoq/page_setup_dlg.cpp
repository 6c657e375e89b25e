/*
 * Lets the user choose paper, orientation and four margins, and stores them in the public members
 * only when the page keeps enough room. OnInitDialog turns those members into texts and indexes,
 * DoDataExchange moves these to and from the controls, and OnOK checks them against the chosen
 * page before storing anything. Margins are typed in inches and kept in thousandths; index 0 to 3
 * means left, top, right, bottom throughout.
 */
#include "varnoq/page_setup_dlg.h"

#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "varnoq/varnoq_dialog_templates.h"

#include <cmath>
#include <cstdlib>

namespace {

const char* const kNames[4] = {"left", "top", "right", "bottom"};
const char* const kPaperNames[] = {"Letter (8.5 x 11 in)", "Legal (8.5 x 14 in)", "A4 (210 x 297 mm)"};
// In the order of kPaperNames, because the combo box index picks the paper here; the code below
// counts on three entries.
const PaperSize kPapers[] = {PaperSize::Letter, PaperSize::Legal, PaperSize::A4};

const CDialogTemplateRegistration kPageSetupDlgTemplate(VarnoqDialogTemplates(), CPageSetupDlg::IDD, [] {
    using namespace dlg;
    using D = CPageSetupDlg;
    return CDialogTemplate(D::IDD, "Page Setup", Column{
        Group("Margins (inches)", Grid(4, {Label("Left:"), Edit(D::kLeft).Width(80), Label("Right:"),
                                           Edit(D::kLeft + 2).Width(80), Label("Top:"), Edit(D::kLeft + 1).Width(80),
                                           Label("Bottom:"), Edit(D::kLeft + 3).Width(80)})),
        Group("Paper", Row{Combo(D::kPaper).Width(180), Radio(D::kPortrait, "Portrait").Group(),
                           Radio(D::kPortrait + 1, "Landscape")}),
        Static(D::kMessage).Width(360),
        OkCancel(),
    });
});

} // namespace

std::string CheckPageMargins(const std::string texts[4], double width, double height, PageMargins& margins)
{
    double inches[4] = {};
    for (int i = 0; i < 4; ++i) {
        // strtod stops at the first character it cannot use, so "half" leaves end at the h; blanks
        // after a number are allowed.
        char* end = nullptr;
        inches[i] = std::strtod(texts[i].c_str(), &end);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        // An empty text leaves end on the terminator and needs its own test; isfinite refuses
        // "inf" and "nan", which strtod accepts.
        if (texts[i].empty() || !end || *end != '\0' || !std::isfinite(inches[i]) || inches[i] < 0)
            return Format("The %s margin \"%s\" is not a length in inches from 0 up.", kNames[i], texts[i].c_str());
    }
    // Exactly 2 inches is enough: 8.5 - 3.25 - 3.25 = 2.0 passes, 8.5 - 3.5 - 3.1 = 1.9 does not.
    if (width - inches[0] - inches[2] < 2.0 || height - inches[1] - inches[3] < 2.0)
        return "The margins leave less than 2 inches of the page for the chart.";
    // Set only after every check, so a refusal leaves margins as they were. Halves round up:
    // 0.0625 inches becomes 63.
    margins.left = static_cast<int>(std::lround(inches[0] * 1000));
    margins.top = static_cast<int>(std::lround(inches[1] * 1000));
    margins.right = static_cast<int>(std::lround(inches[2] * 1000));
    margins.bottom = static_cast<int>(std::lround(inches[3] * 1000));
    return {};
}

IMPLEMENT_DYNAMIC(CPageSetupDlg, CDialog)

CPageSetupDlg::CPageSetupDlg(const PageMargins& margins, CWnd* parent) : CDialog(IDD, parent), m_margins(margins)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CPageSetupDlg::OnInitDialog()
{
    const int values[4] = {m_margins.left, m_margins.top, m_margins.right, m_margins.bottom};
    for (int i = 0; i < 4; ++i)
        m_texts[i] = Format("%.3f", values[i] / 1000.0);
    for (int i = 0; i < 3; ++i)
        if (kPapers[i] == m_paper)
            m_paperIndex = i;
    m_orientation = m_landscape ? 1 : 0;
    // The names must be in the combo box before the base class sends m_paperIndex to it.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPaper)))
        for (const char* name : kPaperNames)
            combo->AddString(name);
    return CDialog::OnInitDialog();
}

void CPageSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, static_cast<int>(kLeft) + i, m_texts[i]);
    DDX_CBIndex(pDX, static_cast<int>(kPaper), m_paperIndex);
    DDX_Radio(pDX, static_cast<int>(kPortrait), m_orientation);
}

void CPageSetupDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An index outside the list, such as -1 for no selection, falls back to Letter.
    const PaperSize paper = kPapers[m_paperIndex >= 0 && m_paperIndex < 3 ? m_paperIndex : 0];
    const bool landscape = m_orientation == 1;
    const CSize upright = PaperHundredths(paper);
    // Landscape swaps the sides: Letter is checked as 11 inches wide and 8.5 high.
    const double width = (landscape ? upright.cy : upright.cx) / 100.0;
    const double height = (landscape ? upright.cx : upright.cy) / 100.0;
    PageMargins margins;
    const std::string message = CheckPageMargins(m_texts, width, height, margins);
    if (!message.empty()) {
        SetDlgItemText(kMessage, message);
        return;
    }
    m_margins = margins;
    m_paper = paper;
    m_landscape = landscape;
    EndDialog(IDOK);
}
