#include "machine/machine_link.h"

#include "machine/controller/dcc_error_dlg.h"
#include "platform/soft_assert.h"

MachineLink::MachineLink(std::unique_ptr<IMachineHost> host, IRunProgress& run, IStatusLine& status,
                         IProgramDocument& document, IOperatorDialogs& dialogs)
    : m_host(std::move(host)), m_run(run), m_status(status), m_document(document), m_dialogs(dialogs)
{
}

MachineLink::~MachineLink() = default;

MeasureCommands& MachineLink::Measure()
{
    KX_ASSERT(m_measure, std::abort());
    return *m_measure;
}
