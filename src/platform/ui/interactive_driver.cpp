// The driver that shows modal dialogs, message boxes, common dialogs and popup menus to
// the operator, on the toolkit's own modal loops.
#include "platform/ui/modal_driver.h"

#include "platform/ui/app.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_internal.h"
#include "platform/ui/ole_drag_drop.h"
#include "platform/ui/wnd_internal.h"

#include <QApplication>
#include <QPointer>
#include <QColorDialog>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace kxui;

namespace {

// Picks the owner's top-level window, else the modal widget in front, else the active window. The
// result can be null, and the dialog then has no parent.
QWidget* ParentWidget(CWnd* owner)
{
    QWidget* w = WidgetOf(owner);
    if (w)
        return w->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString QtFilter(const CFileDialog& dialog)
{
    QStringList parts;
    // Patterns come separated by semicolons, while Qt wants blanks inside brackets and ";;"
    // between filters: "Text" with "*.txt;*.csv" becomes "Text (*.txt *.csv)".
    for (const auto& [description, patterns] : dialog.Filters()) {
        QString p = ToQt(patterns);
        p.replace(';', ' ');
        parts << ToQt(description) + " (" + p + ")";
    }
    return parts.join(QStringLiteral(";;"));
}

// Copies the menu tree into Qt's, calling itself for each submenu. The qmenu owns the actions and
// submenus it adds, so they go when the outermost popup does.
void FillPopup(QMenu* qmenu, HMENU menu)
{
    for (const MenuEntry& e : menu->items) {
        if (e.separator) {
            qmenu->addSeparator();
        } else if (e.popup) {
            FillPopup(qmenu->addMenu(MnemonicToQt(e.text)), e.popup);
        } else {
            QAction* a = qmenu->addAction(MnemonicToQt(e.text));
            a->setEnabled(!(e.state & (MF_GRAYED | MF_DISABLED)));
            // Only a checked entry is made checkable, so the others do not appear as options that
            // are switched off.
            a->setCheckable((e.state & MF_CHECKED) != 0);
            a->setChecked((e.state & MF_CHECKED) != 0);
            // TrackPopupMenu reads the command id back from here once the operator has chosen.
            a->setData(e.id);
        }
    }
}

class CInteractiveDriver : public CModalDriver {
public:
    // Runs event loops until ended() says so or the window is gone. Testing first means a dialog
    // that has already ended never blocks, and a loop that quits early is simply followed by a new
    // one.
    void RunModalLoop(CWnd& window, const std::function<bool()>& ended) override
    {
        // The handle is kept apart and looked up with Peer again after each loop, because handling
        // events can destroy the window.
        const HWND h = window.m_hWnd;
        while (!ended() && Peer(h)) {
            QEventLoop loop;
            Peer(h)->modalLoop = &loop;
            loop.exec(QEventLoop::DialogExec);
            // The loop is a local of this round, so the pointer to it must be cleared before it
            // goes out of scope.
            if (HWND__* p = Peer(h))
                p->modalLoop = nullptr;
        }
    }

    int MessageBox(const CMessageBoxRequest& request) override
    {
        EnsureApplication();
        QMessageBox box(ParentWidget(request.owner));
        box.setWindowTitle(ToQt(request.caption));
        box.setText(ToQt(request.text));
        switch (request.type & MB_ICONMASK) {
        case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        // Pairs each button with the id to return. The order of adding counts too, since the
        // default button is chosen by its position.
        std::vector<std::pair<QPushButton*, int>> buttons;
        auto add = [&](const char* text, QMessageBox::ButtonRole role, int id) {
            buttons.emplace_back(box.addButton(QString::fromLatin1(text), role), id);
        };
        switch (request.type & MB_TYPEMASK) {
        case MB_OKCANCEL: add("OK", QMessageBox::AcceptRole, IDOK); add("Cancel", QMessageBox::RejectRole, IDCANCEL); break;
        case MB_ABORTRETRYIGNORE:
            add("&Abort", QMessageBox::RejectRole, IDABORT);
            add("&Retry", QMessageBox::AcceptRole, IDRETRY);
            add("&Ignore", QMessageBox::AcceptRole, IDIGNORE);
            break;
        case MB_YESNOCANCEL:
            add("&Yes", QMessageBox::YesRole, IDYES);
            add("&No", QMessageBox::NoRole, IDNO);
            add("Cancel", QMessageBox::RejectRole, IDCANCEL);
            break;
        case MB_YESNO: add("&Yes", QMessageBox::YesRole, IDYES); add("&No", QMessageBox::NoRole, IDNO); break;
        case MB_RETRYCANCEL: add("&Retry", QMessageBox::AcceptRole, IDRETRY); add("Cancel", QMessageBox::RejectRole, IDCANCEL); break;
        default: add("OK", QMessageBox::AcceptRole, IDOK); break;
        }
        // The default button's position is stored from bit 8 up: 0x100 gives 1, which is No in a
        // Yes/No/Cancel box. A position past the last button leaves the choice to Qt.
        const size_t def = (request.type & MB_DEFMASK) >> 8;
        if (def < buttons.size())
            box.setDefaultButton(buttons[def].first);
        // Lets EndMessageBox reach this box while exec blocks. The entry points to a local vector,
        // so it must be popped before this function returns; nested boxes finish innermost first,
        // which keeps the stack in step.
        m_openBoxes.push_back(&buttons);
        // A QPointer, because that window may be destroyed while the box is open; it then reads as
        // null and the main window is tried.
        const QPointer<QWidget> hadKeys = QApplication::activeWindow();
        box.exec();
        // The keys go back to the window that had them (else the main window), not nowhere.
        QWidget* main = WidgetOf(AfxGetMainWnd());
        QWidget* next = hadKeys && hadKeys->isVisible() ? hadKeys.data() : (main && main->isVisible() ? main : nullptr);
        // Activates a window only when none is active, so one that has already taken the focus
        // keeps it.
        if (next && !QApplication::activeWindow())
            next->window()->activateWindow();
        m_openBoxes.pop_back();
        for (const auto& [button, id] : buttons)
            if (box.clickedButton() == button)
                return id;
        // Closed without a button: Cancel where there is one, else the only answer.
        for (const auto& [button, id] : buttons)
            if (id == IDCANCEL)
                return IDCANCEL;
        // A lone OK button answers IDOK. With several buttons and no Cancel among them the result
        // is IDCANCEL, an id that none of them carries.
        return buttons.size() == 1 ? buttons.front().second : static_cast<int>(IDCANCEL);
    }

    // Clicks the matching button of the innermost box, so the box ends just as it does for the
    // operator and MessageBox returns that id. False when no box is open or the innermost has no
    // such button; outer boxes are not tried.
    bool EndMessageBox(int answer) override
    {
        if (m_openBoxes.empty())
            return false;
        for (const auto& [button, id] : *m_openBoxes.back())
            if (id == answer) {
                button->click();
                return true;
            }
        return false;
    }

    BOOL RunFileDialog(CFileDialog& dialog) override
    {
        EnsureApplication();
        QString start = ToQt(dialog.StartFolder());
        // Qt takes folder and suggested name as one path: "/data" and "a.txt" give "/data/a.txt",
        // and without a folder the name stands alone.
        if (!dialog.m_fileName.empty())
            start = start.isEmpty() ? ToQt(dialog.m_fileName) : start + "/" + ToQt(dialog.m_fileName);
        const QString title = ToQt(dialog.m_ofn.lpstrTitle.empty() ? (dialog.IsOpenDialog() ? "Open" : "Save As")
                                                                    : dialog.m_ofn.lpstrTitle);
        QWidget* parent = ParentWidget(dialog.m_pParentWnd);
        std::vector<std::string> chosen;
        // Multiple selection applies to opening only; a save dialog with the flag set still takes
        // the single-file branch.
        if (dialog.IsOpenDialog() && (dialog.m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
            for (const QString& f : QFileDialog::getOpenFileNames(parent, title, start, QtFilter(dialog)))
                chosen.push_back(FromQt(f));
        } else {
            // CFileDialog asks about replacing a file itself, once the extension is added.
            const QString f = dialog.IsOpenDialog()
                                  ? QFileDialog::getOpenFileName(parent, title, start, QtFilter(dialog))
                                  : QFileDialog::getSaveFileName(parent, title, start, QtFilter(dialog), nullptr,
                                                                 QFileDialog::DontConfirmOverwrite);
            if (!f.isEmpty())
                chosen.push_back(FromQt(f));
        }
        // Qt reports a cancelled dialog as an empty result, so the dialog object keeps what it
        // held before.
        if (chosen.empty())
            return FALSE;
        dialog.SetResult(chosen);
        return TRUE;
    }

    BOOL RunFolderDialog(CFolderDialog& dialog) override
    {
        EnsureApplication();
        const QString f = QFileDialog::getExistingDirectory(ParentWidget(dialog.m_pParentWnd), ToQt(dialog.m_title),
                                                            ToQt(dialog.m_initialFolder));
        if (f.isEmpty())
            return FALSE;
        dialog.m_folder = FromQt(f);
        return TRUE;
    }

    BOOL RunColorDialog(CColorDialog& dialog) override
    {
        EnsureApplication();
        // The dialog's colour is both the starting value and the place for the result; an invalid
        // colour means the operator cancelled, and the old one stays.
        const QColor c = QColorDialog::getColor(ToQColor(dialog.m_color), ParentWidget(dialog.m_pParentWnd));
        if (!c.isValid())
            return FALSE;
        dialog.m_color = FromQColor(c);
        return TRUE;
    }

    UINT TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd* owner) override
    {
        EnsureApplication();
        if (!menu.m_hMenu)
            return 0;
        QMenu popup(ParentWidget(owner));
        FillPopup(&popup, menu.m_hMenu);
        QAction* chosen = popup.exec(QPoint(screenPoint.x, screenPoint.y));
        // Read while popup still exists, since the action belongs to it. Zero means dismissed or
        // no menu, so an entry with id 0 cannot be told from no choice.
        return chosen ? chosen->data().toUInt() : 0;
    }

    void Beep(UINT) override { QApplication::beep(); }

    DWORD RunDragDrop(const COleDataObject& data, DWORD allowed) override
    {
        EnsureApplication();
        // QDrag needs a source widget: the one under the pointer is tried first, then the active
        // window. Without either no drag starts.
        QWidget* source = QApplication::widgetAt(QCursor::pos());
        if (!source)
            source = QApplication::activeWindow();
        if (!source)
            return DROPEFFECT_NONE;
        auto* mime = new QMimeData;
        const std::vector<std::uint8_t>& bytes = data.GetData();
        // The format name becomes part of the MIME type, so a drop target can recognise the data
        // by it. QByteArray copies the bytes, so the drag does not depend on the data object's
        // buffer.
        mime->setData(QString::fromLatin1("application/x-kalvex-") + ToQt(data.Format()),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        // Not deleted here: Qt disposes of the drag object after the drop, and the drag owns the
        // MIME data once it is set.
        auto* drag = new QDrag(source);
        drag->setMimeData(mime);
        Qt::DropActions actions;
        if (allowed & DROPEFFECT_COPY)
            actions |= Qt::CopyAction;
        if (allowed & DROPEFFECT_MOVE)
            actions |= Qt::MoveAction;
        // Move is proposed as the default action; the return value reports what the target really
        // did, and a refused or cancelled drop gives DROPEFFECT_NONE.
        switch (drag->exec(actions, Qt::MoveAction)) {
        case Qt::MoveAction: return DROPEFFECT_MOVE;
        case Qt::CopyAction: return DROPEFFECT_COPY;
        default: return DROPEFFECT_NONE;
        }
    }

private:
    /// The buttons of each message box open, innermost last.
    std::vector<std::vector<std::pair<QPushButton*, int>>*> m_openBoxes;
};

// The driver used in place of the interactive one; null means none is set. It is not owned, so
// whoever installs one must keep it alive until it is replaced.
CModalDriver* g_installed = nullptr;

} // namespace

CModalDriver& GetModalDriver()
{
    // Made on the first call and never deleted, so a reference to it stays valid until the process
    // ends, even while static objects are being destroyed.
    static CInteractiveDriver* interactive = new CInteractiveDriver;
    return g_installed ? *g_installed : *interactive;
}

// Returns the earlier driver so that the caller can put it back afterwards; passing null goes back
// to the interactive driver.
CModalDriver* SetModalDriver(CModalDriver* driver)
{
    CModalDriver* old = g_installed;
    g_installed = driver;
    return old;
}
