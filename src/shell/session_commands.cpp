#include "shell/session_commands.h"

#include "model/services/program_document.h"
#include "platform/typed_profile.h"

SessionCommands::SessionCommands(std::unique_ptr<ISessionCommandsHost> host, IProgramDocument& document)
    : m_host(std::move(host)), m_document(document)
{
}

SessionCommands::~SessionCommands() = default;

bool SessionCommands::OnReportHeader(unsigned /*commandId*/)
{
    if (!m_host->RunReportHeaderDialog())
        return false;
    m_document.StoreReportHeader();
    m_document.RebuildResultList(true);
    return true;
}

void SessionCommands::OnSystemAdministration()
{
    m_host->RunSystemAdministrationDialog(GetProfileBool("SYSTEM SETTINGS", "KDM", false),
                                          GetProfileBool("SYSTEM SETTINGS", "APC", false));
}
