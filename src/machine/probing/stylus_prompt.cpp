/*
 * Asks the operator for a stylus and hands over to a replaceable opener callback, whose effect is
 * then read from the global stylus database.
 */
#include "machine/probing/stylus_prompt.h"

#include "model/global_data.h"
#include "model/stylus_db.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr unsigned kNoStylus = 178;

StylusManagerOpener& Opener()
{
    // Built on first use, so it can be set before this file's own statics are initialised.
    static StylusManagerOpener opener;
    return opener;
}

} // namespace

void SetStylusManagerOpener(StylusManagerOpener opener)
{
    Opener() = std::move(opener);
}

bool AskForStylus(unsigned commandId)
{
    if (!Opener()) {
        // Without a manager the question would offer what nothing can do.
        std::string text = LoadString(kNoStylus);
        // Cuts the text at its last line break, which removes the closing question.
        const size_t question = text.rfind('\n');
        if (question != std::string::npos)
            text.resize(question);
        text += "\nNo stylus manager is open here, so no stylus can be qualified: the command ends.";
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (AfxMessageBox(kNoStylus, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    Opener()(commandId);
    // The tip is looked up right after the opener returns, so the opener must not return before
    // the operator is done.
    return g_stylusDb.GetCurrentTip() != nullptr;
}
