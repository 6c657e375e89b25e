/*
 * Gives a sheet's page its default answers and its window. The sheet calls CreatePage when the
 * page is first needed, then OnSetActive and OnKillActive as it is shown and left, which move
 * values between members and controls through UpdateData. CreatePage and TemplateSize both turn a
 * copy of the template into a child without a caption, so the template itself keeps its style.
 */
#include "platform/ui/property_page.h"

#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/wnd_internal.h"

using namespace kxui;

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId)
{
    if (captionId) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = LoadString(captionId);
    }
}

CPropertyPage::CPropertyPage(const char* templateName, UINT captionId) : CDialog(templateName)
{
    if (captionId) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = LoadString(captionId);
    }
}

namespace {

// A bare dialog on a page's template: the controls without the page's own code.
class CTemplateProbe : public CDialog {
public:
    using CDialog::CreateFromTemplate;
};

} // namespace

CSize CPropertyPage::TemplateSize() const
{
    const CDialogTemplate* t = FindTemplate();
    if (!t)
        return CSize(0, 0);
    CDialogTemplate child = *t;
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE)) | WS_CHILD;
    CTemplateProbe probe;
    if (!probe.CreateFromTemplate(child, nullptr, false))
        return CSize(0, 0);
    // The size has to be read before DestroyWindow takes the widget away.
    const QSize hint = WidgetOf(&probe)->sizeHint();
    probe.DestroyWindow();
    return CSize(hint.width(), hint.height());
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    m_modified = changed;
    // The sheet asks all its pages again, so the flag has to be stored first.
    if (m_pSheet)
        m_pSheet->OnPageModified();
}

std::string CPropertyPage::GetCaption() const
{
    if (m_psp.dwFlags & PSP_USETITLE)
        return m_psp.pszTitle;
    const CDialogTemplate* t = FindTemplate();
    return t ? t->caption : std::string();
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet)
{
    const CDialogTemplate* t = FindTemplate();
    if (!t || !sheet)
        return FALSE;
    CDialogTemplate child = *t;
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD;
    // Set before the window exists, so that code run during its creation can already reach the
    // sheet through GetSheet.
    m_pSheet = sheet;
    // A page can be made again after its window was destroyed, so both flags start afresh and the
    // first OnSetActive again leaves the controls alone.
    m_firstSetActive = true;
    m_modified = FALSE;
    return CreateIndirect(child, sheet);
}
