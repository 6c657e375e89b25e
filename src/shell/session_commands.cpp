/*
 * Runs the two administration dialogs through the host and passes their outcome on. An accepted
 * report header goes into the program document before the result list is rebuilt, so the list is
 * built from the stored texts; a cancelled one touches neither.
 */
#include "shell/session_commands.h"

#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "platform/typed_profile.h"

SessionCommands::SessionCommands(std::unique_ptr<ISessionCommandsHost> host, IProgramDocument& document,
                                 IMainWindowService& window)
    : m_host(std::move(host)), m_document(document), m_window(window)
{
}

SessionCommands::~SessionCommands() = default;

bool SessionCommands::OnReportHeader(unsigned /*commandId*/)
{
    if (!m_host->RunReportHeaderDialog())
        return false;
    m_document.StoreReportHeader();
    m_window.RebuildResultList(true);
    return true;
}

void SessionCommands::OnSystemAdministration()
{
    // Both locks are read from the profile on each call, so a changed profile shows the next time.
    m_host->RunSystemAdministrationDialog(GetProfileBool("SYSTEM SETTINGS", "KDM", false),
                                          GetProfileBool("SYSTEM SETTINGS", "APC", false));
}
