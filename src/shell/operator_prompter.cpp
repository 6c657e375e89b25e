/*
 * Keeps one process-wide prompter pointer and sends both message-box helpers through it: the
 * text-id overload loads its string and calls the text overload, which settles the caption and
 * asks the prompter in use.
 */
#include "shell/operator_prompter.h"

#include "platform/soft_assert.h"
#include "platform/string_table.h"

namespace {

// Without a window there is nobody to ask: messages go to the trace, questions take
// the answer that changes nothing.
class CTracePrompter : public COperatorPrompter {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override
    {
        DebugTrace(caption + ": " + text);
        // The low four bits hold the button set, with the icon bits above them: 0x24, a question
        // icon with Yes and No, masks to 0x04 and answers No.
        switch (type & 0x0F) {
        case Prompt::OkCancel:
        case Prompt::YesNoCancel: return Prompt::AnswerCancel;
        case Prompt::YesNo: return Prompt::AnswerNo;
        default: return Prompt::AnswerOk;
        }
    }
    bool FileDialog(CFileDialogRequest&) override { return false; }
};

CTracePrompter g_tracePrompter;
COperatorPrompter* g_prompter = nullptr;

} // namespace

COperatorPrompter& GetOperatorPrompter()
{
    return g_prompter ? *g_prompter : g_tracePrompter;
}

// The pointer is not owned here, so an installed prompter must stay alive until it is replaced.
// Passing the returned value back later restores the earlier state, including null.
COperatorPrompter* SetOperatorPrompter(COperatorPrompter* prompter)
{
    COperatorPrompter* old = g_prompter;
    g_prompter = prompter;
    return old;
}

int ShellMessageBox(const std::string& text, unsigned type, const std::string& caption)
{
    return GetOperatorPrompter().MessageBox(text, caption.empty() ? LoadString(57344) : caption, type);
}

int ShellMessageBox(unsigned textId, unsigned type)
{
    return ShellMessageBox(LoadString(textId), type);
}
