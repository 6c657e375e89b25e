#include "shell/session_commands.h"

#include "platform/typed_profile.h"

SessionCommands::SessionCommands(std::unique_ptr<ISessionCommandsHost> host) : m_host(std::move(host)) {}

SessionCommands::~SessionCommands() = default;

bool SessionCommands::OnReportHeader(unsigned /*commandId*/)
{
    if (!m_host->RunReportHeaderDialog())
        return false;
    m_host->StoreReportHeader();
    m_host->RebuildResultList();
    return true;
}

void SessionCommands::OnSystemAdministration()
{
    m_host->RunSystemAdministrationDialog(GetProfileBool("SYSTEM SETTINGS", "KDM", false),
                                          GetProfileBool("SYSTEM SETTINGS", "APC", false));
}
