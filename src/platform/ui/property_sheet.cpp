/*
 * Runs a set of pages as a modal dialog, a wizard or a child inside another window, creating a
 * page's window only when it is first shown. DoModal builds the frame with its buttons and loops
 * until EndDialog; Create builds only tabs and pages. Tab clicks, keys and wizard buttons all end
 * in SwitchTo, which validates the page being left and shows the new one. m_switching marks the
 * sheet's own changes to the tab bar, so that its signal is not taken for a click. m_active counts
 * only while the window exists; before that m_startPage holds the choice.
 */
#include "platform/ui/property_sheet.h"

#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/app.h"
#include "platform/ui/message_end.h"
#include "platform/ui/message_map.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/modality_internal.h"
#include "platform/ui/property_page.h"
#include "platform/ui/wnd_internal.h"

#include <QBoxLayout>
#include <QEventLoop>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace kxui;

namespace {

// Found by object name at each call, so null before the window exists; the name must match the one
// that Create and CreateSheetWindow set.
QTabBar* Tabs(const CWnd* sheet)
{
    QWidget* w = WidgetOf(sheet);
    return w ? w->findChild<QTabBar*>(QStringLiteral("kx_tabs")) : nullptr;
}

QStackedWidget* Stack(const CWnd* sheet)
{
    QWidget* w = WidgetOf(sheet);
    return w ? w->findChild<QStackedWidget*>(QStringLiteral("kx_pages")) : nullptr;
}

// A button of the sheet, registered as its child control so its clicks are commands.
void AddButton(HWND sheet, QBoxLayout* row, UINT id, const char* text, bool isDefault)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    QWidget* w = CreateControlWidget(WndKind::Button, style, text, ContainerOf(sheet));
    w->setMinimumWidth(80);
    const HWND h = CreateHandle(nullptr, w, WndKind::Button, sheet, id, style, text);
    HWND__* p = Peer(h);
    // The caller supplies no CWnd for the button, so its peer keeps one itself: layerWnd owns the
    // object and wnd points to it.
    p->layerWnd = MakeLayerObject(WndKind::Button);
    p->layerWnd->m_hWnd = h;
    p->wnd = p->layerWnd.get();
    ConnectControl(h);
    row->addWidget(w);
}

} // namespace

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(ID_WIZBACK, OnWizBack)
    ON_COMMAND(ID_WIZNEXT, OnWizNext)
    ON_COMMAND(ID_WIZFINISH, OnWizFinish)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_strCaption(LoadString(captionId)), m_pParentWnd(parent), m_startPage(static_cast<int>(selectPage))
{
}

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent), m_startPage(static_cast<int>(selectPage))
{
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
    // The pages are not deleted, only detached: a page that outlives the sheet would otherwise
    // call into it from SetModified.
    for (CPropertyPage* page : m_pages)
        if (page->m_pSheet == this)
            page->m_pSheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    KX_ASSERT(page, return);
    m_pages.push_back(page);
    page->m_pSheet = this;
    // The page must be in the list before its tab is added: on an open sheet without tabs Qt makes
    // the first tab current and signals it, and the ConnectTabBar handler then looks the page up
    // by index.
    if (QTabBar* tabs = Tabs(this))
        tabs->addTab(ToQt(page->GetCaption()));
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (page->m_hWnd)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    if (QTabBar* tabs = Tabs(this)) {
        // Removing the current tab makes Qt choose another and signal it; the flag keeps the
        // handler from switching while m_active still counts by the old list.
        m_switching = true;
        tabs->removeTab(index);
        m_switching = false;
    }
    // Keeps m_active on the same page: with page 3 active, removing 1 makes it 2, and removing 3
    // itself leaves none until a neighbour is shown.
    if (m_active == index)
        m_active = -1;
    else if (m_active > index)
        --m_active;
    if (m_hWnd && m_active < 0 && !m_pages.empty())
        SwitchTo(std::min(index, GetPageCount() - 1), false);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    return m_hWnd ? m_active : m_startPage;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_startPage = index;
        return TRUE;
    }
    return SwitchTo(index, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(const std::string& title, UINT)
{
    m_strCaption = title;
    if (QWidget* w = WidgetOf(this))
        w->setWindowTitle(ToQt(title));
}

BOOL CPropertySheet::SetTabText(int index, const std::string& text)
{
    QTabBar* tabs = Tabs(this);
    if (!tabs || index < 0 || index >= tabs->count())
        return FALSE;
    tabs->setTabText(index, ToQt(text));
    return TRUE;
}

// Moves the sheet to a page; FALSE, with the old page still active, when that page refuses or the
// new one cannot be created. Asking for the active page succeeds without calling any page. Callers
// pass validate as false where the page being left has just been validated, has gone or does not
// exist.
BOOL CPropertySheet::SwitchTo(int index, bool validate)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !m_hWnd)
        return FALSE;
    if (index == m_active)
        return TRUE;
    if (validate && m_active >= 0) {
        CPropertyPage* leaving = GetPage(m_active);
        if (leaving && leaving->m_hWnd && !leaving->OnKillActive()) {
            if (QTabBar* tabs = Tabs(this)) {
                m_switching = true;
                tabs->setCurrentIndex(m_active);
                m_switching = false;
            }
            return FALSE;
        }
    }
    if (!page->m_hWnd) {
        if (!page->CreatePage(this))
            return FALSE;
        if (QStackedWidget* stack = Stack(this)) {
            stack->addWidget(WidgetOf(page));
            WidgetOf(this)->adjustSize();
        }
    }
    // Set before OnSetActive, so that a page calling back into the sheet from there finds itself
    // active.
    m_active = index;
    if (QStackedWidget* stack = Stack(this))
        stack->setCurrentWidget(WidgetOf(page));
    page->ShowWindow(SW_SHOWNA);
    if (QTabBar* tabs = Tabs(this)) {
        m_switching = true;
        tabs->setCurrentIndex(index);
        m_switching = false;
    }
    page->OnSetActive();
    return TRUE;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD)
{
    KX_ASSERT(!m_hWnd && parent && Peer(parent->m_hWnd), return FALSE);
    EnsureApplication();
    QWidget* host = ContainerOf(parent->m_hWnd);
    QWidget* widget = CreatePaintedWidget(host);
    CreateHandle(this, widget, WndKind::PropertySheet, parent->m_hWnd, 0, style | WS_CHILD, m_strCaption);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabBar(widget);
    tabs->setObjectName(QStringLiteral("kx_tabs"));
    tabs->setExpanding(false);
    for (CPropertyPage* page : m_pages)
        tabs->addTab(ToQt(page->GetCaption()));
    auto* stack = new QStackedWidget(widget);
    stack->setObjectName(QStringLiteral("kx_pages"));
    layout->addWidget(tabs);
    layout->addWidget(stack, 1);
    if (!host->layout()) {
        auto* fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(widget);
    // Connected after the tabs are added, because the first tab added to an empty bar is made
    // current and signalled, which could show a page before OnInitDialog.
    ConnectTabBar();
    m_child = true;
    m_ended = false;
    m_active = -1;
    OnInitDialog();
    if (!m_pages.empty())
        SwitchTo(m_startPage >= 0 && m_startPage < GetPageCount() ? m_startPage : 0, false);
    if (style & WS_VISIBLE)
        widget->show();
    return TRUE;
}

void CPropertySheet::ConnectTabBar()
{
    QTabBar* tabs = Tabs(this);
    const HWND h = m_hWnd;
    // The lambda keeps the handle rather than the sheet's address, so each signal looks the sheet
    // up afresh. Qt reports -1 when the last tab goes.
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [h](int index) {
        auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(h));
        if (!sheet || sheet->m_switching || index < 0)
            return;
        // The bar keeps showing the page on show until that page lets go: a refusal's
        // message then stands beside the tab of the page it is about.
        if (sheet->m_active >= 0 && sheet->m_active != index) {
            // With page 0 on show and tab 2 clicked, the bar first goes back to 0; SetActivePage
            // then validates page 0, and SwitchTo moves the bar to 2 only if that passes.
            sheet->m_switching = true;
            Tabs(sheet)->setCurrentIndex(sheet->m_active);
            sheet->m_switching = false;
        }
        CDispatchScope scope;
        GuardedCall([&] { sheet->SetActivePage(index); });
    });
}

BOOL CPropertySheet::CreateSheetWindow()
{
    EnsureApplication();
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (parent && !Peer(parent->m_hWnd))
        parent = nullptr;
    QWidget* widget = CreatePaintedWidget(parent ? WidgetOf(parent)->window() : nullptr);
    widget->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    widget->setWindowTitle(ToQt(m_strCaption));
    const HWND h = CreateHandle(this, widget, WndKind::PropertySheet, parent ? parent->m_hWnd : nullptr, 0,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, m_strCaption);
    auto* layout = new QVBoxLayout(widget);
    auto* tabs = new QTabBar(widget);
    tabs->setObjectName(QStringLiteral("kx_tabs"));
    tabs->setExpanding(false);
    for (CPropertyPage* page : m_pages)
        tabs->addTab(ToQt(page->GetCaption()));
    tabs->setVisible(!m_wizard);
    auto* stack = new QStackedWidget(widget);
    stack->setObjectName(QStringLiteral("kx_pages"));
    layout->addWidget(tabs);
    layout->addWidget(stack, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (m_wizard) {
        AddButton(h, row, ID_WIZBACK, "< &Back", false);
        AddButton(h, row, ID_WIZNEXT, "&Next >", true);
        AddButton(h, row, ID_WIZFINISH, "&Finish", false);
        AddButton(h, row, IDCANCEL, "Cancel", false);
    } else {
        AddButton(h, row, IDOK, "OK", true);
        AddButton(h, row, IDCANCEL, "Cancel", false);
        AddButton(h, row, ID_APPLY_NOW, "&Apply", false);
        if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
            apply->EnableWindow(FALSE);
    }
    layout->addLayout(row);
    ConnectTabBar();
    return TRUE;
}

int CPropertySheet::DoModal()
{
    KX_ASSERT(!m_hWnd, return -1);
    if (m_pages.empty() || !CreateSheetWindow())
        return -1;
    const HWND h = m_hWnd;
    m_ended = false;
    // The answer stays IDCANCEL if the window is destroyed without EndDialog.
    m_result = IDCANCEL;
    m_active = -1;
    OnInitDialog();
    // OnInitDialog may already have called EndDialog or destroyed the window; the loop is then
    // never entered.
    if (Peer(h) && !m_ended) {
        const int start = m_startPage >= 0 && m_startPage < GetPageCount() ? m_startPage : 0;
        // The default first: the page's OnSetActive may set buttons of its own.
        if (m_wizard)
            SetWizardButtons(PSWIZB_NEXT);
        SwitchTo(start, false);
        // The start page exists by now, so the sheet is sized and centred with its content in
        // place.
        WidgetOf(this)->adjustSize();
        CenterWindow();
        MakeModalToOwner(WidgetOf(this));
        ShowWindow(SW_SHOW);
        const CModalLevel level;
        GetModalDriver().RunModalLoop(*this, [this, h] { return m_ended || !Peer(h); });
    }
    const int result = m_result;
    // The last page shown becomes the start page of the next DoModal.
    m_startPage = m_active >= 0 ? m_active : m_startPage;
    if (Peer(h))
        DestroyWindow();
    m_active = -1;
    return result;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

// Only marks the end, hides the sheet and stops the loop; DoModal destroys the window once the
// loop has returned. The flag is set even when no loop runs yet, which is how OnInitDialog can end
// the sheet early.
void CPropertySheet::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (HWND__* p = Peer(m_hWnd)) {
        ShowWindow(SW_HIDE);
        if (p->modalLoop)
            p->modalLoop->quit();
    }
}

// All three buttons are set from the flags of this call alone, so a flag left out disables its
// button. PSWIZB_BACK with PSWIZB_FINISH hides Next and shows Finish enabled;
// PSWIZB_DISABLEDFINISH shows Finish greyed; PSWIZB_NEXT alone disables Back and hides Finish.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    if (CWnd* back = GetDlgItem(ID_WIZBACK))
        back->EnableWindow((flags & PSWIZB_BACK) != 0);
    CWnd* next = GetDlgItem(ID_WIZNEXT);
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    const bool finishing = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (next) {
        // Finish takes Next's place, unless the page asks for both: a page that may end the
        // wizard or go on.
        next->ShowWindow(finishing && !(flags & PSWIZB_NEXT) ? SW_HIDE : SW_SHOW);
        next->EnableWindow((flags & PSWIZB_NEXT) != 0);
    }
    if (finish) {
        finish->ShowWindow(finishing ? SW_SHOW : SW_HIDE);
        finish->EnableWindow((flags & PSWIZB_FINISH) != 0);
    }
}

void CPropertySheet::SetFinishText(const std::string& text)
{
    if (CWnd* finish = GetDlgItem(ID_WIZFINISH))
        finish->SetWindowText(text);
    // Also disables Back and hides Next, since neither flag is passed.
    SetWizardButtons(PSWIZB_FINISH);
}

BOOL CPropertySheet::PressButton(int button)
{
    // Indexed by the PSBTN_ values, so the order must follow those constants, with IDCANCEL at
    // PSBTN_CANCEL.
    static const UINT kIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
    if (button < 0 || button > PSBTN_CANCEL || !m_hWnd)
        return FALSE;
    CWnd* control = GetDlgItem(static_cast<int>(kIds[button]));
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kIds[button]), BN_CLICKED),
                reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab and Ctrl+PgDn show the next page, with Shift or Ctrl+PgUp the one before,
    // going round; a wizard's pages go by its buttons alone.
    if (pMsg && pMsg->message == WM_KEYDOWN && !m_wizard && GetPageCount() > 1 && GetKeyState(VK_CONTROL) < 0 &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_NEXT || pMsg->wParam == VK_PRIOR)) {
        const bool back = pMsg->wParam == VK_PRIOR || (pMsg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        const int count = GetPageCount();
        // Adding count - 1 steps back without going below zero: of three pages, page 0 goes back
        // to (0 + 2) % 3 = 2, and page 2 goes on to 0. The key is used up even when the page
        // refuses to be left.
        SetActivePage((GetActiveIndex() + (back ? count - 1 : 1)) % count);
        return TRUE;
    }
    if (m_child)
        return FALSE; // Enter and Esc belong to the dialog around the sheet
    const UINT defaultId = m_wizard ? ID_WIZNEXT : IDOK;
    return HandleDialogKeys(this, pMsg, defaultId) ? TRUE : FALSE;
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The sheet's own handlers come first; of what they leave, only commands and their update
    // queries go on to the application.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000)
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void CPropertySheet::OnOK()
{
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd && !active->OnKillActive())
        return;
    // Pages never shown have no window and are passed over. If one refuses, those before it have
    // already applied their values; the sheet stays open on the refusing page.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd && !page->OnApply()) {
            SwitchTo(i, false);
            return;
        }
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd && !active->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd && !active->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd && !page->OnApply()) {
            SwitchTo(i, false);
            return;
        }
    }
    // Reached only when all have applied, so after a refusal the loop has not cleared any page's
    // changed mark.
    for (CPropertyPage* page : m_pages)
        page->SetModified(FALSE);
}

void CPropertySheet::OnWizBack()
{
    CPropertyPage* active = GetActivePage();
    if (!active)
        return;
    const LRESULT r = active->OnWizardBack();
    if (r == -1)
        return;
    // A return of 0, or an id that no page has, leaves the page before as the target; on the first
    // page that is -1 and nothing happens.
    int target = m_active - 1;
    if (r != 0)
        for (int i = 0; i < GetPageCount(); ++i)
            if (GetPage(i)->m_nIDTemplate == static_cast<UINT>(r))
                target = i;
    if (target >= 0)
        SwitchTo(target, true);
}

void CPropertySheet::OnWizNext()
{
    CPropertyPage* active = GetActivePage();
    if (!active)
        return;
    const LRESULT r = active->OnWizardNext();
    if (r == -1)
        return;
    // As in OnWizBack, a template id picks its page; otherwise the next one is the target, and
    // past the last nothing happens. SwitchTo validates the current page, so OnKillActive can
    // still refuse after OnWizardNext agreed.
    int target = m_active + 1;
    if (r != 0)
        for (int i = 0; i < GetPageCount(); ++i)
            if (GetPage(i)->m_nIDTemplate == static_cast<UINT>(r))
                target = i;
    if (target < GetPageCount())
        SwitchTo(target, true);
}

void CPropertySheet::OnWizFinish()
{
    // OnWizardFinish is the only page call made here, and DoModal then returns ID_WIZFINISH rather
    // than IDOK.
    CPropertyPage* active = GetActivePage();
    if (active && active->OnWizardFinish())
        EndDialog(ID_WIZFINISH);
}

void CPropertySheet::OnPageModified()
{
    // Worked out from all pages again, because one page going back to unchanged must not disable
    // Apply while another is still changed.
    bool any = false;
    for (CPropertyPage* page : m_pages)
        any = any || page->IsModified();
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(any);
}
