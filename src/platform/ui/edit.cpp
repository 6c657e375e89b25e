/*
 * Puts one edit interface over two Qt widgets: a QLineEdit for a single line and a QPlainTextEdit
 * for several. Most methods ask WidgetAs for one and then the other, and do nothing or return
 * zeros when neither is there. The typing limit lives on the widget, not in CEdit: as a validator
 * on a line edit, as dynamic properties plus a textChanged hook on a multi-line one.
 */
#include "platform/ui/edit.h"

#include "platform/ui/wnd_internal.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

using namespace kxui;

namespace {

// Keeps a multi-line edit within its limit as the operator types.
void ClampPlain(QPlainTextEdit* edit, int limit)
{
    if (limit <= 0)
        return;
    const QString text = edit->toPlainText();
    if (text.size() <= limit)
        return;
    // Selects from position `limit` to the end and removes it: with limit 5, "abcdefg" loses "fg".
    // The removal raises textChanged again; that nested call finds the text within the limit and
    // returns.
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, limit);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// The operator's typing stops at the limit; the program may still set a longer text, as
// the framework's edit allows. An ES_UPPERCASE edit keeps its capitals.
class CLengthValidator : public QValidator {
public:
    CLengthValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override
    {
        // The line edit is the validator's parent, and its property is read at each check, so a
        // later change of it counts. QLineEdit takes over the text as changed here.
        if (parent() && parent()->property("kx_upper").toBool())
            input = input.toUpper();
        return input.size() <= m_limit ? Acceptable : Invalid;
    }
    int m_limit;
};

} // namespace

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Edit, {}, style | WS_CHILD, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL)
{
    if (auto* line = WidgetAs<QLineEdit>(this)) {
        const int length = static_cast<int>(line->text().size());
        if (start < 0) {
            line->deselect();
            return;
        }
        // A negative or too large end becomes the text length: SetSel(2, -1) on 10 characters
        // selects 8 from position 2.
        if (end < 0 || end > length)
            end = length;
        start = std::min(start, length);
        line->setSelection(start, end - start);
    } else if (auto* plain = WidgetAs<QPlainTextEdit>(this)) {
        QTextCursor cursor = plain->textCursor();
        const int length = static_cast<int>(plain->toPlainText().size());
        if (start < 0) {
            cursor.clearSelection();
        } else {
            cursor.setPosition(std::min(start, length));
            cursor.setPosition(end < 0 || end > length ? length : end, QTextCursor::KeepAnchor);
        }
        // textCursor() returned a copy, so the selection shows only once the cursor is set back.
        plain->setTextCursor(cursor);
    }
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* line = WidgetAs<QLineEdit>(this)) {
        if (line->hasSelectedText()) {
            start = line->selectionStart();
            end = line->selectionEnd();
        } else {
            // Without a selection both ends are the caret position, as QTextCursor reports by
            // itself below.
            start = end = line->cursorPosition();
        }
    } else if (auto* plain = WidgetAs<QPlainTextEdit>(this)) {
        const QTextCursor cursor = plain->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
    }
}

void CEdit::ReplaceSel(const std::string& text, BOOL)
{
    if (auto* line = WidgetAs<QLineEdit>(this))
        line->insert(ToQt(text));
    else if (auto* plain = WidgetAs<QPlainTextEdit>(this))
        plain->insertPlainText(ToQt(text));
}

void CEdit::LimitText(int maxChars)
{
    if (auto* line = WidgetAs<QLineEdit>(this)) {
        // setValidator does not delete the validator it replaces; without this, each call would
        // leave one more child on the edit.
        delete line->validator();
        // Capitals are made inside the validator, so an upper-case edit needs one even without a
        // limit, and gets 32767.
        const int limit = maxChars > 0 ? maxChars : line->property("kx_upper").toBool() ? 32767 : 0;
        line->setValidator(limit > 0 ? new CLengthValidator(limit, line) : nullptr);
    } else if (auto* plain = WidgetAs<QPlainTextEdit>(this)) {
        plain->setProperty("kx_limit", maxChars);
        // Connects once per widget. The handler reads kx_limit at each change, so later calls only
        // have to store the new number.
        if (!plain->property("kx_limited").toBool()) {
            plain->setProperty("kx_limited", true);
            QObject::connect(plain, &QPlainTextEdit::textChanged, plain,
                             [plain] { ClampPlain(plain, plain->property("kx_limit").toInt()); });
        }
        ClampPlain(plain, maxChars);
    }
}

UINT CEdit::GetLimitText() const
{
    if (auto* line = WidgetAs<QLineEdit>(this)) {
        auto* limit = dynamic_cast<const CLengthValidator*>(line->validator());
        // No limit is reported as 32767, not as the 0 that LimitText accepts for it; 0 comes back
        // only when there is no edit widget.
        return limit ? static_cast<UINT>(limit->m_limit) : 32767u;
    }
    if (auto* plain = WidgetAs<QPlainTextEdit>(this)) {
        const int limit = plain->property("kx_limit").toInt();
        return limit > 0 ? static_cast<UINT>(limit) : 32767u;
    }
    return 0;
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    const DWORD flag = ES_READONLY;
    ModifyStyle(readOnly ? 0 : flag, readOnly ? flag : 0);
    return TRUE;
}

// Blocks are paragraphs, so a wrapped line counts once and an empty text still has one line.
int CEdit::GetLineCount() const
{
    if (auto* plain = WidgetAs<QPlainTextEdit>(this))
        return plain->blockCount();
    return WidgetAs<QLineEdit>(this) ? 1 : 0;
}
