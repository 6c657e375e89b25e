/*
 * Fills a request with text, caption, type and owner and hands it to the current modal driver,
 * whose answer goes back to the caller unchanged.
 */
#include "platform/ui/message_box.h"

#include "platform/string_table.h"
#include "platform/ui/modal_driver.h"

namespace {

std::string& AppName()
{
    // Built on first use, so a call made while other files' statics are still being set up finds
    // it ready.
    static std::string name = "Kalvex";
    return name;
}

} // namespace

int AfxMessageBox(const std::string& text, UINT type, UINT)
{
    return AfxShowMessage(nullptr, text, AppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT)
{
    return AfxShowMessage(nullptr, LoadString(promptId), AppName(), type);
}

int AfxShowMessage(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
{
    CMessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    return GetModalDriver().MessageBox(request);
}

void MessageBeep(UINT type)
{
    GetModalDriver().Beep(type);
}

const std::string& AfxGetAppName()
{
    return AppName();
}

void AfxSetAppName(const std::string& name)
{
    AppName() = name;
}
