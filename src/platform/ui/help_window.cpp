/*
 * Shows a Markdown document in a Qt text browser and moves its view to headings. Show makes the
 * window and browser on first use, hands over the pictures and only then sets the text, because
 * the document asks loadResource for them. A clicked link, FollowLink and Show's section argument
 * share ScrollToSection, which finds a heading by its text or its slug. The methods look the
 * browser up again on each call, so they answer empty or false when there is no window.
 */
#include "platform/ui/help_window.h"

#include "platform/ui/wnd_internal.h"

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

using namespace kxui;

namespace {

// The document's pictures come from the images handed in, never from a file or the net.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // HelpImage holds a pointer, not the bytes, so this list keeps no picture alive: the caller's
    // buffers must last as long as the document can ask for them.
    std::vector<HelpImage> images;

    // Never falls back to QTextBrowser's own loader, which would look for the name among files; an
    // unlisted name gives an empty result.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return {};
        for (const HelpImage& image : images) {
            if (QString::fromStdString(image.name) != name.toString())
                continue;
            QImage picture;
            // Bytes that do not decode as PNG are passed over, and the search goes on to a later
            // entry of the same name.
            if (picture.loadFromData(image.data, static_cast<int>(image.size), "PNG"))
                return picture;
        }
        return {};
    }
};

// The window's one browser is always a HelpBrowser (Show makes it).
HelpBrowser* BrowserOf(const CWnd* window)
{
    QWidget* w = WidgetOf(window);
    // HelpBrowser has no Q_OBJECT, so findChild is given the Qt base class and the cast narrows
    // the result.
    return w ? static_cast<HelpBrowser*>(w->findChild<QTextBrowser*>()) : nullptr;
}

// A heading as a link names it: lower case, blanks as '-', other punctuation dropped.
QString Slug(const QString& heading)
{
    QString slug;
    // "Last words, and more" becomes "last-words-and-more": the comma goes and each blank gives
    // one dash. Inner blanks are not merged, so two in a row would give two dashes.
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == '-' || c == '_')
            slug += c;
        else if (c.isSpace())
            slug += '-';
    }
    return slug;
}

// Puts the heading named by its text or its link name at the top of the view.
bool ScrollToSection(QTextBrowser* browser, const QString& wanted)
{
    // The first match in document order wins, so a later heading with the same text is not
    // reached.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        const QString text = block.text().trimmed();
        if (text != wanted && Slug(text) != wanted)
            continue;
        // Scroll to the end first, so that making the heading visible brings it to the top.
        browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
        browser->setTextCursor(QTextCursor(block));
        browser->ensureCursorVisible();
        return true;
    }
    return false;
}

} // namespace

bool CHelpWindow::Show(const std::string& title, const std::string& markdownUtf8, const std::string& section,
                       std::vector<HelpImage> images)
{
    if (!GetSafeHwnd()) {
        if (!CreateWindowFor(this, WndKind::Window, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                             CRect(80, 60, 80 + 720, 60 + 640), nullptr, 0))
            return false;
        QWidget* w = WidgetOf(this);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new HelpBrowser(w);
        // Links lead to sections of the document itself; nothing outside is opened.
        browser->setOpenLinks(false);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl& url) {
            if (url.hasFragment())
                ScrollToSection(browser, url.fragment());
        });
        layout->addWidget(browser);
    }
    SetWindowText(title);
    HelpBrowser* browser = BrowserOf(this);
    if (!browser)
        return false;
    browser->images = std::move(images);
    browser->setMarkdown(QString::fromUtf8(markdownUtf8.data(), static_cast<qsizetype>(markdownUtf8.size())));
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    if (QWidget* w = WidgetOf(this))
        w->activateWindow();
    // A reused browser may still be scrolled down. Starting from the top also means that an
    // unknown section leaves the view there, and Show still returns true.
    browser->verticalScrollBar()->setValue(0);
    if (!section.empty())
        ScrollToSection(browser, QString::fromUtf8(section.c_str()));
    return true;
}

std::string CHelpWindow::ShownText() const
{
    const QTextBrowser* browser = BrowserOf(this);
    return browser ? browser->toPlainText().toStdString() : std::string();
}

bool CHelpWindow::ShowsHeading(const std::string& heading) const
{
    const QTextBrowser* browser = BrowserOf(this);
    if (!browser)
        return false;
    const QString wanted = QString::fromUtf8(heading.c_str());
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().trimmed() != wanted)
            continue;
        // The caret rectangle at the heading's start stands for the heading. It is in viewport
        // coordinates, hence the comparison with the viewport's own rectangle.
        const QRect shown = browser->cursorRect(QTextCursor(block));
        return browser->viewport()->rect().contains(shown);
    }
    return false;
}

std::vector<std::pair<std::string, bool>> CHelpWindow::ShownImages() const
{
    std::vector<std::pair<std::string, bool>> shown;
    const QTextBrowser* browser = BrowserOf(this);
    if (!browser)
        return shown;
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // Goes through the browser's loadResource unless the document already holds the
            // picture; an unlisted name and undecodable bytes both end as false.
            const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(name));
            const bool read = picture.canConvert<QImage>() && !picture.value<QImage>().isNull();
            shown.emplace_back(name.toStdString(), read);
        }
    return shown;
}

bool CHelpWindow::FollowLink(const std::string& link)
{
    QTextBrowser* browser = BrowserOf(this);
    const QUrl url(QString::fromUtf8(link.c_str()));
    return browser && url.hasFragment() && ScrollToSection(browser, url.fragment());
}
