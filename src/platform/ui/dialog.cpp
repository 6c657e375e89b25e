/*
 * Builds dialogs from registered templates and runs them, modal or not. Both ways meet in
 * CreateFromTemplate, which makes the window and its controls, calls OnInitDialog and shows the
 * window if its style asks for it. DoModal then loops until EndDialog has stored a result or the
 * window is gone, and destroys the window itself. Enter and Escape are turned into WM_COMMAND
 * messages, which the message map leads to OnOK and OnCancel by default.
 */
#include "platform/ui/dialog.h"

#include "platform/soft_assert.h"
#include "platform/ui/app.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_end.h"
#include "platform/ui/message_map.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/modality_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QWidget>

using namespace kxui;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const char* templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    // A window still open is destroyed with its object, except when m_attached is set.
    if (m_hWnd && !m_attached)
        DestroyWindow();
}

// A template name takes precedence over the number, and the dialog's own template set over the
// shared one. Null when the set has no match.
const CDialogTemplate* CDialog::FindTemplate() const
{
    CDialogTemplateSet& set = m_templates ? *m_templates : SharedDialogTemplates();
    if (m_lpszTemplateName)
        return set.Find(std::string(m_lpszTemplateName));
    return set.Find(m_nIDTemplate);
}

BOOL CDialog::CreateFromTemplate(const CDialogTemplate& dialogTemplate, CWnd* parent, bool modal)
{
    KX_ASSERT(!m_hWnd, return FALSE);
    EnsureApplication();
    const DWORD style = dialogTemplate.style;
    const bool child = (style & WS_CHILD) != 0;
    // A parent whose window does not exist counts as no parent.
    if (parent && !Peer(parent->m_hWnd))
        parent = nullptr;
    QWidget* qtParent = nullptr;
    // A child dialog sits inside the parent's container; any other is owned by the parent's
    // top-level window.
    if (parent)
        qtParent = child ? ContainerOf(parent->m_hWnd) : WidgetOf(parent)->window();
    QWidget* widget = CreatePaintedWidget(qtParent);
    if (!child)
        widget->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // WS_VISIBLE is held back until the controls are built and the dialog is placed; the original
    // style decides at the end whether to show it.
    const HWND h = CreateHandle(this, widget, WndKind::Dialog, parent ? parent->m_hWnd : nullptr, dialogTemplate.id,
                                style & ~WS_VISIBLE, dialogTemplate.caption);
    if (!child)
        widget->setWindowTitle(ToQt(dialogTemplate.caption));
    BuildDialogControls(h, dialogTemplate.body);
    // The first default push button among the direct children gives the Enter key its target. This
    // runs before OnInitDialog, so a SetDefID call there has the last word.
    for (HWND c : Peer(h)->children)
        if (HWND__* cp = Peer(c); cp && cp->kind == WndKind::Button && (cp->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            m_defId = cp->id;
            break;
        }
    widget->adjustSize();
    const BOOL focusFirst = OnInitDialog();
    // OnInitDialog may have destroyed the window, so the handle is looked up again before anything
    // else touches it.
    if (!Peer(h))
        return FALSE;
    // An OnInitDialog that returns FALSE has set the focus itself and keeps it.
    if (focusFirst)
        if (CWnd* first = GetNextDlgTabItem(nullptr))
            GotoDlgCtrl(first);
    if (!child) {
        widget->adjustSize();
        // A dialog that put itself somewhere (a kept placement) opens there.
        if ((modal || (style & DS_CENTER)) && !Peer(h)->placed)
            CenterWindow();
    }
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

int CDialog::DoModal()
{
    KX_ASSERT(!m_hWnd, return -1);
    const CDialogTemplate* dialogTemplate = FindTemplate();
    if (!dialogTemplate) {
        DebugTrace("Dialog template " + std::to_string(m_nIDTemplate) + " is not registered");
        return -1;
    }
    // Reset before creation because OnInitDialog may already call EndDialog. The loop is then
    // skipped and that result returned.
    m_nModalResult = -1;
    m_modalEnded = false;
    if (!CreateFromTemplate(*dialogTemplate, m_pParentWnd ? m_pParentWnd : AfxGetMainWnd(), true))
        return -1;
    const HWND h = m_hWnd;
    if (!m_modalEnded) {
        MakeModalToOwner(WidgetOf(this));
        ShowWindow(SW_SHOW);
        const CModalLevel level;
        // The second condition ends the loop when the window is destroyed without EndDialog; the
        // result is then still -1.
        GetModalDriver().RunModalLoop(*this, [this, h] { return m_modalEnded || !Peer(h); });
    }
    // Read before DestroyWindow, so that code run during destruction cannot change the answer.
    const int result = m_nModalResult;
    if (Peer(h))
        DestroyWindow();
    return result;
}

void kxui::MakeModalToOwner(QWidget* dialog)
{
    QWidget* owner = dialog->parentWidget();
    // The innermost modal window owns a new one, so that no dialog under it takes input.
    QWidget* active = QApplication::activeModalWidget();
    // If dialog B is active and a new one names the main window as owner, the walk up from the
    // main window does not meet B and the new dialog is moved under B. An owner inside B leads up
    // to B and stays.
    bool ownedByActive = !active || active == dialog;
    for (QWidget* w = owner; w && !ownedByActive; w = w->parentWidget())
        ownedByActive = w == active;
    if (!ownedByActive) {
        // The flags are passed on because setParent without them would turn the dialog into an
        // embedded widget.
        const Qt::WindowFlags flags = dialog->windowFlags();
        dialog->setParent(active, flags);
        owner = active;
    }
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // A name left from an earlier call would win over the number in FindTemplate.
    m_lpszTemplateName = nullptr;
    const CDialogTemplate* dialogTemplate = FindTemplate();
    return dialogTemplate ? CreateIndirect(*dialogTemplate, parent) : FALSE;
}

BOOL CDialog::Create(const char* templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    const CDialogTemplate* dialogTemplate = FindTemplate();
    return dialogTemplate ? CreateIndirect(*dialogTemplate, parent) : FALSE;
}

void CDialog::BlockOtherWindows()
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    // Qt takes the modality when the window is shown.
    const bool shown = w->isVisible();
    if (shown)
        w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    if (shown)
        w->show();
}

BOOL CDialog::CreateIndirect(const CDialogTemplate& dialogTemplate, CWnd* parent)
{
    m_pParentWnd = parent;
    m_modalEnded = false;
    return CreateFromTemplate(dialogTemplate, parent, false);
}

// Hides the window but does not destroy it: DoModal does that for a modal dialog, while a modeless
// one stays hidden until its owner destroys it. The flag is set before the loop is told to quit,
// so the loop's condition already holds when it wakes.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_modalEnded = true;
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return;
    ShowWindow(SW_HIDE);
    if (p->modalLoop)
        p->modalLoop->quit();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// When the exchange fails, the dialog stays open for the user to correct the input.
void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// TRUE moves the controls' values into the members, FALSE the other way. A CUserException thrown
// during the exchange becomes a FALSE result; other exceptions pass through.
BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    control->SetFocus();
    // An edit control gets its whole text selected, so typing replaces it.
    if (auto* edit = dynamic_cast<CEdit*>(control))
        edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl()
{
    GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), FALSE));
}

void CDialog::PrevDlgCtrl()
{
    GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), TRUE));
}

// Moves the default mark among plain push buttons; check boxes and other button types keep their
// style. The id is remembered even if no button has it or there is no window yet.
void CDialog::SetDefID(UINT id)
{
    for (HWND c : Peer(m_hWnd) ? Peer(m_hWnd)->children : std::vector<HWND>{}) {
        HWND__* cp = Peer(c);
        if (!cp || cp->kind != WndKind::Button)
            continue;
        const bool isDefault = cp->id == id;
        const DWORD type = cp->style & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
            continue;
        cp->style = (cp->style & ~BS_TYPEMASK) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (auto* button = qobject_cast<QPushButton*>(cp->widget.data()))
            button->setDefault(isDefault);
    }
    m_defId = id;
}

DWORD CDialog::GetDefID() const
{
    return MAKELONG(static_cast<WORD>(m_defId), 0x534B); // DC_HASDEFID in the high word
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A child dialog (a property page) leaves its keys to the window that holds it.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    return HandleDialogKeys(this, pMsg, LOWORD(GetDefID())) ? TRUE : FALSE;
}

// Returns true when the key has been used up. Keys for windows outside the dialog are left alone,
// as are keys other than Enter and Escape.
bool kxui::HandleDialogKeys(CWnd* dialog, MSG* pMsg, UINT defaultId)
{
    if (!pMsg || pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
        return false;
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    if (!target || (target != dialog && !dialog->IsChild(target)))
        return false;
    if (pMsg->wParam == VK_ESCAPE) {
        // Escape cancels even in a dialog without a cancel button; the command then carries a null
        // handle.
        CWnd* cancel = dialog->GetDlgItem(IDCANCEL);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return true;
    }
    const UINT code = target != dialog ? static_cast<UINT>(target->SendMessage(WM_GETDLGCODE, pMsg->wParam)) : 0;
    HWND__* tp = Peer(target->m_hWnd);
    const bool edit = tp && tp->kind == WndKind::Edit;
    // Such an edit control needs Enter for its own line breaks.
    if (edit && (tp->style & ES_MULTILINE) && (tp->style & ES_WANTRETURN))
        return false;
    // Edit controls are exempt: one that asks for all keys but not for Enter still lets Enter
    // reach the default button.
    if ((code & DLGC_WANTALLKEYS) && !edit)
        return false;
    // A focused push button takes Enter in place of the default one. If it is disabled, the key is
    // used up without a click.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        if (target->IsWindowEnabled())
            target->SendMessage(BM_CLICK);
        return true;
    }
    CWnd* button = dialog->GetDlgItem(static_cast<int>(defaultId));
    // A disabled default button must not be triggered from the keyboard, so the user hears a beep
    // and no command is sent.
    if (button && !button->IsWindowEnabled()) {
        MessageBeep(MB_OK);
        return true;
    }
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(defaultId), BN_CLICKED),
                        reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
    return true;
}

// The dialog's own handlers come first, then the application's. Only commands and their update
// requests with ids below 0xF000 are passed on.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000)
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
