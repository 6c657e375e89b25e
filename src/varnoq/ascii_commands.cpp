/*
 * Carries the export and import commands from the file dialog to the finished result. Export turns
 * the working database into one string and then writes it to the chosen file. Import goes into the
 * open database instead, and parses the entire file before adding the first measurement, so a bad
 * line leaves the header as it was.
 */
#include "varnoq/ascii_commands.h"

#include "platform/file_io.h"
#include "platform/exceptions.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/ascii_transfer.h"
#include "varnoq/edit_lock.h"
#include "varnoq/export_filter_dlg.h"
#include "varnoq/progress_dlg.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_host.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"

#include <optional>
#include <utility>

AsciiCommands::AsciiCommands(VarnoqDocument& document, IVarnoqHost& host) : m_document(document), m_host(host) {}

void AsciiCommands::ExportDatabase()
{
    Export({});
}

void AsciiCommands::ExportSelectedRecord()
{
    // An empty selection has to stop here, because Export takes an empty name to mean every
    // header.
    const std::string name = m_host.SelectedHeaderName();
    if (!name.empty())
        Export(name);
}

void AsciiCommands::Export(const std::string& onlyName)
{
    CFileDialog dialog(FALSE, "ASC", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "ASCII Export (*.ASC)|*.ASC|",
                       m_host.HostWindow());
    dialog.m_ofn.lpstrInitialDir = AsciiFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const CVarnoqDb* working = m_document.Working();
    if (!working)
        return;
    std::string text;
    {
        // Steps through the headers while their lines are made; gone before any message.
        int headers = 0;
        if (const CObList* list = working->GetHeaders())
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                const auto* header = static_cast<const CVarnoqObject*>(list->GetNext(pos));
                // Uses the same name test as ExportText, which reports each header it writes, so
                // the range equals the number of steps.
                headers += onlyName.empty() || header->GetName() == onlyName ? 1 : 0;
            }
        CProgressDlg progress(m_host.HostWindow());
        progress.m_high = headers;
        progress.ResetRange();
        // One decimal more than the display shows: a precision of 5 writes 1.0 as 1.000000.
        text = ExportText(*working, onlyName, ReadExportFields(), m_host.DisplayPrecision() + 1,
                          [&progress](const std::string& name) { progress.Step(name); });
    }
    try {
        WriteFileAtomically(dialog.GetPathName(), text);
    } catch (const CException& e) {
        AfxMessageBox(VarnoqString(124) + "\n" + e.what(), MB_ICONEXCLAMATION);
    }
}

void AsciiCommands::ImportData()
{
    Import(false);
}

void AsciiCommands::OnSubgroupImport()
{
    Import(true);
}

void AsciiCommands::Import(bool subgroupMode)
{
    // Stays -1 through every early return before the count is stored. A file that parses without
    // error but holds no values gives 0.
    m_lastImport = -1;
    const std::string name = m_host.SelectedHeaderName();
    CVarnoqDb* open = m_document.Open();
    CVarnoqObject* header = open && !name.empty() ? open->FindHeader(name) : nullptr;
    // The header is tested first, so no unlock is requested when there is nothing to import into.
    if (!header || !RequestEditUnlock(*open, m_host.HostWindow()))
        return;
    CFileDialog dialog(TRUE, "CSV", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Comma Delimited (*.CSV)|*.CSV|Text (*.TXT)|*.TXT|", m_host.HostWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // Read whole, so only up to the limit of every imported text file: a wrong choice is
    // refused unread, naming the file.
    const std::string path = dialog.GetPathName();
    std::vector<std::uint8_t> bytes;
    try {
        // An empty optional means the file exceeds the limit; a failed read arrives as an
        // exception.
        std::optional<std::vector<std::uint8_t>> read = ReadFileBytesUpTo(path, kMaxImportFileBytes);
        if (!read) {
            AfxMessageBox(ImportTooLargeText(path, kMaxImportFileBytes), MB_ICONEXCLAMATION);
            return;
        }
        bytes = std::move(*read);
    } catch (const CException& e) {
        AfxMessageBox("The file could not be read:\n\n" + path + "\n" + e.what(), MB_ICONEXCLAMATION);
        return;
    }
    // The view borrows from bytes without copying, while the result owns its strings. The name
    // lets the parser skip lines that belong to other features.
    const ImportResult result =
        ParseImportText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), subgroupMode,
                        name);
    if (!result.error.empty()) {
        AfxMessageBox(result.error, MB_ICONEXCLAMATION);
        return;
    }
    // Incremented before each use, so a header whose last index is 7 receives 8, 9 and so on. The
    // operator is passed before the serial number, the reverse of their order in ImportedValue.
    std::int32_t runIndex = header->GetLastRunIndex();
    for (const ImportedValue& v : result.values)
        header->AddMeasurement(v.value, "", 0, v.stamp, v.op, v.serial, v.fixture1, v.fixture2, v.fixture3,
                               ++runIndex);
    // Sorting waits until all values are in, so old and new measurements are ordered together.
    if (result.endedByText)
        header->SortMeasurements(32814);
    m_lastImport = static_cast<int>(result.values.size());
    if (result.values.empty())
        return;
    // The values went into the open database, so the working one must be rebuilt before the views
    // are refreshed.
    open->m_modified = true;
    m_document.RebuildWorking();
    m_host.RefreshViews();
    m_host.UpdateTitle();
}

void AsciiCommands::OnConfigureExportFields()
{
    CExportFilterDlg dialog(m_host.HostWindow());
    // The dialog's result is not needed, since each export reads the fields from the profile
    // again.
    dialog.DoModal();
}
