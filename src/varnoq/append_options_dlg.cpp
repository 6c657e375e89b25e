/*
 * Asks how an append treats headers and dates, and remembers both answers in the profile. The
 * constructor loads the two values, DoDataExchange moves them between the members and the radio
 * buttons, and the destructor stores them.
 */
#include "varnoq/append_options_dlg.h"

#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "varnoq/varnoq_dialog_templates.h"

namespace {

const CDialogTemplateRegistration kAppendOptionsDlgTemplate(VarnoqDialogTemplates(), CAppendOptionsDlg::IDD, [] {
    using namespace dlg;
    using D = CAppendOptionsDlg;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Database Append Options", Column{
        Group("Header Control", Column{Radio(D::kCombine, "Append all data and combine Varnoq Headers.").Group(),
                                       Radio(D::kDuplicate, "Append all data duplicating common Varnoq Headers.")}),
        Group("Date Control - Used when combining Headers",
              Column{Radio(D::kOnlyNewer, "Append only new data based on last date.").Group(),
                     Radio(D::kAllData, "Append all data.")}),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CAppendOptionsDlg, CDialog)

CAppendOptionsDlg::CAppendOptionsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());

    // "Opt2" belongs to the header choice and "Opt1" to the date choice; the destructor must use
    // the same pairing or the answers swap.
    m_headerControl = GetProfileInt("Settings", "Append Opt2", 0);
    m_dateControl = GetProfileInt("Settings", "Append Opt1", 0);
}

CAppendOptionsDlg::~CAppendOptionsDlg()
{
    CProfileWriteBatch batch;
    (void)WriteProfileInt("Settings", "Append Opt2", m_headerControl);
    (void)WriteProfileInt("Settings", "Append Opt1", m_dateControl);
    (void)batch.Commit();
}

void CAppendOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    // The stored value is the button's zero-based place in its group, so choosing kDuplicate gives
    // 1. Reordering the buttons would change what saved values mean.
    DDX_Radio(pDX, kCombine, m_headerControl);
    DDX_Radio(pDX, kOnlyNewer, m_dateControl);
}
