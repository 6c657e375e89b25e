#include "platform/ui/help_window.h"

#include "platform/ui/wnd_internal.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace kxui;

namespace {

QTextBrowser* BrowserOf(const CWnd* window)
{
    QWidget* w = WidgetOf(window);
    return w ? w->findChild<QTextBrowser*>() : nullptr;
}

} // namespace

bool CHelpWindow::Show(const std::string& title, const std::string& markdownUtf8, const std::string& section)
{
    if (!GetSafeHwnd()) {
        if (!CreateWindowFor(this, WndKind::Window, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                             CRect(80, 60, 80 + 720, 60 + 640), nullptr, 0))
            return false;
        QWidget* w = WidgetOf(this);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(w);
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
    }
    SetWindowText(title);
    QTextBrowser* browser = BrowserOf(this);
    if (!browser)
        return false;
    browser->setMarkdown(QString::fromUtf8(markdownUtf8.data(), static_cast<qsizetype>(markdownUtf8.size())));
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    if (QWidget* w = WidgetOf(this))
        w->activateWindow();
    browser->verticalScrollBar()->setValue(0);
    if (!section.empty()) {
        const QString wanted = QString::fromUtf8(section.c_str());
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0 && block.text().trimmed() == wanted) {
                QTextCursor cursor(block);
                browser->setTextCursor(cursor);
                // Put the heading at the top: scroll to the end first, then back to it.
                browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
                browser->ensureCursorVisible();
                break;
            }
        }
    }
    return true;
}

std::string CHelpWindow::ShownText() const
{
    const QTextBrowser* browser = BrowserOf(this);
    return browser ? browser->toPlainText().toStdString() : std::string();
}

std::string CHelpWindow::TopHeading() const
{
    const QTextBrowser* browser = BrowserOf(this);
    if (!browser)
        return {};
    const QTextCursor top = browser->cursorForPosition(QPoint(4, 4));
    for (QTextBlock block = top.block(); block.isValid(); block = block.previous()) {
        if (block.blockFormat().headingLevel() > 0)
            return block.text().trimmed().toStdString();
    }
    return {};
}
