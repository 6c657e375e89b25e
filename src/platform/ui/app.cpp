#include "platform/ui/app.h"

#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_map.h"
#include "platform/ui/wnd_internal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QThread>

#include <vector>

using namespace kxui;

namespace {

// The live application objects, newest last; the newest is the application. A newer one
// going away gives the place back to the one it took it from.
std::vector<CWinApp*>& LiveApps()
{
    static std::vector<CWinApp*> apps;
    return apps;
}

CWinApp* g_app = nullptr;
// Event loops Run has started and not yet left; only such a loop is ended by a quit.
int g_runLoops = 0;

Qt::CursorShape ShapeOf(int id)
{
    switch (id) {
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_SIZEWE: return Qt::SplitHCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

int g_overrides = 0; // cursors this layer pushed

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp()
{
    LiveApps().push_back(this);
    g_app = this;
}

CWinApp::~CWinApp()
{
    std::vector<CWinApp*>& apps = LiveApps();
    std::erase(apps, this);
    g_app = apps.empty() ? nullptr : apps.back();
}

int CWinApp::Run()
{
    EnsureApplication();
    long idleCount = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    QMetaObject::Connection idle;
    if (dispatcher)
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this, &idleCount] {
            GuardedCall([&] { OnIdle(idleCount++); });
        });
    QApplication::setQuitOnLastWindowClosed(true);
    ++g_runLoops;
    QApplication::exec();
    --g_runLoops;
    QObject::disconnect(idle);
    return ExitInstance();
}

BOOL CWinApp::OnIdle(long)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->m_hWnd)
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return FALSE;
}

HCURSOR CWinApp::LoadStandardCursor(int cursorId) const
{
    return ::LoadStandardCursor(cursorId);
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

void AfxPostQuitMessage(int exitCode)
{
    EnsureApplication();
    // With no loop of Run's to end (the main window closed by a caller that drives the
    // program without Run), the toolkit would keep the quit set for the thread, and every
    // modal loop started after it, a real message box's too, would return at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [exitCode] {
            if (g_runLoops > 0)
                QCoreApplication::exit(exitCode);
        },
        Qt::QueuedConnection);
}

HCURSOR LoadStandardCursor(int cursorId)
{
    return reinterpret_cast<HCURSOR>(static_cast<std::intptr_t>(cursorId));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    EnsureApplication();
    const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(cursor));
    if (!cursor || id == IDC_ARROW) {
        while (g_overrides > 0) {
            QApplication::restoreOverrideCursor();
            --g_overrides;
        }
        return nullptr;
    }
    if (g_overrides > 0) {
        QApplication::changeOverrideCursor(QCursor(ShapeOf(id)));
    } else {
        QApplication::setOverrideCursor(QCursor(ShapeOf(id)));
        ++g_overrides;
    }
    return cursor;
}

void CWnd::SetWindowCursor(HCURSOR cursor)
{
    auto* widget = kxui::WidgetAs<QWidget>(this);
    if (!widget)
        return;
    const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(cursor));
    if (!cursor || id == IDC_ARROW) {
        widget->unsetCursor();
        widget->setProperty("kxCursor", QVariant());
        return;
    }
    widget->setCursor(QCursor(ShapeOf(id)));
    widget->setProperty("kxCursor", id);
}

HCURSOR CWnd::GetWindowCursor() const
{
    const auto* widget = kxui::WidgetAs<QWidget>(this);
    if (!widget || !widget->property("kxCursor").isValid())
        return nullptr;
    return reinterpret_cast<HCURSOR>(static_cast<std::intptr_t>(widget->property("kxCursor").toInt()));
}

CWaitCursor::CWaitCursor()
{
    EnsureApplication();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
